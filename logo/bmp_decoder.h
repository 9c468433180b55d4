// BMP files in the forms that Windows itself opens: the OS/2 core header and the Windows
// headers up to version 5; 1, 4 and 8 bits with a palette, plain or run-length encoded
// (RLE4, RLE8); 16 and 32 bits with default or given bit fields; 24 bits; rows bottom-up
// or top-down. Every read is checked against the file, and the size the header claims is
// checked before anything of that size is allocated.
#pragma once

#include <cstdint>
#include <span>

#include "logo/picture.h"

namespace qm {

// A BMP by its signature, whether or not the rest of it can be read.
bool LooksLikeBmp(std::span<const std::uint8_t> file);

// False, leaving `picture` as it was, for a damaged file, a form Windows does not open
// and a side longer than kMaxPictureSide; `fault` then says which. Pixels that a run-length encoded file skips
// (with a delta or an early end of line) are transparent.
bool DecodeBmp(std::span<const std::uint8_t> file, Picture& picture,
               PictureFault* fault = nullptr);

}  // namespace qm
