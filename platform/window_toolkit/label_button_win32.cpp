/*
 * Paints an owner-drawn button in layers: the container's background, an optional border, the
 * caption and last the focus rectangle.
 */
#include "platform/window_toolkit/label_button_win32.h"

#include <string>

#include "platform/window_toolkit/gdi_win32.h"
#include "platform/window_toolkit/panel_win32.h"
#include "platform/window_toolkit/ui_win32.h"

namespace qm::ui {

void DrawLabelButton(const DRAWITEMSTRUCT& item, COLORREF textColour, bool border) {
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    // BackgroundFor may also move the brush origin of dc, so that a panel's picture continues
    // unbroken under the button.
    FillRect(dc, &rect, BackgroundFor(item.hwndItem, dc));
    if (border) FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    const std::wstring caption = GetText(item.hwndItem);
    {
        Selection font(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
        SetBkMode(dc, TRANSPARENT);
        const bool disabled = item.itemState & ODS_DISABLED;
        SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : textColour);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        // The border takes the outermost pixel, so an inset of 2 leaves one clear pixel between it
        // and the focus rectangle.
        InflateRect(&rect, -2, -2);
        DrawFocusRect(dc, &rect);
    }
}

}  // namespace qm::ui
