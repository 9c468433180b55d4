#pragma once

#include "logo/open_file.h"
#include "platform/os/windows.h"

namespace qm {

// The system's file-open dialog, owned by the wizard window.
class Win32FileDialog : public FileDialog {
public:
    explicit Win32FileDialog(HWND owner) : owner_(owner) {}
    std::string Choose(const std::string& preparedFilter, const std::string& initialFolder) override;

private:
    HWND owner_;
};

}  // namespace qm
