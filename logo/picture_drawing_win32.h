#pragma once

#include <cstdint>
#include <vector>

#include "logo/picture.h"
#include "platform/os/windows.h"

namespace qm {

// Draws a picture's 32-bit top-down BGRX pixels (as ComposeOverBackground makes them)
// into the target, stretched when the sizes differ.
void DrawPicturePixels(HDC dc, const RECT& target, const Picture& picture,
                       const std::vector<std::uint8_t>& pixels);
void DrawScreenPicture(HDC dc, const RECT& target, const ScreenPicture& picture);

}  // namespace qm
