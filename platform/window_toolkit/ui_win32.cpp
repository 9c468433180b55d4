#include "platform/window_toolkit/ui_win32.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/window_toolkit/dpi_win32.h"

namespace qm::ui {

Scale::Scale() : dpi_(SystemDpi()) {}

// Each edge and size is rounded to whole pixels on its own: at 96 DPI 1440 units give 96 pixels,
// and 1000 give 67. The comparison below must use the same rounding, or it would see differences
// that are not there.
HWND CreateChild(const ChildSpec& spec, const Scale& scale) {
    HWND child = CreateWindowExW(
        spec.exStyle, spec.windowClass, spec.text.c_str(), WS_CHILD | WS_VISIBLE | spec.style,
        scale.px(spec.place.left), scale.px(spec.place.top), scale.px(spec.place.width),
        scale.px(spec.place.height), spec.parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleW(nullptr),
        nullptr);
    // A control may size itself anew as it is made (Wine widens an etched line by the edge
    // it adds): it gets the size asked for, as when it is placed again later.
    RECT made{};
    GetWindowRect(child, &made);
    if (made.right - made.left != scale.px(spec.place.width) ||
        made.bottom - made.top != scale.px(spec.place.height))
        PlaceChild(child, spec.place, scale);
    // WM_SETFONT does not pass ownership, so a font given in the spec has to outlive the control.
    SendMessageW(child, WM_SETFONT,
                 reinterpret_cast<WPARAM>(spec.font ? spec.font : DialogFont(scale)), FALSE);
    return child;
}

void PlaceChild(HWND child, const Twips& place, const Scale& scale) {
    SetWindowPos(child, nullptr, scale.px(place.left), scale.px(place.top), scale.px(place.width),
                 scale.px(place.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The fonts are shared and stay in the list for later calls, so callers must not delete them.
HFONT DialogFont(const Scale& scale) {
    // One font for each DPI the program's windows have been drawn at: a few at most.
    static std::vector<std::pair<int, HFONT>> fonts;
    for (const auto& [dpi, font] : fonts)
        if (dpi == scale.dpi()) return font;
    const LOGFONTW message = MessageFont(scale.dpi());
    fonts.emplace_back(scale.dpi(), CreateFontIndirectW(&message));
    return fonts.back().second;
}

HFONT PointFont(const wchar_t* face, double points, const Scale& scale) {
    LOGFONTW font{};
    // A negative height asks for the height of the characters without internal leading, which is
    // what a point size means: 9 points at 96 DPI give -12. The caller owns the font returned.
    font.lfHeight = -static_cast<LONG>(std::lround(points * scale.dpi() / 72.0));
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    // Copies at most 31 characters and the closing null, so a longer face name is cut.
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// Width and height are in 1/1440 inch. Of `suggested` only the top left corner is used, since the
// size follows from the client area; without it the window stays where it is.
void SizeForClientArea(HWND window, int width, int height, const Scale& scale,
                       const RECT* suggested) {
    const RECT outer = OuterRect({0, 0, scale.px(width), scale.px(height)},
                                 static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                                 static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                                 scale.dpi());
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (suggested ? 0 : SWP_NOMOVE);
    SetWindowPos(window, nullptr, suggested ? suggested->left : 0, suggested ? suggested->top : 0,
                 outer.right - outer.left, outer.bottom - outer.top, flags);
    // Where the frame is drawn at another DPI than the one asked for (as Wine draws every
    // frame at the system's), the client area comes out another size: correct by the
    // difference.
    const RECT client = ClientRect(window);
    // If 300 pixels of height were wanted and the client area came out at 292, taller is 8 and the
    // window grows by 8. A negative difference shrinks it.
    const int wider = scale.px(width) - client.right;
    const int taller = scale.px(height) - client.bottom;
    if (wider == 0 && taller == 0) return;
    RECT frame{};
    GetWindowRect(window, &frame);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + wider,
                 frame.bottom - frame.top + taller, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

namespace {

// The top-left corner of a window of this size in the centre of the work area.
POINT CentreOfWorkArea(int width, int height) {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.left + (area.right - area.left - width) / 2,
            area.top + (area.bottom - area.top - height) / 2};
}

}  // namespace

void CentreOnScreen(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const POINT corner = CentreOfWorkArea(frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT CentredPlaceForClientArea(int width, int height, DWORD style, DWORD exStyle,
                               const Scale& scale) {
    RECT outer = OuterRect({0, 0, scale.px(width), scale.px(height)}, style, exStyle, scale.dpi());
    OffsetRect(&outer, -outer.left, -outer.top);
    const POINT corner = CentreOfWorkArea(outer.right, outer.bottom);
    OffsetRect(&outer, corner.x, corner.y);
    return outer;
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

void SetText(HWND window, const std::wstring& text) {
    // Skipping an equal text spares the control a needless redraw.
    if (GetText(window) != text) SetWindowTextW(window, text.c_str());
}

std::wstring GetText(HWND window) {
    // The extra character is room for the closing null that GetWindowTextW writes. The length
    // asked for first may be more than the real one, so the count actually copied decides the
    // final size.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(),
                                                        static_cast<int>(text.size()))));
    return text;
}

std::wstring GetListText(HWND list, unsigned line) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, line, 0);
    // LB_ERR is negative and comes back for a line that does not exist, which gives an empty text.
    if (length < 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The sizes of 0 keep the bitmap's own dimensions. The caller owns the result and has to delete
// it.
HBITMAP LoadBitmapResource(int id) {
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                           IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

}  // namespace qm::ui
