/*
 * Helpers for building windows from plain Win32 controls: placing them, choosing fonts, and
 * reading or setting their text. Scale takes the vertical dpi when constructed; CreateChild passes
 * places and sizes through it, and PointFont uses it to turn points into pixels.
 */
#include "platform/ui_win32.h"

#include <cmath>

#include "platform/gdi_win32.h"

namespace qm::ui {

Scale::Scale() : dpi_(GetDeviceCaps(WindowDc().get(), LOGPIXELSY)) {}

HWND CreateChild(const ChildSpec& spec, const Scale& scale) {
    HWND child = CreateWindowExW(
        spec.exStyle, spec.windowClass, spec.text.c_str(), WS_CHILD | WS_VISIBLE | spec.style,
        scale.px(spec.place.left), scale.px(spec.place.top), scale.px(spec.place.width),
        scale.px(spec.place.height), spec.parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleW(nullptr),
        nullptr);
    // A new control would otherwise draw in the old system font.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(spec.font ? spec.font : DialogFont()),
                 FALSE);
    return child;
}

HFONT DialogFont() {
    // Made on the first call and shared from then on, so callers must not delete it.
    static HFONT font = [] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }();
    return font;
}

// Makes a new font on each call, which the caller has to delete.
HFONT PointFont(const wchar_t* face, double points, const Scale& scale) {
    LOGFONTW font{};
    // A negative height asks for character height without internal leading: 9 points at 96 dpi
    // give 9 * 96 / 72 = 12, so -12.
    font.lfHeight = -static_cast<LONG>(std::lround(points * scale.dpi() / 72.0));
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

void CentreOnScreen(HWND window) {
    // The work area leaves out the taskbar, so its left and top need not be 0 and are added below.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

void SetText(HWND window, const std::wstring& text) {
    // Setting equal text would still repaint the control, which can flicker.
    if (GetText(window) != text) SetWindowTextW(window, text.c_str());
}

std::wstring GetText(HWND window) {
    // One more character for the terminating null; the resize then cuts to the count really
    // copied, as the reported length may be too large.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(),
                                                        static_cast<int>(text.size()))));
    return text;
}

std::wstring GetListText(HWND list, unsigned line) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, line, 0);
    // LB_ERR is negative and comes back for a line that does not exist.
    if (length < 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

HBITMAP LoadBitmapResource(int id) {
    // Sizes of 0 without LR_DEFAULTSIZE keep the bitmap's own size; the caller has to delete the
    // result.
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                           IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

}  // namespace qm::ui
