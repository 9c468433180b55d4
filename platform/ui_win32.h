// Small pieces every window of ours needs: 1/1440-inch layout at the system's DPI,
// child controls created from named arguments, fonts, texts and centring.
#pragma once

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

RECT ClientRect(HWND window);

void SetText(HWND window, const std::wstring& text);
std::wstring GetText(HWND window);
// The text of one line of a list box.
std::wstring GetListText(HWND list, unsigned line);

// A bitmap of the program's own resources, or null.
HBITMAP LoadBitmapResource(int id);

}  // namespace qm::ui
