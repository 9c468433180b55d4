// A label (SS_OWNERDRAW) that shows a path in the lines its box holds and, when the path
// is longer, an ellipsis at the start and as much of its end as fits: the folder's own
// name stays in view, as in the shell's address bar.
#pragma once

#include <string>

#include "platform/os/windows.h"

namespace qm::ui {

// The text as the box shows it in the DC's font, broken into lines as an edit control
// breaks them: the whole text when it fits, otherwise "..." and its longest end that fits.
std::wstring TextKeepingItsEnd(HDC dc, const std::wstring& text, const RECT& box);

// The path in lines no wider than `width` in the DC's font, for a tooltip: each line
// broken after a backslash where one falls in its second half, otherwise where it is full.
std::wstring PathInLines(HDC dc, const std::wstring& path, int width);

void DrawPathLabel(const DRAWITEMSTRUCT& item, COLORREF textColour);

}  // namespace qm::ui
