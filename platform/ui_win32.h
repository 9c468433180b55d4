// Small pieces every window of ours needs: 1/1440-inch layout at the system's DPI,
// child controls created from named arguments, fonts, and centring.
#pragma once

#include <functional>
#include <string>

#include "platform/windows.h"

namespace qm::ui {

// Sizes and places in 1/1440 inch, turned into pixels once at the system's DPI.
class Scale {
public:
    Scale();
    int px(int twips) const { return MulDiv(twips, dpi_, 1440); }
    int dpi() const { return dpi_; }

private:
    int dpi_;
};

// A place and size in 1/1440 inch, relative to the parent.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ChildSpec {
    HWND parent = nullptr;
    const wchar_t* windowClass = L"STATIC";
    std::wstring text;
    int id = 0;
    DWORD style = 0;    // added to WS_CHILD | WS_VISIBLE
    DWORD exStyle = 0;
    Twips place;
    HFONT font = nullptr;
};

HWND CreateChild(const ChildSpec& spec, const Scale& scale);

// The system's message font, as dialogs use it; and a named font in points.
HFONT DialogFont();
HFONT PointFont(const wchar_t* face, double points, const Scale& scale);

// Moves a top-level window to the centre of the work area, keeping its size.
void CentreOnScreen(HWND window);

void SetText(HWND window, const std::wstring& text);
std::wstring GetText(HWND window);
// The text of one line of a list box.
std::wstring GetListText(HWND list, unsigned line);

// Owns a GDI object (font, bitmap, brush) and deletes it.
template <typename Object>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Object object) : object_(object) {}
    GdiObject(GdiObject&& other) noexcept : object_(other.release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { reset(); }

    Object get() const { return object_; }
    Object release() {
        Object object = object_;
        object_ = nullptr;
        return object;
    }
    void reset(Object object = nullptr) {
        if (object_) DeleteObject(object_);
        object_ = object;
    }

private:
    Object object_ = nullptr;
};

// A class for top-level windows of ours, on the dialog colour, with an icon of the
// program's resources if one is given; registered on first use. Its windows run
// DefWindowProcW until AttachHandler gives them to their owner.
void RegisterWindowClass(const wchar_t* name, int icon = 0);

// Sends a window's messages to owner->Handle from now on; the owner's window() tells
// which window it is still responsible for.
template <typename Owner>
LRESULT CALLBACK ForwardToOwner(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner && owner->window() == window) return owner->Handle(window, message, w, l);
    return DefWindowProcW(window, message, w, l);
}

template <typename Owner>
void AttachHandler(HWND window, Owner* owner) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForwardToOwner<Owner>));
}

// A bitmap of the program's own resources, or null.
HBITMAP LoadBitmapResource(int id);

// A container for other controls: a plain colour, or a picture stretched over it, as
// the background of everything on it (labels show it through, the way transparent
// labels do); optionally framed like a group box, with its text as the caption. It
// passes its children's notifications up, so the top-level window handles them all.
struct PanelLook {
    COLORREF background = RGB(255, 255, 255);
    HBITMAP picture = nullptr;  // taken over
    bool framed = false;
    HFONT captionFont = nullptr;  // the dialog font when null
};
HWND CreatePanel(const ChildSpec& spec, const Scale& scale, const PanelLook& look);

// A picture stretched over its rectangle, optionally inside a single border. Without a
// bitmap it shows its container's background, or whatever its painter draws.
using Painter = std::function<void(HDC, const RECT&)>;
HWND CreatePicture(const ChildSpec& spec, const Scale& scale, HBITMAP picture /* taken over */);
void SetPictureBorder(HWND picture, bool border);
void SetPicturePainter(HWND picture, Painter painter);

// A label that works as a button (BS_OWNERDRAW), so it also takes the keyboard focus:
// its caption centred on its container's background, optionally inside a single border.
void DrawLabelButton(const DRAWITEMSTRUCT& item, COLORREF textColour, bool border);

// The brush a container gives its child as background, aligned to the child.
HBRUSH BackgroundFor(HWND child, HDC dc);

// The tooltips of one top-level window.
class Tooltips {
public:
    explicit Tooltips(HWND owner);
    void Add(HWND tool, const std::wstring& text);

private:
    HWND owner_;
    HWND tips_;  // destroyed with its owner
};

}  // namespace qm::ui

namespace qm::ui {

// The program ends when its last top-level window has closed.
void TopLevelWindowOpened();
void TopLevelWindowClosed();

}  // namespace qm::ui
