// The compact stored form of a picture, as the settings block carries the logo to the
// Launcher. It is lossless: unpacking gives back every pixel and the size.
//
// Little-endian: width (u32), height (u32), form (u8), for the palette form the number of
// colours less one (u8) and the colours as R G B A, then a zlib stream to the end: the
// rows top to bottom, each a filter byte (none, sub, up, average, Paeth, as PNG
// filters them) and the row's samples. The forms are a palette of up to 256 colours
// with 1, 2, 4 or 8 bits an index, grey, grey and alpha, RGB and RGBA, one byte a sample.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "logo/picture.h"
#include "platform/os/files.h"

namespace qm {

// Chooses, of the forms that hold the picture without loss, the one that packs smallest.
// Built into the wizard only: it links zlib.
Bytes PackPicture(const Picture& picture);

// Nothing for data that is not a whole packed picture of at most kMaxPictureSide pixels a
// side; the side is checked before any pixel memory is taken.
std::optional<Picture> UnpackPicture(std::span<const std::uint8_t> packed);

// The same, straight into the form the logo window draws, blended over `background`
// (0x00BBGGRR): the same pixels as ComposeOverBackground of UnpackPicture, without the
// RGBA copy between.
std::optional<ScreenPicture> UnpackPictureOver(std::span<const std::uint8_t> packed,
                                               std::uint32_t background);

}  // namespace qm
