// Checks of a JPEG file's marker segments that stb_image leaves out, made before it
// decodes the file.
#pragma once

#include <cstdint>
#include <span>

namespace qm {

// False when a Huffman table's counts add up to more than its 256 symbols: stb_image
// 2.27 takes the count on trust and writes past the table (later versions refuse it).
bool JpegTablesFit(std::span<const std::uint8_t> file);

// False when the file is shorter than its frame's blocks can be coded in: each unit of
// blocks (MCU) takes at least one bit of a scan. The decoder reads zeros past a file's
// end, so a few bytes claiming 4096 x 4096 pixels would otherwise cost the whole
// picture's memory and seconds of decoding.
bool JpegLongEnoughForItsBlocks(std::span<const std::uint8_t> file);

}  // namespace qm
