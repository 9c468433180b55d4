// The least a mouse layer can cost: the translator's system calls on two 50 ms timers and a
// plain message loop, nothing else; with a still cursor it sends no key. The benchmark sets
// the Launcher's CPU beside this program's, both run at the same time against one game. Its
// argument is the game's window caption. After "/foreground " the program does what a layer
// that knows the game as a process must do in its place: it learns the game's process from
// the window once, and then on each action tick asks whether the foreground window is that
// process's and not minimised, in place of looking the window up by its caption; and where
// the game's client area starts when it becomes the foreground window and every half
// second, so as to keep the cursor on it.
#include "platform/os/windows.h"

#include <string>
#include <string_view>

#include "platform/os/text_win32.h"

namespace {

constexpr UINT kTickMilliseconds = 50;
constexpr int kBoxLow = 8;
constexpr int kBoxHigh = 192;

std::string title;
bool pollsForeground = false;
DWORD gameProcess = 0;
bool wasForeground = false;
int ticksSincePlace = 0;

// The game's window when it is the foreground window, else null.
HWND ForegroundGame() {
    const HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    if (foreground) GetWindowThreadProcessId(foreground, &process);
    return process == gameProcess && !IsIconic(foreground) ? foreground : nullptr;
}

// The game as the foreground window, found by the process rule once the game's window has
// been seen.
HWND PollForeground() {
    if (!gameProcess) {
        const HWND shown = FindWindowA(nullptr, title.c_str());
        if (!shown) return nullptr;
        GetWindowThreadProcessId(shown, &gameProcess);
    }
    const HWND game = ForegroundGame();
    if (game && (!wasForeground || ++ticksSincePlace == 10)) {
        ticksSincePlace = 0;
        POINT origin{0, 0};
        ClientToScreen(game, &origin);
    }
    wasForeground = game != nullptr;
    return game;
}

// Only what a cursor standing still needs: the box. A still cursor gives no key, and the
// layer holds none to release.
void CALLBACK Sample(HWND, UINT, UINT_PTR, DWORD) {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (cursor.x < kBoxLow || cursor.x > kBoxHigh || cursor.y < kBoxLow || cursor.y > kBoxHigh) {
        SetCursorPos(100, 100);
    }
}

void CALLBACK Act(HWND, UINT, UINT_PTR, DWORD) {
    const HWND game = pollsForeground ? PollForeground() : FindWindowA(nullptr, title.c_str());
    if (!game) return;
    if (!GetAsyncKeyState(VK_LBUTTON)) GetAsyncKeyState(VK_RBUTTON);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    constexpr std::wstring_view kPollSwitch = L"/foreground ";
    std::wstring_view caption = arguments;
    pollsForeground = caption.substr(0, kPollSwitch.size()) == kPollSwitch;
    if (pollsForeground) caption.remove_prefix(kPollSwitch.size());
    title = qm::Narrow(std::wstring(caption));
    SetTimer(nullptr, 0, kTickMilliseconds, &Sample);
    SetTimer(nullptr, 0, kTickMilliseconds, &Act);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
