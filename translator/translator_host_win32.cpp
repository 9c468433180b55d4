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
// A game window seldom moves, and each ask for its place costs a round trip to the window
// system: its place is asked when it comes to the front, before the cursor is put back
// into it, and otherwise at least this often.
constexpr ULONGLONG kPlaceServesMilliseconds = 500;

CursorPosition ClientOrigin(HWND game) {
    POINT origin{0, 0};
    ClientToScreen(game, &origin);
    return {static_cast<int>(origin.x), static_cast<int>(origin.y)};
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
    game_ = nullptr;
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
    if (translator_.acting) con(carryOut_);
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
    POINT point{};
    GetCursorPos(&point);
    const CursorPosition cursor{static_cast<int>(point.x), static_cast<int>(point.y)};
    const MouseSettings settings = sources_.settings();
    // The window the last action tick found: a sample looks for no window by its caption.
    SampleResult result = SampleTick(translator_, settings, cursor, Look());
    // The cursor is put back into the game where it stands now.
    if (result.moveCursorTo && AskPlace())
        result = SampleTick(translator_, settings, cursor, look_.game);
    translator_ = result.translator;
    if (result.moveCursorTo) SetCursorPos(result.moveCursorTo->x, result.moveCursorTo->y);
}

void TranslatorHost::Act() {
    game_ = FindGameWindow();
    translator_ = ActionTick(
        translator_, sources_.settings(), Look(),
        [](int button) { return GetAsyncKeyState(button) != 0; }, carryOut_);
}

GameWindow TranslatorHost::Look() {
    const ULONGLONG now = GetTickCount64();
    if (game_ != look_.window || now - look_.time > kLookServesMilliseconds) {
        const bool cameToFront = !look_.game.inFront || game_ != look_.window;
        look_.game.inFront = game_ && GetForegroundWindow() == game_;
        look_.window = game_;
        look_.time = now;
        look_.placeAsked = false;
        if (cameToFront || now - look_.placeTime > kPlaceServesMilliseconds) AskPlace();
    }
    return look_.game;
}

bool TranslatorHost::AskPlace() {
    if (!look_.game.inFront || look_.placeAsked) return false;
    look_.game.clientOrigin = ClientOrigin(game_);
    look_.placeAsked = true;
    look_.placeTime = look_.time;
    return true;
}

void TranslatorHost::CarryOut(const Action& action) {
    switch (action.kind) {
        case Action::Kind::KeyDown: SendKey(action.key, 0); break;
        case Action::Kind::KeyUp: SendKey(action.key, KEYEVENTF_KEYUP); break;
        case Action::Kind::Press: Press(action.key); break;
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
