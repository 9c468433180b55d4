#include "platform/ui_win32.h"

#include <cmath>

namespace qm::ui {

Scale::Scale() {
    HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}

HWND CreateChild(const ChildSpec& spec, const Scale& scale) {
    HWND child = CreateWindowExW(
        spec.exStyle, spec.windowClass, spec.text.c_str(), WS_CHILD | WS_VISIBLE | spec.style,
        scale.px(spec.place.left), scale.px(spec.place.top), scale.px(spec.place.width),
        scale.px(spec.place.height), spec.parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleW(nullptr),
        nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(spec.font ? spec.font : DialogFont()),
                 FALSE);
    return child;
}

HFONT DialogFont() {
    static HFONT font = [] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }();
    return font;
}

HFONT PointFont(const wchar_t* face, double points, const Scale& scale) {
    LOGFONTW font{};
    font.lfHeight = -static_cast<LONG>(std::lround(points * scale.dpi() / 72.0));
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

void CentreOnScreen(HWND window) {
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

void SetText(HWND window, const std::wstring& text) {
    if (GetText(window) != text) SetWindowTextW(window, text.c_str());
}

std::wstring GetText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(),
                                                        static_cast<int>(text.size()))));
    return text;
}

}  // namespace qm::ui

namespace qm::ui {
namespace {
int openTopLevelWindows = 0;
}

void TopLevelWindowOpened() { ++openTopLevelWindows; }

void TopLevelWindowClosed() {
    if (--openTopLevelWindows <= 0) PostQuitMessage(0);
}

}  // namespace qm::ui
