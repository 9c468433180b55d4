#include "platform/ui_win32.h"

#include <commctrl.h>

#include <cmath>
#include <memory>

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

std::wstring GetListText(HWND list, unsigned line) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, line, 0);
    if (length < 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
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

namespace qm::ui {
namespace {

constexpr const wchar_t* kPanelClass = L"QuillmarkPanel";
constexpr const wchar_t* kPictureClass = L"QuillmarkPicture";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

ATOM RegisterOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr,
                  int icon = 0) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    if (icon) {
        windowClass.hIcon = static_cast<HICON>(
            LoadImageW(Instance(), MAKEINTRESOURCEW(icon), IMAGE_ICON,
                       GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(Instance(), MAKEINTRESOURCEW(icon), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    return RegisterClassExW(&windowClass);
}

template <typename Data>
Data* DataOf(HWND window) {
    return reinterpret_cast<Data*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A child of one of our own classes, handed its data, which it deletes on WM_NCDESTROY.
template <typename Data>
HWND CreateOwning(ChildSpec spec, const Scale& scale, const wchar_t* className,
                  std::unique_ptr<Data> data) {
    spec.windowClass = className;
    HWND window = CreateChild(spec, scale);
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data.release()));
    return window;
}

template <typename Data>
void DeleteData(HWND window) {
    delete DataOf<Data>(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

// Where a child's client area starts inside its parent's client area.
POINT OffsetInParent(HWND child) {
    POINT origin{0, 0};
    MapWindowPoints(child, GetParent(child), &origin, 1);
    return origin;
}

void StretchBitmap(HDC dc, const RECT& target, HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, target.left, target.top, target.right - target.left,
               target.bottom - target.top, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

struct Panel {
    GdiObject<HBRUSH> plain;
    GdiObject<HBITMAP> picture;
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

// The picture is stretched once, to the panel's size, into a brush that the panel
// and every label on it fill with: labels then show the picture through.
HBRUSH PictureBrush(HWND window, Panel& panel) {
    if (!panel.picture.get()) return panel.plain.get();
    if (!panel.patternBrush.get()) {
        const RECT client = ClientRect(window);
        HDC screen = GetDC(window);
        panel.pattern.reset(CreateCompatibleBitmap(screen, client.right, client.bottom));
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ previous = SelectObject(memory, panel.pattern.get());
        StretchBitmap(memory, client, panel.picture.get());
        SelectObject(memory, previous);
        DeleteDC(memory);
        ReleaseDC(window, screen);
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
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    return metrics.tmHeight / 2;
}

// The line of a frame lies this far inside the panel; children keep clear of it.
RECT FrameInterior(HWND window, const Panel& panel) {
    RECT interior = ClientRect(window);
    HDC dc = GetDC(window);
    interior.top += FrameTop(dc, panel.captionFont) + 2;
    ReleaseDC(window, dc);
    InflateRect(&interior, -2, 0);
    interior.bottom -= 2;
    return interior;
}

// A child that reaches over the frame's line is cut back to the inside, so the
// frame stays whole around it.
void KeepInsideFrame(HWND window, const Panel& panel, HWND child) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    const RECT interior = FrameInterior(window, panel);
    RECT visible{};
    IntersectRect(&visible, &place, &interior);
    if (EqualRect(&visible, &place)) return;
    OffsetRect(&visible, -place.left, -place.top);
    SetWindowRgn(child, CreateRectRgnIndirect(&visible), FALSE);
}

void DrawFrame(HWND window, HDC dc, Panel& panel) {
    RECT frame = ClientRect(window);
    frame.top += FrameTop(dc, panel.captionFont);
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = GetText(window);
    if (caption.empty()) return;
    HGDIOBJ previous = SelectObject(dc, panel.captionFont);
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
    SelectObject(dc, previous);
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
                KeepInsideFrame(window, *panel, reinterpret_cast<HWND>(l));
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
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            if (panel->framed) DrawFrame(window, dc, *panel);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_NCDESTROY:
            DeleteData<Panel>(window);
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

ATOM PanelAtom() {
    static const ATOM atom = RegisterOnce(kPanelClass, &PanelProcedure);
    return atom;
}

struct Picture {
    GdiObject<HBITMAP> bitmap;
    bool border = false;
    Painter painter;
};

LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    Picture* picture = DataOf<Picture>(window);
    if (!picture) return DefWindowProcW(window, message, w, l);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // painted whole below
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            const RECT client = ClientRect(window);
            RECT inside = client;
            if (picture->border) InflateRect(&inside, -1, -1);
            if (picture->bitmap.get()) {
                StretchBitmap(dc, inside, picture->bitmap.get());
            } else {
                FillRect(dc, &client, BackgroundFor(window, dc));
                if (picture->painter) picture->painter(dc, inside);
            }
            if (picture->border) FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
            EndPaint(window, &paint);
            return 0;
        }
        case WM_NCDESTROY:
            DeleteData<Picture>(window);
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

ATOM PictureAtom() {
    static const ATOM atom = RegisterOnce(kPictureClass, &PictureProcedure);
    return atom;
}

}  // namespace

void RegisterWindowClass(const wchar_t* name, int icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(Instance(), name, &existing)) return;
    RegisterOnce(name, DefWindowProcW, GetSysColorBrush(COLOR_BTNFACE), icon);
}

HBITMAP LoadBitmapResource(int id) {
    return static_cast<HBITMAP>(
        LoadImageW(Instance(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

HWND CreatePanel(const ChildSpec& spec, const Scale& scale, const PanelLook& look) {
    PanelAtom();
    auto panel = std::make_unique<Panel>();
    panel->plain.reset(CreateSolidBrush(look.background));
    panel->picture.reset(look.picture);
    panel->framed = look.framed;
    panel->captionFont = look.captionFont ? look.captionFont : DialogFont();
    ChildSpec panelSpec = spec;
    panelSpec.style |= WS_CLIPCHILDREN;
    panelSpec.exStyle |= WS_EX_CONTROLPARENT;  // Tab walks into it
    return CreateOwning(panelSpec, scale, kPanelClass, std::move(panel));
}

HWND CreatePicture(const ChildSpec& spec, const Scale& scale, HBITMAP bitmap) {
    PictureAtom();
    auto picture = std::make_unique<Picture>();
    picture->bitmap.reset(bitmap);
    return CreateOwning(spec, scale, kPictureClass, std::move(picture));
}

void SetPictureBorder(HWND window, bool border) {
    Picture* picture = DataOf<Picture>(window);
    if (!picture || picture->border == border) return;
    picture->border = border;
    InvalidateRect(window, nullptr, FALSE);
}

void SetPicturePainter(HWND window, Painter painter) {
    if (Picture* picture = DataOf<Picture>(window)) {
        picture->painter = std::move(painter);
        InvalidateRect(window, nullptr, FALSE);
    }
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

void DrawLabelButton(const DRAWITEMSTRUCT& item, COLORREF textColour, bool border) {
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    FillRect(dc, &rect, BackgroundFor(item.hwndItem, dc));
    if (border) FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    const std::wstring caption = GetText(item.hwndItem);
    HGDIOBJ previous = SelectObject(
        dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    const bool disabled = item.itemState & ODS_DISABLED;
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : textColour);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        InflateRect(&rect, -2, -2);
        DrawFocusRect(dc, &rect);
    }
}

Tooltips::Tooltips(HWND owner)
    : owner_(owner),
      tips_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                            Instance(), nullptr)) {}

void Tooltips::Add(HWND tool, const std::wstring& text) {
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner_;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace qm::ui
