#include "platform/os/dll_search_win32.h"

#include "platform/os/windows.h"

namespace qm {

void KeepDllSearchInSystemFolder() {
    // Looked up, not imported: a plain Windows 7 lacks it, and an import it lacks would
    // stop the program from loading at all.
    using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesCall>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    // The program's own folder stays searched here; the current folder at least does not,
    // for DLLs and for file searches alike.
    SetDllDirectoryW(L"");
    SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
}

}  // namespace qm
