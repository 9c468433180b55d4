// The byte form of a property bag, which its reader and its writer share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The byte form, little-endian throughout:
//   "QMPB", version (u16), entry count (u32), the entries, CRC-32 of all before it (u32)
//   entry:   key length (u32), key bytes, kind (u8), value
//   text:    length (u32), the bytes as they are
//   integer: i16
//   picture: length (u32), the picture packed in strips (logo/picture_packing.h)
// Earlier versions are still read, so that a Launcher reads the blocks of earlier
// wizards: version 2 packed a picture as one stream, version 1 stored it as width (u32),
// height (u32) and width * height * 4 bytes of RGBA.

namespace qm::bag_form {

inline constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'M', 'P', 'B'};
inline constexpr std::uint16_t kUnpackedPictures = 1;
inline constexpr std::uint16_t kOneStreamPictures = 2;
inline constexpr std::uint16_t kVersion = 3;
inline constexpr std::size_t kChecksumSize = 4;

// The kind byte is the value's index in PropertyBag::Value, plus one.
enum class Kind : std::uint8_t { Text = 1, Integer = 2, Picture = 3 };

}  // namespace qm::bag_form
