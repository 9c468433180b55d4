// The least a mouse layer can cost: the translator's system calls on two 50 ms timers and a
// plain message loop, nothing else. The benchmark sets the Launcher's CPU beside this
// program's, both run at the same time against one game. Its only argument is the game's
// window caption.
#include "platform/windows.h"

#include <string>

#include "platform/text_win32.h"

namespace {

constexpr UINT kTickMilliseconds = 50;
constexpr int kBoxLow = 8;
constexpr int kBoxHigh = 192;
constexpr int kArrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};

std::string title;
POINT last{};
bool still = false;

// Only what a cursor standing still needs: the box, and the motion test against the last
// sample.
void CALLBACK Sample(HWND, UINT, UINT_PTR, DWORD) {
    POINT cursor{};
    GetCursorPos(&cursor);
    still = cursor.x == last.x && cursor.y == last.y;
    if (cursor.x < kBoxLow || cursor.x > kBoxHigh || cursor.y < kBoxLow || cursor.y > kBoxHigh) {
        SetCursorPos(100, 100);
        cursor = {100, 100};
    }
    last = cursor;
}

void CALLBACK Act(HWND, UINT, UINT_PTR, DWORD) {
    if (!FindWindowA(nullptr, title.c_str())) return;
    if (still)
        for (int arrow : kArrows) keybd_event(static_cast<BYTE>(arrow), 0, KEYEVENTF_KEYUP, 0);
    if (!GetAsyncKeyState(VK_LBUTTON)) GetAsyncKeyState(VK_RBUTTON);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    title = qm::Narrow(arguments);
    SetTimer(nullptr, 0, kTickMilliseconds, &Sample);
    SetTimer(nullptr, 0, kTickMilliseconds, &Act);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
