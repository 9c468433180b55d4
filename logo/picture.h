// A decoded picture: what the wizard loads from a logo file, what the settings block
// carries and what the Launcher draws, pixel for pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/files.h"

namespace qm {

struct Picture {
    int width = 0;
    int height = 0;
    // width * height pixels, each R, G, B, A (straight alpha), rows top to bottom.
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
    bool operator==(const Picture&) const = default;
};

// A picture as a window draws it: width * height pixels of 32 bits, each B, G, R and an
// unused byte, rows top to bottom, blended over a background by the picture's alpha.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgrx;

    bool empty() const { return width == 0 || height == 0; }
    bool operator==(const ScreenPicture&) const = default;
};

// One channel of a pixel over the background's, weighed by the pixel's alpha.
inline std::uint8_t BlendOver(std::uint8_t over, std::uint8_t under, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

// The largest side a picture file may claim; larger claims are refused before decoding.
inline constexpr int kMaxPictureSide = 4096;

// Why a file gave no picture: it claims a side longer than kMaxPictureSide, or it is no
// picture of a known format, is damaged or cannot be read.
enum class PictureFault { None, TooLarge, Damaged };

// Decodes a JPEG, GIF, BMP or PNG file's bytes, leaving `picture` as it was on a fault.
// The decoder takes no more memory than a picture of the declared size needs.
bool DecodePicture(const Bytes& fileContent, Picture& picture, PictureFault* fault = nullptr);
bool LoadPictureFile(const std::string& path, Picture& picture, PictureFault* fault = nullptr);

}  // namespace qm
