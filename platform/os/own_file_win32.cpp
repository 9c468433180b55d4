#include "platform/os/own_file.h"

#include "platform/os/text_win32.h"
#include "platform/os/windows.h"

namespace qm {

std::string OwnProgramPath() {
    // A game folder may lie deeper than MAX_PATH: grow until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace qm
