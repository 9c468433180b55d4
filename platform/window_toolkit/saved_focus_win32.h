// The keyboard focus of a top-level window across its deactivation, as a dialog keeps it:
// noted on WM_ACTIVATE going inactive, given back on WM_ACTIVATE coming active (after a
// message box, a click in another program), where DefWindowProc would focus the window
// itself and leave its controls without the keyboard.
#pragma once

#include "platform/os/windows.h"

namespace qm::ui {

class SavedFocus {
public:
    // For WM_ACTIVATE; true when it gave the focus back, so the message is handled.
    bool OnActivate(HWND window, WPARAM w) {
        if (LOWORD(w) == WA_INACTIVE) {
            focus_ = GetFocus();
            return false;
        }
        if (!focus_ || !IsChild(window, focus_)) return false;
        SetFocus(focus_);
        return true;
    }

private:
    HWND focus_ = nullptr;
};

}  // namespace qm::ui
