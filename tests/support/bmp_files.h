// BMP files written the way writers lay them out, in every form, for the decoder's
// tests and the picture fuzzer's seeds. Most hold one small picture: 5 x 3 pixels of a
// four-colour palette.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "common/byte_stream.h"
#include "platform/os/files.h"

namespace qm::testing {

struct Rgba {
    std::uint8_t r, g, b, a;
};
inline bool operator==(const Rgba& a, const Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a} << ")";
}

constexpr Rgba kRed{0xFF, 0, 0, 0xFF}, kGreen{0, 0xFF, 0, 0xFF}, kBlue{0, 0, 0xFF, 0xFF},
    kWhite{0xFF, 0xFF, 0xFF, 0xFF}, kBlack{0, 0, 0, 0xFF}, kNone{0, 0, 0, 0};
inline const std::vector<Rgba> kPalette = {kRed, kGreen, kBlue, kWhite};

// The picture most cases store: 5 x 3 palette indices, top row first. An odd width makes
// every depth pad its rows.
using Indices = std::vector<std::vector<int>>;
inline const Indices kIndices = {{0, 1, 2, 3, 0}, {1, 1, 0, 0, 2}, {3, 2, 1, 0, 3}};

struct Masks {
    std::uint32_t red, green, blue, alpha;
};

enum HeaderSize : std::uint32_t { kCore = 12, kInfo = 40, kV3 = 56, kV5 = 124 };

// One BMP file as a writer lays it out: file header, info header, masks (after a
// version 1 header), palette, pixels.
struct BmpFile {
    std::uint32_t headerSize = kInfo;
    std::int32_t width = 5;
    std::int32_t height = 3;  // negative: rows top-down
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::uint16_t planes = 1;
    std::optional<Masks> masks;
    std::vector<Rgba> palette;
    std::uint32_t paletteEntries = 0;
    std::size_t gapBeforePixels = 0;
    Bytes pixels;

    Bytes Write() const {
        Bytes header;
        if (headerSize == kCore) {
            AppendLittleEndian(header, static_cast<std::uint16_t>(width));
            AppendLittleEndian(header, static_cast<std::uint16_t>(height));
            AppendLittleEndian(header, planes);
            AppendLittleEndian(header, bits);
        } else {
            AppendLittleEndian(header, width);
            AppendLittleEndian(header, height);
            AppendLittleEndian(header, planes);
            AppendLittleEndian(header, bits);
            AppendLittleEndian(header, compression);
            AppendLittleEndian<std::uint32_t>(header, static_cast<std::uint32_t>(pixels.size()));
            AppendLittleEndian<std::uint32_t>(header, 2835);  // 72 dpi
            AppendLittleEndian<std::uint32_t>(header, 2835);
            AppendLittleEndian(header, paletteEntries);
            AppendLittleEndian<std::uint32_t>(header, 0);
        }
        const Masks m = masks.value_or(Masks{0, 0, 0, 0});
        if (headerSize >= kV3) {
            for (std::uint32_t mask : {m.red, m.green, m.blue, m.alpha}) AppendLittleEndian(header, mask);
        } else if (headerSize == kInfo && masks) {
            for (std::uint32_t mask : {m.red, m.green, m.blue}) AppendLittleEndian(header, mask);
        }
        // The rest of a later header: colour space and the like, not read.
        const std::size_t headerEnd = headerSize - 4 + (headerSize == kInfo && masks ? 12 : 0);
        header.resize(std::max(header.size(), headerEnd), 0);
        for (const Rgba& c : palette) {
            header.insert(header.end(), {c.b, c.g, c.r});
            if (headerSize != kCore) header.push_back(0);
        }
        header.resize(header.size() + gapBeforePixels, 0xEE);

        Bytes file{'B', 'M'};
        const auto pixelsAt = static_cast<std::uint32_t>(14 + 4 + header.size());
        AppendLittleEndian<std::uint32_t>(file, pixelsAt + static_cast<std::uint32_t>(pixels.size()));
        AppendLittleEndian<std::uint32_t>(file, 0);
        AppendLittleEndian(file, pixelsAt);
        AppendLittleEndian(file, headerSize);
        AppendBytes(file, header);
        AppendBytes(file, pixels);
        return file;
    }
};

