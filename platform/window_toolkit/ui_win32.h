// Small pieces every window of the programs needs: 1/1440-inch layout at a window's DPI,
// child controls created from named arguments, fonts, texts and centring.
#pragma once

#include <string>

#include "platform/os/windows.h"

namespace qm::ui {

// Sizes and places in 1/1440 inch, turned into pixels at one DPI: the system's, or the
// one a window is drawn at.
class Scale {
public:
    Scale();
    explicit Scale(int dpi) : dpi_(dpi) {}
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

// A child control, with the dialog font of the scale when the spec names no font.
HWND CreateChild(const ChildSpec& spec, const Scale& scale);
// Moves and sizes a child to its place at the scale.
void PlaceChild(HWND child, const Twips& place, const Scale& scale);

// The system's message font, as dialogs use it, at the scale's DPI; it lives as long as
// the program. And a named font in points.
HFONT DialogFont(const Scale& scale);
HFONT PointFont(const wchar_t* face, double points, const Scale& scale);

// Sizes a top-level window so that its client area is width x height (1/1440 inch) at
// the scale, its frame as the system draws it at that DPI; `suggested`, when given (as
// Windows suggests a place on a change of DPI), is where its top-left corner goes.
void SizeForClientArea(HWND window, int width, int height, const Scale& scale,
                       const RECT* suggested = nullptr);

// Moves a top-level window to the centre of the work area, keeping its size.
void CentreOnScreen(HWND window);

// Where a window of this style goes so that its client area is width x height (1/1440
// inch) at the scale and it stands in the centre of the work area: to be made there at
// once, which saves moving and sizing it after.
RECT CentredPlaceForClientArea(int width, int height, DWORD style, DWORD exStyle,
                               const Scale& scale);

RECT ClientRect(HWND window);

void SetText(HWND window, const std::wstring& text);
std::wstring GetText(HWND window);
// The text of one line of a list box.
std::wstring GetListText(HWND list, unsigned line);

// A bitmap of the program's own resources, or null.
HBITMAP LoadBitmapResource(int id);

}  // namespace qm::ui
