// The yardstick for an idle program's wake-ups: a message loop that waits in GetMessage
// for messages that never come.
#include "platform/os/windows.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
