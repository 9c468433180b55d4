#include "logo/jpeg_segments.h"

#include <algorithm>
#include <cstddef>

namespace qm {
namespace {

constexpr std::uint8_t kMarker = 0xFF;

// Calls visit(code, at, length) for each marker segment, `at` the first byte after its
// length and `length` the bytes that follow it, until visit returns false. The coded
// data of a scan runs to the next 0xFF that is not followed by stuffing (00), fill (FF)
// or a marker that stands alone (01, D0 to D9); such bytes are stepped over.
template <typename Visit>
void ForEachSegment(std::span<const std::uint8_t> file, Visit visit) {
    const auto standsAlone = [](std::uint8_t code) {
        return code == 0x00 || code == kMarker || code == 0x01 || (code >= 0xD0 && code <= 0xD9);
    };
    std::size_t at = 0;
    while (at + 4 <= file.size()) {
        const std::uint8_t code = file[at + 1];
        if (file[at] != kMarker || standsAlone(code)) {
            ++at;
            continue;
        }
        const int length = (file[at + 2] << 8 | file[at + 3]) - 2;
        if (!visit(code, at + 4, length)) return;
        at += 4 + static_cast<std::size_t>(std::max(length, 0));
    }
}

// The tables of one DHT segment, read the way the decoder reads them: table after
// table while the segment length lasts, the symbols following their 16 counts.
bool HuffmanTablesFit(std::span<const std::uint8_t> file, std::size_t at, int length) {
    constexpr int kCountsAndClass = 17;
    constexpr int kMostSymbols = 256;
    const auto byteAt = [&](std::size_t i) -> int { return i < file.size() ? file[i] : 0; };
    while (length > 0) {
        int symbols = 0;
        for (int i = 1; i < kCountsAndClass; ++i) symbols += byteAt(at + i);
        if (symbols > kMostSymbols) return false;
        at += kCountsAndClass + symbols;
        length -= kCountsAndClass + symbols;
    }
    return true;
}

// The frame headers stb_image decodes: baseline, extended and progressive Huffman.
bool IsFrameHeader(std::uint8_t code) { return code >= 0xC0 && code <= 0xC2; }

// A frame header's units of blocks: its size in units of the largest sampling factors.
std::uint64_t BlockUnits(std::span<const std::uint8_t> frame) {
    constexpr std::size_t kSizesAndCount = 6;  // precision, height, width, component count
    constexpr std::size_t kComponentBytes = 3;
    if (frame.size() < kSizesAndCount) return 0;
    const std::uint64_t height = frame[1] << 8 | frame[2];
    const std::uint64_t width = frame[3] << 8 | frame[4];
    int mostAcross = 1, mostDown = 1;
    for (std::size_t at = kSizesAndCount; at + kComponentBytes <= frame.size() &&
                                          at < kSizesAndCount + frame[5] * kComponentBytes;
         at += kComponentBytes) {
        mostAcross = std::max(mostAcross, frame[at + 1] >> 4);
        mostDown = std::max(mostDown, frame[at + 1] & 0x0F);
    }
    const auto units = [](std::uint64_t side, int factor) { return (side + 8 * factor - 1) / (8 * factor); };
    return units(width, mostAcross) * units(height, mostDown);
}

}  // namespace

bool JpegTablesFit(std::span<const std::uint8_t> file) {
    constexpr std::uint8_t kHuffmanTables = 0xC4;
    if (file.empty() || file[0] != kMarker) return true;  // not a JPEG
    bool fit = true;
    ForEachSegment(file, [&](std::uint8_t code, std::size_t at, int length) {
        if (code == kHuffmanTables) fit = HuffmanTablesFit(file, at, length);
        return fit;
    });
    return fit;
}

bool JpegLongEnoughForItsBlocks(std::span<const std::uint8_t> file) {
    if (file.empty() || file[0] != kMarker) return true;  // not a JPEG
    std::uint64_t units = 0;
    ForEachSegment(file, [&](std::uint8_t code, std::size_t at, int length) {
        if (!IsFrameHeader(code)) return true;
        units = BlockUnits(file.subspan(std::min(at, file.size()),
                                        std::min<std::size_t>(std::max(length, 0), file.size() - std::min(at, file.size()))));
        return false;
    });
    return file.size() >= (units + 7) / 8;
}

}  // namespace qm
