#include "translator/translator_host_win32.h"

#include <tlhelp32.h>

#include "platform/os/handle_win32.h"
#include "platform/window_toolkit/dpi_win32.h"

namespace qm::translator {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmarkTranslator";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT_PTR kPollTimer = 2;  // the idle layer's slow poll
// The host whose WinEvent hooks are set: one layer runs at a time.
TranslatorHost* hooked = nullptr;

static_assert(kKeyUpFlag == KEYEVENTF_KEYUP && kRestoreShowCommand == SW_RESTORE);
static_assert(kLeftButton == VK_LBUTTON && kRightButton == VK_RBUTTON);
static_assert(kAltKey == VK_MENU && kControlKey == VK_CONTROL && kLeftWindowsKey == VK_LWIN &&
              kRightWindowsKey == VK_RWIN);
static_assert(kWheelNotch == WHEEL_DELTA);

void SendKey(int key, DWORD flags) {
    keybd_event(static_cast<BYTE>(key), 0, flags, 0);
}

bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// A game window seldom moves, and each ask for its place costs a round trip to the window
// system: its place is asked when it comes to the foreground, before the cursor is put back
// into it, and otherwise at least this often.
constexpr ULONGLONG kPlaceServesMilliseconds = 500;
// The screen's size changes more seldom still, and under Wine each ask reads the display
// settings from the registry: it is asked when the game comes to the foreground and
// otherwise this often.
constexpr ULONGLONG kScreenServesMilliseconds = 5000;

CursorPosition ClientOrigin(HWND game) {
    POINT origin{0, 0};
    ClientToScreen(game, &origin);
    return {static_cast<int>(origin.x), static_cast<int>(origin.y)};
}

// The virtual screen, all monitors, in the thread's pixels.
ScreenArea VirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

CursorPosition ReadCursor() {
    POINT point{};
    GetCursorPos(&point);
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

std::vector<ProcessEntry> SystemProcesses() {
    std::vector<ProcessEntry> processes;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID});
    return processes;
}

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    if (window) GetWindowThreadProcessId(window, &process);
    return process;
}

struct WindowSearch {
    GameProcesses* game;
    HWND found = nullptr;
};

BOOL CALLBACK NoteIfVisibleOfTheGame(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    if (!IsWindowVisible(window) || !search.game->Owns(ProcessOf(window), &SystemProcesses))
        return TRUE;
    search.found = window;
    return FALSE;
}

bool KeepTimer(HWND window, UINT_PTR timer, unsigned milliseconds) {
    if (!milliseconds) {
        KillTimer(window, timer);
        return true;
    }
    return SetTimer(window, timer, milliseconds, nullptr) != 0;
}

}  // namespace

TranslatorHost::TranslatorHost(std::function<MouseSettings()> settings,
                               bool programDrawsAtTheMonitorsDpi)
    : settings_(std::move(settings)),
      switchesToGamePixels_(programDrawsAtTheMonitorsDpi),
      carryOut_(GuardedSink([this](const Action& action) { CarryOut(action); },
                            [this] { return GameInForeground() != nullptr; }, &KeyDown)) {}

TranslatorHost::~TranslatorHost() { Stop(); }

bool TranslatorHost::Start() {
    if (running_) return true;
    if (!window() && !CreateFromSpec({.windowClass = kWindowClass,
                                      .parent = HWND_MESSAGE,
                                      .keepsProgramRunning = false}))
        return false;
    translator_ = {};
    game_.Follow(0);
    polled_ = {};
    cadence_ = {};
    running_ = Keep(CadenceFor(true));
    if (!running_) Keep({});
    return running_;
}

void TranslatorHost::FollowGame(DWORD processId) {
    game_.Follow(processId);
    polled_ = {};
}

