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

// The largest side a picture file may claim; larger claims are refused before decoding.
inline constexpr int kMaxPictureSide = 4096;

// Decodes a JPEG, GIF, BMP or PNG file's bytes. False for anything else, for a damaged
// file and for a file claiming more than kMaxPictureSide pixels on a side.
bool DecodePicture(const Bytes& fileContent, Picture& picture);
bool LoadPictureFile(const std::string& path, Picture& picture);

}  // namespace qm
