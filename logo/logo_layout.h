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

// The window is placed centred by this size before the logo sizes it.
inline constexpr TwipsSize kLogoWindowDesignSize{3045, 1560};
// The picture area keeps this size when no picture came with the block.
inline constexpr TwipsSize kPictureAreaDesignSize{1125, 375};
// The single-line frame adds this much to each side's total.
inline constexpr int kFrameAllowance = 30;

int PixelsToTwips(int pixels, int dpi);

// The picture area takes its picture's size.
TwipsSize PictureAreaSize(const Picture* image, int dpi);
TwipsSize LogoWindowSize(TwipsSize pictureArea, bool framed);

// The picture as 32-bit top-down BGRX pixels, each blended over the background by its
// alpha. `background` is 0x00BBGGRR.
std::vector<std::uint8_t> ComposeOverBackground(const Picture& picture,
                                                std::uint32_t background);

}  // namespace qm
