#include "logo/file_dialog_win32.h"

#include <commdlg.h>

#include "platform/text_win32.h"

namespace qm {
namespace {

constexpr DWORD kBufferCharacters = 260;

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
    if (!GetOpenFileNameW(&request)) return {};
    return Narrow(name.c_str());
}

}  // namespace qm
