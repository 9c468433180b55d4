// What a PNG file's header promises its compressed stream will give: the rows of the
// declared size, each a filter byte and its samples (all seven passes of an interlaced
// file). A stream that inflates past them carries nothing a picture needs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace qm {

struct PngStream {
    std::uint64_t rowBytes = 0;     // what the rows take, inflated
    std::uint64_t streamBytes = 0;  // the compressed stream as the file holds it
    bool fitsRows = false;          // the stream inflates to no more than the rows
};

// Nothing for a file that is not a PNG with a readable header. The stream is inflated
// only until it passes the rows.
std::optional<PngStream> CheckPngStream(std::span<const std::uint8_t> file);

}  // namespace qm
