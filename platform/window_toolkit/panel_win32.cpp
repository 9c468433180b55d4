#include "platform/window_toolkit/panel_win32.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/window_toolkit/child_data_win32.h"
#include "platform/window_toolkit/gdi_win32.h"
#include "platform/window_toolkit/window_class_win32.h"

namespace qm::ui {
namespace {

constexpr const wchar_t* kPanelClass = L"QuillmarkPanel";

struct Panel {
    GdiObject<HBRUSH> plain;
    int pictureResource = 0;
    GdiObject<HBITMAP> picture;  // loaded on first need
    GdiObject<HBITMAP> pattern;  // the picture at the panel's size
    GdiObject<HBRUSH> patternBrush;
    bool framed = false;
    HFONT captionFont = nullptr;
};

ATOM PanelAtom();

Panel* PanelOf(HWND window) {
    if (!window || GetClassLongPtrW(window, GCW_ATOM) != PanelAtom()) return nullptr;
    return DataOf<Panel>(window);
}

// Where a child's client area starts inside its parent's client area.
POINT OffsetInParent(HWND child) {
    POINT origin{0, 0};
    MapWindowPoints(child, GetParent(child), &origin, 1);
    return origin;
}

// The picture is stretched once, to the panel's size, into a brush that the panel
// and every label on it fill with: labels then show the picture through.
HBRUSH PictureBrush(HWND window, Panel& panel) {
    if (panel.pictureResource && !panel.picture.get())
        panel.picture.reset(LoadBitmapResource(panel.pictureResource));
    if (!panel.picture.get()) return panel.plain.get();
    if (!panel.patternBrush.get()) {
        const RECT client = ClientRect(window);
        WindowDc screen(window);
        panel.pattern.reset(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
        {
            MemoryDc memory(screen.get());
            Selection selected(memory.get(), panel.pattern.get());
            StretchBitmap(memory.get(), client, panel.picture.get());
        }
        panel.patternBrush.reset(CreatePatternBrush(panel.pattern.get()));
    }
    return panel.patternBrush.get();
}

bool IsPlainButton(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return lstrcmpiW(name, L"Button") == 0 && type != BS_OWNERDRAW;
}

int FrameTop(HDC dc, HFONT font) {
    Selection selected(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight / 2;
}

// The line of a frame lies this far inside the panel; children keep clear of it.
RECT FrameInterior(HWND window, const Panel& panel) {
    RECT interior = ClientRect(window);
    interior.top += FrameTop(WindowDc(window).get(), panel.captionFont) + 2;
    InflateRect(&interior, -2, 0);
    interior.bottom -= 2;
    return interior;
}

// A child that reaches over the frame's line is cut back to the inside; with `clear`, a
// cut it had goes when it now fits (a child just made has none).
void CutToFrame(HWND window, const Panel& panel, HWND child, bool clear) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    const RECT interior = FrameInterior(window, panel);
    RECT visible{};
    IntersectRect(&visible, &place, &interior);
    if (EqualRect(&visible, &place)) {
        if (clear) SetWindowRgn(child, nullptr, FALSE);
        return;
    }
    OffsetRect(&visible, -place.left, -place.top);
    SetWindowRgn(child, CreateRectRgnIndirect(&visible), FALSE);
}

void DrawFrame(HWND window, HDC dc, Panel& panel) {
    RECT frame = ClientRect(window);
    frame.top += FrameTop(dc, panel.captionFont);
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = GetText(window);
    if (caption.empty()) return;
    Selection selected(dc, panel.captionFont);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    const int gap = std::max<int>(2, metrics.tmAveCharWidth / 3);
    RECT band{metrics.tmAveCharWidth + 2, 0, metrics.tmAveCharWidth + 2 + size.cx + 2 * gap,
              metrics.tmHeight};
    FillRect(dc, &band, PictureBrush(window, panel));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    band.left += gap;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &band,
              DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    Panel* panel = DataOf<Panel>(window);
    if (!panel) return DefWindowProcW(window, message, w, l);
    switch (message) {
        // The top-level window handles every control event, however deep the control.
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_DRAWITEM:
            return SendMessageW(GetParent(window), message, w, l);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
            return reinterpret_cast<LRESULT>(
                BackgroundFor(reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w)));
        case WM_PARENTNOTIFY:
            if (LOWORD(w) == WM_CREATE && panel->framed)
                CutToFrame(window, *panel, reinterpret_cast<HWND>(l), false);
            return 0;
        case WM_SETFONT:
            panel->captionFont = reinterpret_cast<HFONT>(w);
            if (LOWORD(l)) InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(panel->captionFont);
        case WM_SIZE:
            // The picture is stretched anew to the new size when it is next needed.
            panel->patternBrush.reset();
            panel->pattern.reset();
            return 0;
        case WM_ERASEBKGND:
        case WM_PRINTCLIENT: {
            const RECT client = ClientRect(window);
            FillRect(reinterpret_cast<HDC>(w), &client, PictureBrush(window, *panel));
            if (message == WM_PRINTCLIENT && panel->framed)
                DrawFrame(window, reinterpret_cast<HDC>(w), *panel);
            return 1;
        }
        case WM_PAINT: {
            PaintDc paint(window);
            if (panel->framed) DrawFrame(window, paint.get(), *panel);
            return 0;
        }
        case WM_NCDESTROY:
            DeleteData<Panel>(window);
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

ATOM PanelAtom() {
    static const ATOM atom = RegisterClassOnce(kPanelClass, &PanelProcedure);
    return atom;
}

}  // namespace

HWND CreatePanel(const ChildSpec& spec, const Scale& scale, const PanelStyle& style) {
    PanelAtom();
    auto panel = std::make_unique<Panel>();
    panel->plain.reset(CreateSolidBrush(style.background));
    panel->pictureResource = style.picture;
    panel->framed = style.framed;
    // The font CreateChild gives it, which arrives before the panel has its data.
    panel->captionFont = spec.font ? spec.font : DialogFont(scale);
    ChildSpec panelSpec = spec;
    panelSpec.style |= WS_CLIPCHILDREN;
    panelSpec.exStyle |= WS_EX_CONTROLPARENT;  // Tab walks into it
    return CreateOwning(panelSpec, scale, kPanelClass, std::move(panel));
}

void KeepInsideFrame(HWND child) {
    const HWND window = GetParent(child);
    if (const Panel* panel = PanelOf(window); panel && panel->framed)
        CutToFrame(window, *panel, child, true);
}

HBRUSH BackgroundFor(HWND child, HDC dc) {
    HWND parent = GetParent(child);
    Panel* panel = PanelOf(parent);
    if (!panel) return GetSysColorBrush(COLOR_BTNFACE);
    // Check boxes and option buttons keep a plain background, even over a picture.
    if (IsPlainButton(child)) return panel->plain.get();
    const POINT origin = OffsetInParent(child);
    SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
    return PictureBrush(parent, *panel);
}

}  // namespace qm::ui
