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

}  // namespace

std::wstring TextKeepingItsEnd(HDC dc, const std::wstring& text, const RECT& box) {
    if (Fits(dc, text, box)) return text;
    // The longest end that fits behind the ellipsis: a shorter end fits whenever a longer
    // one does, so the length is searched by halves.
    std::size_t fitting = 0;
    std::size_t tooLong = text.size();
    while (tooLong - fitting > 1) {
        const std::size_t middle = (fitting + tooLong) / 2;
        if (Fits(dc, kEllipsis + text.substr(text.size() - middle), box))
            fitting = middle;
        else
            tooLong = middle;
    }
    return kEllipsis + text.substr(text.size() - fitting);
}

std::wstring PathInLines(HDC dc, const std::wstring& path, int width) {
    std::wstring lines;
    for (std::size_t start = 0; start < path.size();) {
        const std::wstring remaining = path.substr(start);
        int fitting = 0;
        SIZE ignored{};
        GetTextExtentExPointW(dc, remaining.c_str(), static_cast<int>(remaining.size()), width, &fitting,
                              nullptr, &ignored);
        std::size_t length = std::max<std::size_t>(1, static_cast<std::size_t>(fitting));
        if (length < remaining.size()) {
            const std::size_t backslash = remaining.rfind(L'\\', length - 1);
            if (backslash != std::wstring::npos && backslash + 1 > length / 2) length = backslash + 1;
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
    const Selection font(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    const std::wstring shown = TextKeepingItsEnd(dc, GetText(item.hwndItem), box);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box, kFormat);
}

}  // namespace qm::ui
