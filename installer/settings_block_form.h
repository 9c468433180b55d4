// The bytes around the bag in a settings block, which its reader and its writer share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::block_form {

// A tagged value holding a one-dimensional array of unsigned 8-bit integers.
inline constexpr std::uint16_t kByteArrayTag = 0x2011;
inline constexpr std::uint16_t kDimensions = 1;
inline constexpr std::int32_t kLowerBound = 0;
inline constexpr std::size_t kTrailerSize = 4;

}  // namespace qm::block_form