// The rows as stored: bottom-up unless top-down, each padded to four bytes.
inline Bytes StoredRows(int width, int height, bool topDown, int bits,
                 const std::function<std::uint32_t(int x, int y)>& value) {
    Bytes out;
    for (int i = 0; i < height; ++i) {
        const int y = topDown ? i : height - 1 - i;
        Bytes row((static_cast<std::size_t>(width) * bits + 31) / 32 * 4, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = value(x, y);
            if (bits < 8) {
                const int bit = x * bits;
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
            } else {
                for (int b = 0; b < bits / 8; ++b) row[x * bits / 8 + b] = static_cast<std::uint8_t>(v >> (8 * b));
            }
        }
        AppendBytes(out, row);
    }
    return out;
}

inline Bytes PaletteRows(int bits, bool topDown = false, int colours = 4) {
    return StoredRows(5, 3, topDown, bits, [=](int x, int y) { return kIndices[y][x] % colours; });
}

// Each colour's channels put into the given fields, alpha from `alpha`.
inline Bytes FieldRows(int bits, Masks m, bool topDown = false, std::uint8_t alpha = 0xFF) {
    const auto place = [](std::uint8_t channel, std::uint32_t mask) -> std::uint32_t {
        if (mask == 0) return 0;
        const int shift = std::countr_zero(mask);
        const std::uint32_t largest = mask >> shift;
        return ((channel * largest + 127) / 255) << shift;
    };
    return StoredRows(5, 3, topDown, bits, [=](int x, int y) {
        const Rgba c = kPalette[kIndices[y][x]];
        return place(c.r, m.red) | place(c.g, m.green) | place(c.b, m.blue) | place(alpha, m.alpha);
    });
}

constexpr Masks k555{0x7C00, 0x03E0, 0x001F, 0};
constexpr Masks k565{0xF800, 0x07E0, 0x001F, 0};
constexpr Masks k4444{0x0F00, 0x00F0, 0x000F, 0xF000};
constexpr Masks k888{0xFF0000, 0x00FF00, 0x0000FF, 0};
constexpr Masks k8888{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr Masks k101010{0x3FF00000, 0x000FFC00, 0x000003FF, 0};
constexpr Masks kBgr888{0x0000FF, 0x00FF00, 0xFF0000, 0};

inline BmpFile Paletted(std::uint32_t headerSize, std::uint16_t bits, int colours = 4) {
    BmpFile f;
    f.headerSize = headerSize;
    f.bits = bits;
    f.palette.assign(kPalette.begin(), kPalette.begin() + colours);
    f.pixels = PaletteRows(bits, false, colours);
    return f;
}

inline BmpFile Fields(std::uint32_t headerSize, std::uint16_t bits, std::uint32_t compression,
               std::optional<Masks> masks, Bytes pixels) {
    BmpFile f;
    f.headerSize = headerSize;
    f.bits = bits;
    f.compression = compression;
    f.masks = masks;
    f.pixels = std::move(pixels);
    return f;
}

inline BmpFile RunLength(std::uint16_t bits, Bytes stream, int width = 5, int height = 3) {
    BmpFile f = Paletted(kInfo, bits);
    f.compression = bits == 8 ? 1 : 2;
    f.width = width;
    f.height = height;
    f.pixels = std::move(stream);
    return f;
}

// kIndices run-length encoded, bottom row first, with runs, copied pixels and line ends.
inline const Bytes kRle8 = {0x00, 0x05, 3, 2, 1, 0, 3, 0x00,  // bottom row copied, padded
                     0x00, 0x00,                       // end of line
                     0x02, 1, 0x02, 0, 0x01, 2,        // 1 1 | 0 0 | 2
                     0x00, 0x00,
                     0x00, 0x05, 0, 1, 2, 3, 0, 0x00,
                     0x00, 0x01};                      // end of picture
inline const Bytes kRle4 = {0x00, 0x05, 0x32, 0x10, 0x30, 0x00,  // 3 2 1 0 3, padded to a word
                     0x00, 0x00,
                     0x02, 0x11, 0x02, 0x00, 0x01, 0x20,  // 1 1 | 0 0 | 2
                     0x00, 0x00,
                     0x02, 0x01, 0x00, 0x03, 0x23, 0x00,  // 0 1 | 2 3 0 copied
                     0x00, 0x01};

}  // namespace qm::testing
