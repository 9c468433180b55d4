#include "translator/translator_host_win32.h"

#include "platform/window_toolkit/dpi_win32.h"


namespace qm::translator {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmarkTranslator";
constexpr UINT_PTR kSampleTimer = 1;  // Timer1
constexpr UINT_PTR kActionTimer = 2;  // Timer2
constexpr UINT_PTR kLookTimer = 3;    // the resting layer's slow look
// The host whose rest the system's foreground news wakes: one layer runs at a time.
TranslatorHost* resting = nullptr;

static_assert(kKeyUpFlag == KEYEVENTF_KEYUP && kRestoreShowCommand == SW_RESTORE);
static_assert(kLeftButton == VK_LBUTTON && kRightButton == VK_RBUTTON);
static_assert(kWheelNotch == WHEEL_DELTA);

void SendKey(int key, DWORD flags) {
    keybd_event(static_cast<BYTE>(key), 0, flags, 0);
}

// The two ticks come due together: a look at the game taken this recently serves both.
constexpr ULONGLONG kLookServesMilliseconds = kTickMilliseconds / 3;
// A sample that moves no cursor acts on nothing outside the layer: the action tick's last
// look serves it, however the two timers have drifted apart. Before the cursor is moved the
// front is asked anew.
constexpr ULONGLONG kSampleLookServesMilliseconds = 2 * kTickMilliseconds;
// A game window seldom moves, and each ask for its place costs a round trip to the window
// system: its place is asked when it comes to the front, before the cursor is put back
// into it, and otherwise at least this often.
constexpr ULONGLONG kPlaceServesMilliseconds = 500;

CursorPosition ClientOrigin(HWND game) {
    POINT origin{0, 0};
    ClientToScreen(game, &origin);
    return {static_cast<int>(origin.x), static_cast<int>(origin.y)};
}

CursorPosition ReadCursor() {
    POINT point{};
    GetCursorPos(&point);
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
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
    : settings_(std::move(settings)), switchesToGamePixels_(programDrawsAtTheMonitorsDpi) {}

TranslatorHost::~TranslatorHost() { Stop(); }

bool TranslatorHost::Start() {
    if (running_) return true;
    if (!window() && !CreateFromSpec({.windowClass = kWindowClass,
                                      .parent = HWND_MESSAGE,
                                      .keepsProgramRunning = false}))
        return false;
    translator_ = {};
    gameProcess_ = 0;
    look_ = {};
    cadence_ = {};
    running_ = Keep(CadenceFor(true));
    if (!running_) Keep({});
    return running_;
}

void TranslatorHost::FollowGame(DWORD processId) {
    gameProcess_ = processId;
    look_ = {};
}

void TranslatorHost::Stop() {
    if (!running_) return;
    Keep({});
    running_ = false;
    // An arrow may still be down for the game.
    if (translator_.acting) con(carryOut_);
}

LRESULT TranslatorHost::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    // The game knows nothing of DPI: the box, the re-centre point and the dead zone count
    // in its pixels, in the wizard's test run as in the Launcher.
    const ui::ThreadPixels gamePixels(ui::ThreadPixels::kGame, switchesToGamePixels_);
    if (message == WM_TIMER && running_) {
        if (w == kSampleTimer && cadence_.sampleMilliseconds) Sample();
        if (w == kActionTimer && cadence_.actionMilliseconds) Act();
        if (w == kLookTimer && cadence_.lookMilliseconds) Keep(CadenceFor(GameInFront()));
        return 0;
    }
    if (message == WM_INPUT && running_) NoteWheel(l);
    return DefWindowProcW(window, message, w, l);
}

void TranslatorHost::Sample() {
    const CursorPosition cursor = ReadCursor();
    const MouseSettings settings = settings_();
    SampleResult result =
        SampleTick(translator_, settings, cursor, Look(kSampleLookServesMilliseconds));
    // The cursor is put back only into a game still in front, where it stands now.
    if (result.moveCursorTo) {
        Look(0);
        AskPlace();
        result = SampleTick(translator_, settings, cursor, look_.game);
    }
    translator_ = result.translator;
    if (!result.moveCursorTo) return;
    SetCursorPos(result.moveCursorTo->x, result.moveCursorTo->y);
    // The move may not take (the pointer over a window the system does not own).
    translator_ = NoteCursorAfterMove(translator_, ReadCursor());
}

void TranslatorHost::Act() {
    const GameWindow game = Look(kLookServesMilliseconds);
    translator_ = ActionTick(
        translator_, settings_(), game,
        [](int button) { return GetAsyncKeyState(button) != 0; }, carryOut_);
    Keep(CadenceFor(game.inFront));
}

bool TranslatorHost::Keep(const Cadence& cadence) {
    if (cadence == cadence_) return true;
    const bool resumes = cadence.sampleMilliseconds && !cadence_.sampleMilliseconds;
    cadence_ = cadence;
    bool kept = KeepTimer(window(), kSampleTimer, cadence.sampleMilliseconds);
    kept = KeepTimer(window(), kActionTimer, cadence.actionMilliseconds) && kept;
    kept = KeepTimer(window(), kLookTimer, cadence.lookMilliseconds) && kept;
    WatchForeground(cadence.watchesForeground);
    TakeWheel(cadence.sampleMilliseconds != 0);
    // Back from a rest, the ticks look at the game afresh.
    if (resumes) look_ = {};
    return kept;
}

void TranslatorHost::WatchForeground(bool on) {
    // The host the system's news wakes is the one that watches; hooks it refused are none.
    if (on == (resting == this)) return;
    if (!on) {
        for (HWINEVENTHOOK& hook : foregroundWatch_) {
            if (hook) UnhookWinEvent(hook);
            hook = nullptr;
        }
        resting = nullptr;
        return;
    }
    resting = this;
    // A new foreground window, and a window back from its minimised state.
    const DWORD events[] = {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_MINIMIZEEND};
    for (std::size_t i = 0; i < foregroundWatch_.size(); ++i)
        foregroundWatch_[i] = SetWinEventHook(events[i], events[i], nullptr, &ForegroundChanged,
                                              0, 0, WINEVENT_OUTOFCONTEXT);
}

void CALLBACK TranslatorHost::ForegroundChanged(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD,
                                                DWORD) {
    if (!resting || !resting->running_) return;
    const ui::ThreadPixels gamePixels(ui::ThreadPixels::kGame, resting->switchesToGamePixels_);
    resting->Keep(CadenceFor(resting->GameInFront()));
}

// The wheel's input reaches the host while the game is in front, whichever window has
// the keyboard; a still mouse sends none.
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

HWND TranslatorHost::GameInFront() const {
    const HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (front) GetWindowThreadProcessId(front, &process);
    return translator::GameInFront(gameProcess_, {process, front && IsIconic(front) != 0})
               ? front
               : nullptr;
}

GameWindow TranslatorHost::Look(ULONGLONG servesMilliseconds) {
    const ULONGLONG now = GetTickCount64();
    if (look_.taken && servesMilliseconds && now - look_.time <= servesMilliseconds)
        return look_.game;
    const HWND game = GameInFront();
    const bool cameToFront = game && game != look_.window;
    look_.game.inFront = game != nullptr;
    look_.window = game;
    look_.time = now;
    look_.taken = true;
    look_.placeAsked = false;
    if (cameToFront || now - look_.placeTime > kPlaceServesMilliseconds) AskPlace();
    return look_.game;
}

bool TranslatorHost::AskPlace() {
    if (!look_.game.inFront || look_.placeAsked) return false;
    look_.game.clientOrigin = ClientOrigin(look_.window);
    look_.placeAsked = true;
    look_.placeTime = look_.time;
    return true;
}

void TranslatorHost::CarryOut(const Action& action) {
    if (!NeedsTheFront(action)) {
        SendKey(action.key, KEYEVENTF_KEYUP);
        return;
    }
    // The front may have changed since the tick looked: asked again right before the key.
    const HWND game = GameInFront();
    if (!game) return;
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