HWND TranslatorHost::VisibleGameWindow() {
    WindowSearch search{&game_};
    EnumWindows(&NoteIfVisibleOfTheGame, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void TranslatorHost::Stop() {
    if (!running_) return;
    Keep({});
    running_ = false;
    translator_ = translator::ReleaseHeldArrow(translator_, carryOut_);
}

void TranslatorHost::ReleaseHeldArrow() {
    if (const int key = translator_.heldArrow) SendKey(key, KEYEVENTF_KEYUP);
}

LRESULT TranslatorHost::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    // The game knows nothing of DPI: the box, the re-centre point and the dead zone count
    // in its pixels, in the wizard's test run as in the Launcher.
    const ui::ThreadPixels gamePixels(ui::ThreadPixels::kGame, switchesToGamePixels_);
    if (message == WM_TIMER && running_) {
        if (w == kTickTimer && cadence_.tickMilliseconds) Tick();
        if (w == kPollTimer && cadence_.pollMilliseconds) Keep(CadenceFor(GameInForeground()));
        return 0;
    }
    if (message == WM_INPUT && running_) NoteWheel(l);
    return DefWindowProcW(window, message, w, l);
}

void TranslatorHost::Tick() {
    const MouseSettings settings = settings_();
    GameWindow game = Poll();
    const CursorPosition cursor = ReadCursor();
    SampleResult sample = SampleTick(translator_, settings, cursor, game);
    // The cursor is put back where the game now is.
    if (sample.moveCursorTo && !polled_.placeAsked) {
        AskPlace();
        game = polled_.game;
        sample = SampleTick(translator_, settings, cursor, game);
    }
    translator_ = sample.translator;
    // Whether it got there, the next sample tells.
    if (sample.moveCursorTo) SetCursorPos(sample.moveCursorTo->x, sample.moveCursorTo->y);
    translator_ = ActionTick(
        translator_, settings, game, [](int button) { return GetAsyncKeyState(button) != 0; },
        &KeyDown, carryOut_);
    Keep(CadenceFor(game.inForeground));
}

bool TranslatorHost::Keep(const Cadence& cadence) {
    if (cadence == cadence_) return true;
    const bool resumes = cadence.tickMilliseconds && !cadence_.tickMilliseconds;
    cadence_ = cadence;
    bool kept = KeepTimer(window(), kTickTimer, cadence.tickMilliseconds);
    kept = KeepTimer(window(), kPollTimer, cadence.pollMilliseconds) && kept;
    WatchForeground(cadence.watchesForeground);
    TakeWheel(cadence.tickMilliseconds != 0);
    // Back from idling, the game's place is asked afresh.
    if (resumes) polled_ = {};
    return kept;
}

void TranslatorHost::WatchForeground(bool on) {
    // The host that set the hooks is the one they wake; hooks the system refused are none.
    if (on == (hooked == this)) return;
    if (!on) {
        for (HWINEVENTHOOK& hook : foregroundHooks_) {
            if (hook) UnhookWinEvent(hook);
            hook = nullptr;
        }
        hooked = nullptr;
        return;
    }
    hooked = this;
    // A new foreground window, and a window back from its minimised state.
    const DWORD events[] = {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_MINIMIZEEND};
    for (std::size_t i = 0; i < foregroundHooks_.size(); ++i)
        foregroundHooks_[i] = SetWinEventHook(events[i], events[i], nullptr, &ForegroundChanged,
                                              0, 0, WINEVENT_OUTOFCONTEXT);
}

void CALLBACK TranslatorHost::ForegroundChanged(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD,
                                                DWORD) {
    if (!hooked || !hooked->running_) return;
    const ui::ThreadPixels gamePixels(ui::ThreadPixels::kGame, hooked->switchesToGamePixels_);
    hooked->Keep(CadenceFor(hooked->GameInForeground()));
}

// The wheel's raw input reaches the host while the game is in the foreground, whichever window has
// the keyboard focus; a still mouse sends none.
void TranslatorHost::TakeWheel(bool on) {
    if (on == wheelTaken_) return;
    RAWINPUTDEVICE mouse{1, 2, on ? DWORD{RIDEV_INPUTSINK} : DWORD{RIDEV_REMOVE},
                         on ? window() : nullptr};
    if (RegisterRawInputDevices(&mouse, 1, sizeof(mouse)) || !on) wheelTaken_ = on;
}

void TranslatorHost::NoteWheel(LPARAM input) {
    RAWINPUT data{};
    UINT size = sizeof(data);
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(input), RID_INPUT, &data, &size,
                        sizeof(RAWINPUTHEADER)) == UINT(-1) ||
        data.header.dwType != RIM_TYPEMOUSE || !(data.data.mouse.usButtonFlags & RI_MOUSE_WHEEL))
        return;
    const int turn = static_cast<SHORT>(data.data.mouse.usButtonData);
    translator_ = translator::NoteWheel(translator_, turn);
}

HWND TranslatorHost::GameInForeground() {
    const HWND foreground = GetForegroundWindow();
    if (!foreground) return nullptr;
    const bool games = game_.Owns(ProcessOf(foreground), &SystemProcesses);
    return translator::GameInForeground({games, games && IsIconic(foreground) != 0}) ? foreground
                                                                                     : nullptr;
}

GameWindow TranslatorHost::Poll() {
    const ULONGLONG now = GetTickCount64();
    const HWND game = GameInForeground();
    const bool cameToForeground = game && game != polled_.window;
    polled_.game.inForeground = game != nullptr;
    polled_.window = game;
    polled_.placeAsked = false;
    if (cameToForeground || now - polled_.placeTime > kPlaceServesMilliseconds) AskPlace();
    if (game && (cameToForeground || now - polled_.screenTime > kScreenServesMilliseconds)) {
        polled_.game.screen = VirtualScreen();
        polled_.screenTime = now;
    }
    return polled_.game;
}

void TranslatorHost::AskPlace() {
    if (!polled_.game.inForeground || polled_.placeAsked) return;
    polled_.game.clientOrigin = ClientOrigin(polled_.window);
    polled_.placeAsked = true;
    polled_.placeTime = GetTickCount64();
}

void TranslatorHost::CarryOut(const Action& action) {
    if (action.kind == Action::Kind::KeyUp) {
        SendKey(action.key, KEYEVENTF_KEYUP);
        return;
    }
    // The guard just found the game in the foreground.
    const HWND game = GetForegroundWindow();
    if (action.kind == Action::Kind::KeyDown)
        SendKey(action.key, 0);
    else
        Press(game, action.key);
}

// Enter and Esc: the game is restored and the key held, then the thread pauses.
void TranslatorHost::Press(HWND game, int key) {
    ShowWindow(game, SW_RESTORE);
    SendKey(key, 0);
    Sleep(kPressHoldMilliseconds);
    SendKey(key, KEYEVENTF_KEYUP);
    Sleep(kPressPauseMilliseconds);
}

}  // namespace qm::translator
