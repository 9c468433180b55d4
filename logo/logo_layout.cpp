/*
 * Works out a logo window's size, position and pixels from the arguments alone. Sizes in twips go
 * through PictureAreaSize, whose result LogoWindowSize can widen by the frame. Placement is
 * separate and stays in screen pixels. ComposeOverBackground keeps the picture's full size, so the
 * scaled size from PlaceLogoWindow has to be applied when the pixels are drawn.
 */
#include "logo/logo_layout.h"

#include <algorithm>

namespace qm {
namespace {

std::uint8_t Channel(std::uint32_t colour, int shift) {
    return static_cast<std::uint8_t>((colour >> shift) & 0xFF);
}

}  // namespace

int PixelsToTwips(int pixels, int dpi) {
    // Half the divisor is added to round to the nearest unit, and the product is 64-bit so that a
    // large pixel count cannot overflow. At 96 DPI, 100 pixels give 1500. `dpi` must not be zero.
    return static_cast<int>((static_cast<long long>(pixels) * 1440 + dpi / 2) / dpi);
}

TwipsSize PictureAreaSize(const Picture* image, int dpi) {
    if (!image || image->empty()) return kPictureAreaDesignSize;
    return {PixelsToTwips(image->width, dpi), PixelsToTwips(image->height, dpi)};
}

TwipsSize LogoWindowSize(TwipsSize pictureArea, bool framed) {
    const int extra = framed ? kFrameAllowance : 0;
    return {pictureArea.width + extra, pictureArea.height + extra};
}

LogoPlacement PlaceLogoWindow(int pictureWidth, int pictureHeight, int border,
                              const PixelRect& workArea) {
    // At least 1, so a border as large as the work area still leaves a positive size to scale to.
    const long long roomWidth = std::max(1, workArea.width - border);
    const long long roomHeight = std::max(1, workArea.height - border);
    long long width = pictureWidth;
    long long height = pictureHeight;
    if (width > roomWidth || height > roomHeight) {
        // The side that meets its edge first sets the scale; the other follows, rounded down.
        if (width * roomHeight >= height * roomWidth) {
            // Worked out before `width` is overwritten, since the ratio needs the original. A 4000
            // x 1000 picture in a room of 1920 x 1040 becomes 1920 x 480; a very flat one keeps a
            // height of 1.
            height = std::max(1LL, height * roomWidth / width);
            width = roomWidth;
        } else {
            width = std::max(1LL, width * roomHeight / height);
            height = roomHeight;
        }
    }
    const int windowWidth = static_cast<int>(width) + border;
    const int windowHeight = static_cast<int>(height) + border;
    return {{workArea.left + (workArea.width - windowWidth) / 2,
             workArea.top + (workArea.height - windowHeight) / 2, windowWidth, windowHeight},
            static_cast<int>(width),
            static_cast<int>(height)};
}

std::vector<std::uint8_t> ComposeOverBackground(const Picture& picture,
                                                std::uint32_t background) {
    const std::uint8_t red = Channel(background, 0);
    const std::uint8_t green = Channel(background, 8);
    const std::uint8_t blue = Channel(background, 16);
    std::vector<std::uint8_t> pixels(picture.rgba.size());
    // The source is RGBA and the result BGRX, so red and blue change places. Trailing bytes short
    // of a whole pixel stay zero.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const std::uint8_t alpha = picture.rgba[i + 3];
        pixels[i] = BlendOver(picture.rgba[i + 2], blue, alpha);
        pixels[i + 1] = BlendOver(picture.rgba[i + 1], green, alpha);
        pixels[i + 2] = BlendOver(picture.rgba[i], red, alpha);
        pixels[i + 3] = 0;
    }
    return pixels;
}

}  // namespace qm
