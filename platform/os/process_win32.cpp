#include "platform/os/process_win32.h"

#include <atomic>
#include <utility>

#include "platform/os/text_win32.h"
#include "platform/os/windows.h"

namespace qm {
namespace {

DialogNavigation& Navigation() {
    static DialogNavigation navigation;
    return navigation;
}

// False for WM_QUIT, which is posted again for the outer loop.
bool Dispatch(MSG& message) {
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (Navigation() && Navigation()(message)) return true;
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

// The end of a waited-for process, noted by a thread-pool wait (RegisterWaitForSingleObject).
struct ProcessEnd {
    DWORD waitingThread;
    std::atomic<bool> ended{false};
};

void CALLBACK NoteEnd(void* context, BOOLEAN) {
    auto* end = static_cast<ProcessEnd*>(context);
    end->ended = true;
    // Wakes the waiting thread's GetMessage; the flag holds even if a modal loop eats it.
    PostThreadMessageW(end->waitingThread, WM_NULL, 0, 0);
}

// Without the thread-pool wait: woken for each message, taking that one.
bool WaitWakingForEachMessage(HANDLE process, const std::function<bool()>& abandon) {
    for (;;) {
        if (abandon && abandon()) return false;
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &process, INFINITE, QS_ALLINPUT,
                                                        MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) return true;
        MSG message{};
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && !Dispatch(message)) return false;
    }
}

struct WindowSearch {
    DWORD process;
    HWND found = nullptr;
};

BOOL CALLBACK NoteIfVisibleOfProcess(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

bool StartProgram(const std::string& path, UniqueHandle& process, FileError* error,
                  std::wstring_view arguments) {
    const std::wstring program = Widen(path);
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty()) commandLine.append(L" ").append(arguments);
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
    // keyboard): the game's window must still become the foreground window.
    AllowSetForegroundWindow(info.dwProcessId);
    process.reset(info.hProcess);
    return true;
}

bool WaitForProcessWhileDispatching(HANDLE process, const std::function<bool()>& abandon) {
    // The thread-pool wait tells the end of the process, so the loop blocks in GetMessage
    // between messages: under Wine each wake of a combined wait, and each poll of an
    // empty queue, costs more than the translator's ticks themselves.
    ProcessEnd end{GetCurrentThreadId()};
    HANDLE wait = nullptr;
    if (!RegisterWaitForSingleObject(&wait, process, &NoteEnd, &end, INFINITE,
                                     WT_EXECUTEONLYONCE))
        return WaitWakingForEachMessage(process, abandon);
    bool ended = true;
    MSG message{};
    while (!end.ended) {
        if (abandon && abandon()) {
            ended = false;
            break;
        }
        if (GetMessageW(&message, nullptr, 0, 0) < 0 || !Dispatch(message)) {
            ended = false;
            break;
        }
    }
    // Waits for a note under way, which refers to `end`.
    UnregisterWaitEx(wait, INVALID_HANDLE_VALUE);
    return ended;
}

HWND VisibleWindowOf(DWORD processId) {
    WindowSearch search{processId};
    EnumWindows(&NoteIfVisibleOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void LetPendingEventsRun() { DispatchPending(); }

void SetDialogNavigation(DialogNavigation navigation) { Navigation() = std::move(navigation); }

int RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
    return static_cast<int>(message.wParam);
}

}  // namespace qm
