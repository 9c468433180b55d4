#include "logo/file_dialog_win32.h"

#include <commdlg.h>

#include <string>

#include "platform/os/text_win32.h"

namespace qm {
namespace {

constexpr DWORD kBufferCharacters = 260;

// comdlg32 brings the shell's libraries along; loaded only when the first dialog is asked
// for, from the system folder by its full name, it leaves the wizard's start alone.
using GetOpenFileNameCall = BOOL(WINAPI*)(OPENFILENAMEW*);

GetOpenFileNameCall OpenFileCall() {
    static const GetOpenFileNameCall call = [] {
        wchar_t system[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryW(system, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return GetOpenFileNameCall{};
        const HMODULE library = LoadLibraryW((std::wstring(system) + L"\\comdlg32.dll").c_str());
        return reinterpret_cast<GetOpenFileNameCall>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetOpenFileNameW")));
    }();
    return call;
}

}  // namespace

std::string Win32FileDialog::Choose(const std::string& preparedFilter,
                                    const std::string& initialFolder) {
    // Converted as a whole, so the NULs between the filter's parts survive.
    const std::wstring filter = Widen(preparedFilter);
    const std::wstring folder = Widen(initialFolder);
    // An empty name: a NUL, then blanks up to the buffer's end.
    std::wstring name(kBufferCharacters + 1, L' ');
    name[0] = L'\0';

    OPENFILENAMEW request{};
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400W;  // the 76-byte form
    request.hwndOwner = owner_;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = name.data();
    request.nMaxFile = kBufferCharacters;
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    const GetOpenFileNameCall getOpenFileName = OpenFileCall();
    if (!getOpenFileName || !getOpenFileName(&request)) return {};
    return Narrow(name.c_str());
}

}  // namespace qm
