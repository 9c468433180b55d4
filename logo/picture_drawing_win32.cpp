/*
 * Draws 32-bit pixel rows from memory onto a device context through GDI, both entry points
 * skipping empty pictures and sharing one stretching call.
 */
#include "logo/picture_drawing_win32.h"

namespace qm {

namespace {

void DrawPixels(HDC dc, const RECT& target, int width, int height, const std::uint8_t* pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // HALFTONE averages source pixels when a picture shrinks; the mode stays set on the caller's
    // dc.
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, target.left, target.top, target.right - target.left,
                  target.bottom - target.top, 0, 0, width, height,
                  pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

// Only the size comes from `picture`, whose own rgba has red and blue swapped; `pixels` must hold
// width * height * 4 bytes.
void DrawPicturePixels(HDC dc, const RECT& target, const Picture& picture,
                       const std::vector<std::uint8_t>& pixels) {
    if (!picture.empty()) DrawPixels(dc, target, picture.width, picture.height, pixels.data());
}

void DrawScreenPicture(HDC dc, const RECT& target, const ScreenPicture& picture) {
    if (!picture.empty()) DrawPixels(dc, target, picture.width, picture.height, picture.bgrx.data());
}

}  // namespace qm
