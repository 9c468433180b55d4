// The compact stored form of a picture, as the settings block carries the logo to the
// Launcher. It is lossless: unpacking gives back every pixel and the size.
//
// Little-endian: width (u32), height (u32), form (u8), for the palette form the number of
// colours less one (u8) and the colours as R G B A, then the rows in strips: their count
// (u8, 1 to packed::kMostStrips and at most the height), each strip's length (u32), and
// the strips one after the other to the end. Strip i of n holds rows height * i / n up to
// height * (i + 1) / n, top to bottom, as one zlib stream of its own, each row a filter
// byte (none, sub, up, average, Paeth, as PNG filters them) and the row's samples; a
// strip's first row is filtered with zeros above it, as a picture's first is, so that
// each strip unpacks alone. The forms are a palette of up to 256 colours with 1, 2, 4 or
// 8 bits an index, grey, grey and alpha, RGB and RGBA, one byte a sample.
//
// The layout before the strips, still read: after the header a single zlib stream of all
// the rows to the end, without the count and lengths.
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

enum class PackedLayout { OneStream, Strips };

// Nothing for data that is not a whole packed picture of at most kMaxPictureSide pixels a
// side; the side is checked before any pixel memory is taken, and the memory is taken
// only for rows that the streams can give.
std::optional<Picture> UnpackPicture(std::span<const std::uint8_t> packed,
                                     PackedLayout layout = PackedLayout::Strips);

// Runs job(context, 0) to job(context, count - 1), each to its end, before returning:
// in turn, or on threads at once.
using RunJobs = void (*)(int count, void (*job)(void* context, int index), void* context);
void RunInTurn(int count, void (*job)(void* context, int index), void* context);

// The same, straight into the form the logo window draws, blended over `background`
// (0x00BBGGRR): the same pixels as ComposeOverBackground of UnpackPicture, without the
// RGBA copy between. The strips are unpacked as `run` runs them.
std::optional<ScreenPicture> UnpackPictureOver(std::span<const std::uint8_t> packed,
                                               std::uint32_t background,
                                               PackedLayout layout = PackedLayout::Strips,
                                               RunJobs run = &RunInTurn);

}  // namespace qm
