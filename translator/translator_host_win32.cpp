#include "translator/translator_host_win32.h"

namespace qm::translator {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmarkTranslator";
constexpr UINT_PTR kSampleTimer = 1;  // Timer1
constexpr UINT_PTR kActionTimer = 2;  // Timer2

static_assert(kKeyUpFlag == KEYEVENTF_KEYUP && kRestoreShowCommand == SW_RESTORE);
static_assert(kLeftButton == VK_LBUTTON && kRightButton == VK_RBUTTON);

void SendKey(int key, DWORD flags) {
    keybd_event(static_cast<BYTE>(key), 0, flags, 0);
}

// The two ticks come due together: a look at the game taken this recently serves both.
constexpr ULONGLONG kLookServesMilliseconds = kTickMilliseconds / 3;

GameWindow LookAt(HWND game) {
    if (!game || GetForegroundWindow() != game) return {};
    POINT origin{0, 0};
    ClientToScreen(game, &origin);
    return {true, {static_cast<int>(origin.x), static_cast<int>(origin.y)}};
}

}  // namespace

TranslatorHost::TranslatorHost(TranslatorSources sources) : sources_(std::move(sources)) {}

TranslatorHost::~TranslatorHost() { Stop(); }

bool TranslatorHost::Start() {
    if (running_) return true;
    if (!window() && !CreateFromSpec({.windowClass = kWindowClass,
                                      .parent = HWND_MESSAGE,
                                      .keepsProgramRunning = false}))
        return false;
    translator_ = {};
    game_ = lookedAt_ = nullptr;
    look_ = {};
    SetTimer(window(), kSampleTimer, kTickMilliseconds, nullptr);
    SetTimer(window(), kActionTimer, kTickMilliseconds, nullptr);
    running_ = true;
    return true;
}

void TranslatorHost::Stop() {
    if (!running_) return;
    KillTimer(window(), kSampleTimer);
    KillTimer(window(), kActionTimer);
    running_ = false;
    // An arrow may still be down for the game.
    if (translator_.acting) Execute(con());
}

LRESULT TranslatorHost::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER && running_) {
        if (w == kSampleTimer) Sample();
        if (w == kActionTimer) Act();
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

void TranslatorHost::Sample() {
    POINT cursor{};
    GetCursorPos(&cursor);
    // The window the last action tick found: a sample looks for no window by its caption.
    const SampleResult result =
        SampleTick(translator_, sources_.settings(),
                   {static_cast<int>(cursor.x), static_cast<int>(cursor.y)}, Look());
    translator_ = result.translator;
    if (result.moveCursorTo) SetCursorPos(result.moveCursorTo->x, result.moveCursorTo->y);
}

void TranslatorHost::Act() {
    game_ = FindGameWindow();
    const ActionResult result =
        ActionTick(translator_, sources_.settings(), Look(),
                   [](int button) { return GetAsyncKeyState(button) != 0; });
    translator_ = result.translator;
    Execute(result.actions);
}

GameWindow TranslatorHost::Look() {
    const ULONGLONG now = GetTickCount64();
    if (game_ != lookedAt_ || now - lookTime_ > kLookServesMilliseconds) {
        look_ = LookAt(game_);
        lookedAt_ = game_;
        lookTime_ = now;
    }
    return look_;
}

void TranslatorHost::Execute(const Actions& actions) {
    for (const Action& action : actions) {
        switch (action.kind) {
            case Action::Kind::KeyDown: SendKey(action.key, 0); break;
            case Action::Kind::KeyUp: SendKey(action.key, KEYEVENTF_KEYUP); break;
            case Action::Kind::Press: Press(action.key); break;
        }
    }
}

// Enter and Esc: the window may have gone since the tick looked; then nothing is sent.
void TranslatorHost::Press(int key) {
    const HWND game = FindGameWindow();
    ShowWindow(game, SW_RESTORE);
    if (!game) return;
    SendKey(key, 0);
    Sleep(kPressHoldMilliseconds);
    SendKey(key, KEYEVENTF_KEYUP);
    Sleep(kPressPauseMilliseconds);
}

HWND TranslatorHost::FindGameWindow() const {
    return FindWindowA(nullptr, sources_.title().c_str());
}

}  // namespace qm::translator
