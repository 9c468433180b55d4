// The logo window's size and pixels. Sizes are in 1/1440 inch, as the window was
// designed; pixels count at the system's DPI (15 units to a pixel at 96 DPI).
#pragma once

#include <cstdint>
#include <vector>

#include "logo/picture.h"

namespace qm {

struct TwipsSize {
    int width = 0;
    int height = 0;
    bool operator==(const TwipsSize&) const = default;
};

// The picture area keeps this size when no picture came with the block.
inline constexpr TwipsSize kPictureAreaDesignSize{1125, 375};
// The single-line frame adds this much to each side's total.
inline constexpr int kFrameAllowance = 30;

int PixelsToTwips(int pixels, int dpi);

// The picture area takes its picture's size.
TwipsSize PictureAreaSize(const Picture* image, int dpi);
TwipsSize LogoWindowSize(TwipsSize pictureArea, bool framed);

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Where the logo window stands on a monitor's work area, in screen pixels: centred, with
// its picture area at the picture's own size, or, when the window would not fit, scaled
// down to fit with the picture's aspect kept. `border` is what the window adds around
// the picture area on each axis (its frame).
struct LogoPlacement {
    PixelRect window;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool operator==(const LogoPlacement&) const = default;
};
LogoPlacement PlaceLogoWindow(int pictureWidth, int pictureHeight, int border,
                              const PixelRect& workArea);

// The picture as 32-bit top-down BGRX pixels, each blended over the background by its
// alpha. `background` is 0x00BBGGRR.
std::vector<std::uint8_t> ComposeOverBackground(const Picture& picture,
                                                std::uint32_t background);

}  // namespace qm
