// A container for other controls: a plain colour, or a picture stretched over it, as
// the background of everything on it (labels show it through, the way transparent
// labels do); optionally framed like a group box, with its text as the caption in its
// font (WM_SETFONT). It passes its children's notifications up, so the top-level window
// handles them all.
#pragma once

#include "platform/window_toolkit/ui_win32.h"
#include "platform/os/windows.h"

namespace qm::ui {

struct PanelStyle {
    COLORREF background = RGB(255, 255, 255);
    // A bitmap of the program's resources, loaded when the panel is first painted, so
    // that making the window costs no decoding.
    int picture = 0;
    bool framed = false;
};
HWND CreatePanel(const ChildSpec& spec, const Scale& scale, const PanelStyle& style);

// A child of a framed panel that reaches over the frame's line is cut back to the inside,
// so the frame stays whole around it. Runs when the child is made; run it again once the
// child or the panel has a new place or font.
void KeepInsideFrame(HWND child);

// The brush a container gives its child as background, aligned to the child.
HBRUSH BackgroundFor(HWND child, HDC dc);

}  // namespace qm::ui
