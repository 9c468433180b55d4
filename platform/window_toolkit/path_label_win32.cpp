#include "platform/window_toolkit/path_label_win32.h"

#include <algorithm>

#include "platform/window_toolkit/gdi_win32.h"
#include "platform/window_toolkit/panel_win32.h"
#include "platform/window_toolkit/ui_win32.h"

namespace qm::ui {
namespace {

constexpr UINT kFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
constexpr wchar_t kEllipsis[] = L"...";

bool Fits(HDC dc, const std::wstring& text, const RECT& box) {
    RECT needed{0, 0, box.right - box.left, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, kFormat | DT_CALCRECT);
    return needed.bottom <= box.bottom - box.top && needed.right <= box.right - box.left;
}

int Width(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The greatest length up to `limit` that fits, where a shorter one fits whenever a longer
// one does (0 always counts as fitting): searched by halves.
template <typename FitsWithLength>
std::size_t LongestFitting(std::size_t limit, FitsWithLength fits) {
    std::size_t fitting = 0;
    std::size_t tooLong = limit + 1;
    while (tooLong - fitting > 1) {
        const std::size_t middle = (fitting + tooLong) / 2;
        (fits(middle) ? fitting : tooLong) = middle;
    }
    return fitting;
}

}  // namespace

std::wstring TextKeepingItsEnd(HDC dc, const std::wstring& text, const RECT& box) {
    if (Fits(dc, text, box)) return text;
    const auto end = [&](std::size_t length) { return text.substr(text.size() - length); };
    const std::size_t length = LongestFitting(
        text.size(), [&](std::size_t n) { return Fits(dc, kEllipsis + end(n), box); });
    return kEllipsis + end(length);
}

std::wstring PathInLines(HDC dc, const std::wstring& path, int width) {
    std::wstring lines;
    for (std::size_t start = 0; start < path.size();) {
        const std::wstring remaining = path.substr(start);
        std::size_t length = std::max<std::size_t>(
            1, LongestFitting(remaining.size(), [&](std::size_t n) {
                return Width(dc, remaining.substr(0, n)) <= width;
            }));
        if (length < remaining.size()) {
            const std::size_t backslash = remaining.rfind(L'\\', length - 1);
            if (backslash != std::wstring::npos && backslash + 1 > length / 2)
                length = backslash + 1;
            lines += remaining.substr(0, length) + L"\r\n";
        } else {
            lines += remaining;
        }
        start += length;
    }
    return lines;
}

void DrawPathLabel(const DRAWITEMSTRUCT& item, COLORREF textColour) {
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    FillRect(dc, &box, BackgroundFor(item.hwndItem, dc));
    const Selection font(
        dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    const std::wstring shown = TextKeepingItsEnd(dc, GetText(item.hwndItem), box);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box, kFormat);
}

}  // namespace qm::ui
