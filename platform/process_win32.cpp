#include "platform/process_win32.h"

#include "platform/text_win32.h"
#include "platform/windows.h"

namespace qm {
namespace {

// False for WM_QUIT, which is posted again for the outer loop.
bool Dispatch(const MSG& message) {
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

// False once WM_QUIT came.
bool DispatchPending() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (!Dispatch(message)) return false;
    return true;
}

}  // namespace

bool StartProgram(const std::string& path, UniqueHandle& process, FileError* error) {
    const std::wstring program = Widen(path);
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
        const DWORD code = GetLastError();
        if (error) *error = {static_cast<int>(code), DescribeError(code, path)};
        return false;
    }
    CloseHandle(info.hThread);
    // Ours may never have been the active window (the Launcher's logo does not take the
    // keyboard): the game's window must still come to the front.
    AllowSetForegroundWindow(info.dwProcessId);
    process.reset(info.hProcess);
    return true;
}

bool WaitForProcessWhileDispatching(HANDLE process, const std::function<bool()>& abandon) {
    for (;;) {
        if (abandon && abandon()) return false;
        // Woken only while a message waits, and then that one is taken: under Wine a look
        // into an empty queue also gives the processor away, which costs more than the
        // translator's ticks themselves.
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &process, INFINITE, QS_ALLINPUT,
                                                        MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) return true;
        MSG message{};
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && !Dispatch(message)) return false;
    }
}

void LetPendingEventsRun() { DispatchPending(); }

}  // namespace qm
