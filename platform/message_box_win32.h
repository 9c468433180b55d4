#pragma once

#include "platform/message_box.h"
#include "platform/windows.h"

namespace qm {

// Real MessageBoxW boxes, owned by a window so they stay in front of it.
class Win32MessageBoxes : public MessageBoxes {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    MessageAnswer Show(const std::string& text, const std::string& title, MessageIcon icon,
                       MessageButtons buttons) override;

private:
    HWND owner_ = nullptr;
};

}  // namespace qm
