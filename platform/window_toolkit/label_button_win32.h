// A label that works as a button (BS_OWNERDRAW), so it also takes the keyboard focus:
// its caption centred on its container's background, optionally inside a single border.
#pragma once

#include "platform/os/windows.h"

namespace qm::ui {

void DrawLabelButton(const DRAWITEMSTRUCT& item, COLORREF textColour, bool border);

}  // namespace qm::ui
