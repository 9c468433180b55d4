/*
 * Paints pixels prepared by the caller into a rectangle; the picture supplies only the size, so
 * the pixel buffer must hold width * height * 4 bytes.
 */
#include "logo/picture_drawing_win32.h"

namespace qm {

void DrawPicturePixels(HDC dc, const RECT& target, const Picture& picture,
                       const std::vector<std::uint8_t>& pixels) {
    if (picture.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // HALFTONE averages source pixels when shrinking; the mode stays set on the caller's dc.
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, target.left, target.top, target.right - target.left,
                  target.bottom - target.top, 0, 0, picture.width, picture.height,
                  pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace qm
