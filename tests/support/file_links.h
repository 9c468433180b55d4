// Makes `link` a symbolic link to `target` (UTF-8 paths). Natively with symlink(); under
// Wine, which shows a Unix link to a Windows program as a plain file and makes none
// itself, by starting the Unix ln on the two paths' Unix names and waiting for the link.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#endif

namespace qm::testing {

#ifdef _WIN32
inline std::string UnixName(const std::string& path) {
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!toUnix) return "";
    char* name = toUnix(Widen(path).c_str());
    if (!name) return "";
    const std::string unixName = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unixName;
}
#endif

inline bool MakeLink(const std::string& target, const std::string& link) {
#ifdef _WIN32
    const std::string from = UnixName(target), to = UnixName(link);
    if (from.empty() || to.empty()) return false;
    std::wstring command = Widen("Z:\\bin\\ln -s \"" + from + "\" \"" + to + "\"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    UniqueHandle(process.hProcess).reset();
    UniqueHandle(process.hThread).reset();
    // The Unix process is not one Wine can wait for: the link shows when it is made.
    for (int tries = 0; tries < 500; ++tries) {
        if (GetFileAttributesW(Widen(link).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(10);
    }
    return false;
#else
    std::error_code error;
    std::filesystem::create_symlink(FromUtf8(target), FromUtf8(link), error);
    return !error;
#endif
}

}  // namespace qm::testing
