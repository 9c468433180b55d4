// Starting a game and waiting for it while the user interface stays live.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "platform/os/handle_win32.h"

namespace qm {

// Starts the program with its full path as the application name and a command line of its
// quoted name, then `arguments` as they stand, its window shown normally with the focus.
bool StartProgram(const std::string& path, UniqueHandle& process, FileError* error = nullptr,
                  std::wstring_view arguments = {});

// Dispatches messages until the process ends (or `abandon` says to stop waiting): timers
// and windows stay live, and an idle wait costs no CPU. False when abandoned.
bool WaitForProcessWhileDispatching(HANDLE process, const std::function<bool()>& abandon);

// A visible top-level window of the process, or null.
HWND VisibleWindowOf(DWORD processId);

// Runs the user-interface events that are pending, then returns.
void LetPendingEventsRun();

// The keyboard navigation of the thread's open windows (IsDialogMessage over them), which
// every message loop here offers each message first: the main loop as much as the nested
// waits, so Tab, Enter, Esc and the mnemonics work while a game runs or an action pauses.
// Returns true when it handled the message.
using DialogNavigation = std::function<bool(MSG&)>;
void SetDialogNavigation(DialogNavigation navigation);

// The thread's message loop, until WM_QUIT; its exit code.
int RunMessageLoop();

}  // namespace qm
