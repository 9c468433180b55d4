// The tooltips of one top-level window.
#pragma once

#include <string>

#include "platform/os/windows.h"

#include <commctrl.h>

namespace qm::ui {

class Tooltips {
public:
    explicit Tooltips(HWND owner);
    void Add(HWND tool, const std::wstring& text);
    // A new text for a tool added before; an empty one shows no tip.
    void SetText(HWND tool, const std::wstring& text);
    // A path as the tool's text, in lines as wide as the owner window, so that even the
    // longest path stays on the screen.
    void SetPathText(HWND tool, const std::wstring& path);

private:
    TTTOOLINFOW InfoFor(HWND tool, const std::wstring& text) const;

    HWND owner_;
    HWND tips_;  // destroyed with its owner
};

}  // namespace qm::ui
