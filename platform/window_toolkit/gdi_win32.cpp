/*
 * Draws a bitmap scaled to a rectangle through a temporary memory device context.
 */
#include "platform/window_toolkit/gdi_win32.h"

namespace qm::ui {

void StretchBitmap(HDC dc, const RECT& target, HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    MemoryDc source(dc);
    Selection selected(source.get(), bitmap);
    SetStretchBltMode(dc, HALFTONE);
    // HALFTONE requires the brush origin to be set anew after it is chosen.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, target.left, target.top, target.right - target.left,
               target.bottom - target.top, source.get(), 0, 0, info.bmWidth, info.bmHeight,
               SRCCOPY);
}

}  // namespace qm::ui
