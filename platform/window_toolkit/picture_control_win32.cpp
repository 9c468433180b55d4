/*
 * Implements a child control that paints a bitmap, or its container's background with an optional
 * painter on top. CreatePicture hands a Picture to the window, the window procedure paints from
 * it, and WM_NCDESTROY deletes it. The setters change that data and invalidate the window, so the
 * new look appears at the next WM_PAINT.
 */
#include "platform/window_toolkit/picture_control_win32.h"

#include <memory>

#include "platform/window_toolkit/child_data_win32.h"
#include "platform/window_toolkit/gdi_win32.h"
#include "platform/window_toolkit/panel_win32.h"
#include "platform/window_toolkit/window_class_win32.h"

namespace qm::ui {
namespace {

constexpr const wchar_t* kPictureClass = L"QuillmarkPicture";

struct Picture {
    GdiObject<HBITMAP> bitmap;
    bool border = false;
    Painter painter;
};

void PaintPicture(HWND window, const Picture& picture) {
    PaintDc paint(window);
    const HDC dc = paint.get();
    const RECT client = ClientRect(window);
    RECT inside = client;
    // A client area of 100 by 50 leaves 98 by 48 for the picture, clear of the border's single
    // pixel.
    if (picture.border) InflateRect(&inside, -1, -1);
    if (picture.bitmap.get()) {
        StretchBitmap(dc, inside, picture.bitmap.get());
    } else {
        FillRect(dc, &client, BackgroundFor(window, dc));
        // The painter runs only when there is no bitmap.
        if (picture.painter) picture.painter(dc, inside);
    }
    if (picture.border) FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
}

LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    Picture* picture = DataOf<Picture>(window);
    // Messages sent during creation arrive before CreateOwning has stored the data, and those
    // after WM_NCDESTROY find it cleared.
    if (!picture) return DefWindowProcW(window, message, w, l);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // painted whole below
        case WM_PAINT:
            PaintPicture(window, *picture);
            return 0;
        case WM_NCDESTROY:
            DeleteData<Picture>(window);
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

ATOM PictureAtom() {
    static const ATOM atom = RegisterClassOnce(kPictureClass, &PictureProcedure);
    return atom;
}

}  // namespace

HWND CreatePicture(const ChildSpec& spec, const Scale& scale, HBITMAP bitmap) {
    PictureAtom();
    auto picture = std::make_unique<Picture>();
    picture->bitmap.reset(bitmap);
    // If no window comes of it, the unique_ptr still owns the Picture and deletes the bitmap with
    // it.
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

}  // namespace qm::ui
