#include "logo/png_stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace qm {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndianAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

bool IsType(std::span<const std::uint8_t> type, const char (&name)[5]) {
    return std::equal(type.begin(), type.end(), name);
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitsPerPixel = 0;
    bool interlaced = false;
};

int SamplesPerPixel(int colourType) {
    switch (colourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette index
        case 4: return 2;  // grey and alpha
        case 6: return 4;  // RGBA
    }
    return 0;
}

std::uint64_t PassRowBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel) {
    if (width == 0 || height == 0) return 0;
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

// Adam7's seven passes, each a sub-grid with its own rows and filter bytes.
std::uint64_t RowBytes(const Header& h) {
    if (!h.interlaced) return PassRowBytes(h.width, h.height, h.bitsPerPixel);
    constexpr int kStartX[] = {0, 4, 0, 2, 0, 1, 0}, kStartY[] = {0, 0, 4, 0, 2, 0, 1};
    constexpr int kStepX[] = {8, 8, 4, 4, 2, 2, 1}, kStepY[] = {8, 8, 8, 4, 4, 2, 2};
    std::uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const auto count = [](std::uint64_t side, int start, int step) -> std::uint64_t {
            return side > std::uint64_t(start) ? (side - start + step - 1) / step : 0;
        };
        total += PassRowBytes(count(h.width, kStartX[pass], kStepX[pass]),
                              count(h.height, kStartY[pass], kStepY[pass]), h.bitsPerPixel);
    }
    return total;
}

// Inflates the data chunks in order into a scratch buffer, stopping as soon as more comes
// out than `limit`. Apple's CgBI files hold a raw deflate stream without zlib's header.
bool InflatesWithin(const std::vector<std::span<const std::uint8_t>>& chunks, bool raw,
                    std::uint64_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, raw ? -MAX_WBITS : MAX_WBITS) != Z_OK) return false;
    std::array<std::uint8_t, 1 << 15> scratch;
    std::uint64_t total = 0;
    bool more = true;  // until the stream ends, is damaged or passes the limit
    for (auto chunk = chunks.begin(); more && chunk != chunks.end(); ++chunk) {
        stream.next_in = const_cast<Bytef*>(chunk->data());
        stream.avail_in = static_cast<uInt>(chunk->size());
        for (;;) {
            stream.next_out = scratch.data();
            // Never more than one byte past the limit: the stream stops as soon as it passes.
            const auto room =
                static_cast<uInt>(std::min<std::uint64_t>(scratch.size(), limit + 1 - total));
            stream.avail_out = room;
            const int result = inflate(&stream, Z_NO_FLUSH);
            total += room - stream.avail_out;
            // A damaged stream is the decoder's to refuse; a buffer error asks for input.
            more = total <= limit && (result == Z_OK || result == Z_BUF_ERROR);
            if (!more || result == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out > 0))
                break;
        }
    }
    inflateEnd(&stream);
    return total <= limit;
}

}  // namespace

std::optional<PngStream> CheckPngStream(std::span<const std::uint8_t> file) {
    constexpr std::size_t kChunkFrame = 12;  // length, type and CRC
    if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
        return std::nullopt;
    std::optional<Header> header;
    bool raw = false;
    std::vector<std::span<const std::uint8_t>> chunks;
    PngStream result;
    for (std::size_t at = kSignature.size(); at + kChunkFrame <= file.size();) {
        const std::uint32_t length = BigEndianAt(file, at);
        if (length > file.size() - at - kChunkFrame) break;  // cut short: the decoder refuses it
        const auto type = file.subspan(at + 4, 4);
        const auto data = file.subspan(at + 8, length);
        if (IsType(type, "IHDR") && length >= 13 && !header) {
            header = Header{BigEndianAt(data, 0), BigEndianAt(data, 4),
                            data[8] * SamplesPerPixel(data[9]), data[12] != 0};
        } else if (IsType(type, "CgBI")) {
            raw = true;
        } else if (IsType(type, "IDAT")) {
            chunks.push_back(data);
            result.streamBytes += length;
        } else if (IsType(type, "IEND")) {
            break;
        }
        at += kChunkFrame + length;
    }
    if (!header) return std::nullopt;
    result.rowBytes = RowBytes(*header);
    result.fitsRows = InflatesWithin(chunks, raw, result.rowBytes);
    return result;
}

}  // namespace qm
