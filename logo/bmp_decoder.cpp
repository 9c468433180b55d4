#include "logo/bmp_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <optional>

#include "common/byte_stream.h"

namespace qm {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
// BITMAPINFOHEADER and its later versions 2 to 5; version 2 adds the colour masks to the
// header, version 3 the alpha mask.
constexpr std::array<std::uint32_t, 5> kInfoHeaderSizes = {40, 52, 56, 108, 124};
constexpr std::uint32_t kMasksInHeader = 52;
constexpr std::uint32_t kAlphaMaskInHeader = 56;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
constexpr Rgba kOpaqueBlack{0, 0, 0, 0xFF};

struct Masks {
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct Header {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    Masks masks;
    std::size_t paletteAt = 0;
    std::size_t paletteEntrySize = 4;  // B, G, R and a spare byte; three in the core header
    std::uint32_t paletteEntries = 0;  // as declared; 0 means all that the bits can name
    std::size_t pixelsAt = 0;
};

bool IsContiguous(std::uint32_t mask) {
    if (mask == 0) return false;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Windows takes fields of adjacent bits that do not overlap; an alpha field is optional.
bool MasksAreSound(const Masks& m, int bitsPerPixel) {
    const std::uint64_t all = std::uint64_t{m.red} | m.green | m.blue | m.alpha;
    const bool overlap = (m.red & m.green) | (m.red & m.blue) | (m.green & m.blue) |
                         (m.alpha & (m.red | m.green | m.blue));
    return IsContiguous(m.red) && IsContiguous(m.green) && IsContiguous(m.blue) &&
           (m.alpha == 0 || IsContiguous(m.alpha)) && !overlap &&
           all < (std::uint64_t{1} << bitsPerPixel);
}

bool FormIsKnown(const Header& h) {
    switch (h.compression) {
        case kRgb:
            return h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 ||
                   h.bitsPerPixel == 16 || h.bitsPerPixel == 24 || h.bitsPerPixel == 32;
        // Run-length encoded pictures are stored bottom-up only.
        case kRle8:
            return h.bitsPerPixel == 8 && !h.topDown;
        case kRle4:
            return h.bitsPerPixel == 4 && !h.topDown;
        case kBitFields:
            return (h.bitsPerPixel == 16 || h.bitsPerPixel == 32) &&
                   MasksAreSound(h.masks, h.bitsPerPixel);
    }
    return false;
}

// The fixed fields of one BMP: sizes, form, masks and where the palette and the pixels are.
std::optional<Header> ReadHeader(std::span<const std::uint8_t> file, bool& tooLarge) {
    ByteReader reader(file);
    reader.Take(2 + 4 + 4);  // "BM", the file size and two reserved words: Windows reads neither
    Header h;
    h.pixelsAt = reader.Read<std::uint32_t>();
    const auto headerSize = reader.Read<std::uint32_t>();
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    if (headerSize == kCoreHeaderSize) {
        width = reader.Read<std::uint16_t>();
        height = reader.Read<std::uint16_t>();
        planes = reader.Read<std::uint16_t>();
        h.bitsPerPixel = reader.Read<std::uint16_t>();
        h.paletteEntrySize = 3;
    } else if (std::find(kInfoHeaderSizes.begin(), kInfoHeaderSizes.end(), headerSize) !=
               kInfoHeaderSizes.end()) {
        ByteReader info(reader.Take(headerSize - 4));
        width = info.Read<std::int32_t>();
        height = info.Read<std::int32_t>();
        planes = info.Read<std::uint16_t>();
        h.bitsPerPixel = info.Read<std::uint16_t>();
        h.compression = info.Read<std::uint32_t>();
        info.Take(3 * 4);  // image size and resolution
        h.paletteEntries = info.Read<std::uint32_t>();
        info.Take(4);  // important colours
        // The masks stand in the header from version 2 on, right after a version 1 header.
        ByteReader& masks = headerSize >= kMasksInHeader ? info : reader;
        if (headerSize >= kMasksInHeader || h.compression == kBitFields) {
            h.masks.red = masks.Read<std::uint32_t>();
            h.masks.green = masks.Read<std::uint32_t>();
            h.masks.blue = masks.Read<std::uint32_t>();
        }
        if (headerSize >= kAlphaMaskInHeader) h.masks.alpha = info.Read<std::uint32_t>();
        if (!info.ok()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!reader.ok() || planes != 1) return std::nullopt;
    h.paletteAt = file.size() - reader.remaining();

    h.topDown = height < 0;
    height = std::abs(height);
    if (width < 1 || height < 1) return std::nullopt;
    tooLarge = width > kMaxPictureSide || height > kMaxPictureSide;
    if (tooLarge) return std::nullopt;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    // Masks count only with bit fields; otherwise the depth has fixed ones and no alpha.
    if (h.compression != kBitFields) {
        h.masks = h.bitsPerPixel == 16 ? Masks{0x7C00, 0x03E0, 0x001F, 0}
                                       : Masks{0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    if (!FormIsKnown(h) || h.pixelsAt < h.paletteAt || h.pixelsAt > file.size())
        return std::nullopt;
    return h;
}

// The colours that 1, 4 and 8 bits name, as many as the header declares and the space
// before the pixels holds. Indices past them draw black.
std::optional<std::vector<Rgba>> ReadPalette(std::span<const std::uint8_t> file, const Header& h) {
    const std::uint32_t nameable = 1u << h.bitsPerPixel;
    const std::uint32_t declared =
        h.paletteEntries == 0 ? nameable : std::min(h.paletteEntries, nameable);
    const std::size_t room = (h.pixelsAt - h.paletteAt) / h.paletteEntrySize;
    const std::size_t count = std::min<std::size_t>(declared, room);
    if (count == 0) return std::nullopt;
    std::vector<Rgba> palette(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = &file[h.paletteAt + i * h.paletteEntrySize];
        palette[i] = {entry[2], entry[1], entry[0], 0xFF};
    }
    return palette;
}

// Scales a bit field of any width to 8 bits.
class Field {
public:
    explicit Field(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), largest_(mask >> shift_) {}

    std::uint8_t Of(std::uint32_t value) const {
        if (largest_ == 0) return 0;
        const std::uint64_t bits = (value & mask_) >> shift_;
        return static_cast<std::uint8_t>((bits * 255 + largest_ / 2) / largest_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint64_t largest_;
};

// The picture being filled, rows counted from the bottom as the file stores them.
class Canvas {
public:
    explicit Canvas(const Header& h) : h_(h), rgba_(std::size_t(h.width) * h.height * 4) {}

    // Writes outside the picture, which only run-length data can ask for, are dropped.
    void Put(int x, int rowFromBottom, Rgba c) {
        if (x < 0 || x >= h_.width || rowFromBottom < 0 || rowFromBottom >= h_.height) return;
        const int y = h_.topDown ? rowFromBottom : h_.height - 1 - rowFromBottom;
        std::uint8_t* pixel = &rgba_[(std::size_t(y) * h_.width + x) * 4];
        pixel[0] = c.r;
        pixel[1] = c.g;
        pixel[2] = c.b;
        pixel[3] = c.a;
    }

    Picture Take() && { return Picture{h_.width, h_.height, std::move(rgba_)}; }
    std::vector<std::uint8_t>& rgba() { return rgba_; }

private:
    const Header& h_;
    std::vector<std::uint8_t> rgba_;
};

std::uint32_t BitsAt(std::span<const std::uint8_t> row, int x, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8: {
            const int bit = x * bitsPerPixel;
            const int shift = 8 - bitsPerPixel - bit % 8;
            return (row[bit / 8] >> shift) & ((1u << bitsPerPixel) - 1);
        }
        case 16:
            return row[2 * x] | row[2 * x + 1] << 8;
        case 24:
            return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
        default:
            return row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 |
                   std::uint32_t{row[4 * x + 3]} << 24;
    }
}

// A picture whose alpha field is zero everywhere is opaque: writers leave the field unused.
void OpaqueWhenAlphaIsUnused(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 0) return;
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0xFF;
}

std::optional<Picture> DecodeUncompressed(std::span<const std::uint8_t> file, const Header& h,
                                          const std::vector<Rgba>& palette) {
    const std::size_t stride = (std::size_t(h.width) * h.bitsPerPixel + 31) / 32 * 4;
    if (stride * h.height > file.size() - h.pixelsAt) return std::nullopt;
    const Field red(h.masks.red), green(h.masks.green), blue(h.masks.blue), alpha(h.masks.alpha);
    Canvas canvas(h);
    for (int row = 0; row < h.height; ++row) {
        const std::span<const std::uint8_t> bytes = file.subspan(h.pixelsAt + row * stride, stride);
        for (int x = 0; x < h.width; ++x) {
            const std::uint32_t bits = BitsAt(bytes, x, h.bitsPerPixel);
            if (h.bitsPerPixel <= 8)
                canvas.Put(x, row, bits < palette.size() ? palette[bits] : kOpaqueBlack);
            else
                canvas.Put(x, row, {red.Of(bits), green.Of(bits), blue.Of(bits),
                                    h.masks.alpha ? alpha.Of(bits) : std::uint8_t{0xFF}});
        }
    }
    if (h.masks.alpha) OpaqueWhenAlphaIsUnused(canvas.rgba());
    return std::move(canvas).Take();
}

// RLE8 and RLE4: a count and a colour byte draw a run; a zero count introduces an escape:
// 0 ends the line, 1 ends the picture, 2 moves by the next two bytes, and 3 or more
// copies that many pixels that follow, padded to a whole 16-bit word. Data that ends
// before the end-of-picture escape is damaged.
std::optional<Picture> DecodeRunLength(std::span<const std::uint8_t> file, const Header& h,
                                       const std::vector<Rgba>& palette) {
    const bool fourBits = h.compression == kRle4;
    const auto colour = [&](std::uint32_t index) {
        return index < palette.size() ? palette[index] : kOpaqueBlack;
    };
    // In RLE4 a byte holds two pixels, the high nibble first.
    const auto nibbleOrByte = [&](std::uint8_t byte, int i) -> std::uint32_t {
        if (!fourBits) return byte;
        return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    };
    ByteReader reader(file.subspan(h.pixelsAt));
    Canvas canvas(h);
    int x = 0;
    int row = 0;
    while (true) {
        const std::uint8_t count = reader.Read<std::uint8_t>();
        const std::uint8_t second = reader.Read<std::uint8_t>();
        if (!reader.ok()) return std::nullopt;
        if (count > 0) {
            for (int i = 0; i < count; ++i) canvas.Put(x + i, row, colour(nibbleOrByte(second, i)));
            x = std::min(x + count, h.width);
        } else if (second == 0) {
            x = 0;
            row = std::min(row + 1, h.height);
        } else if (second == 1) {
            return std::move(canvas).Take();
        } else if (second == 2) {
            const std::uint8_t right = reader.Read<std::uint8_t>();
            const std::uint8_t up = reader.Read<std::uint8_t>();
            x = std::min(x + right, h.width);
            row = std::min(row + up, h.height);
        } else {
            const std::size_t bytes = fourBits ? (second + 1) / 2 : second;
            const std::span<const std::uint8_t> run = reader.Take((bytes + 1) / 2 * 2);
            if (!reader.ok()) return std::nullopt;
            for (int i = 0; i < second; ++i)
                canvas.Put(x + i, row, colour(nibbleOrByte(run[fourBits ? i / 2 : i], i)));
            x = std::min(x + second, h.width);
        }
    }
}

}  // namespace

bool LooksLikeBmp(std::span<const std::uint8_t> file) {
    return file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
}

bool DecodeBmp(std::span<const std::uint8_t> file, Picture& picture, PictureFault* fault) {
    if (fault) *fault = PictureFault::Damaged;
    if (!LooksLikeBmp(file)) return false;
    bool tooLarge = false;
    const std::optional<Header> header = ReadHeader(file, tooLarge);
    if (fault && tooLarge) *fault = PictureFault::TooLarge;
    if (!header) return false;
    std::vector<Rgba> palette;
    if (header->bitsPerPixel <= 8) {
        std::optional<std::vector<Rgba>> read = ReadPalette(file, *header);
        if (!read) return false;
        palette = std::move(*read);
    }
    std::optional<Picture> decoded = header->compression == kRle8 || header->compression == kRle4
                                         ? DecodeRunLength(file, *header, palette)
                                         : DecodeUncompressed(file, *header, palette);
    if (!decoded) return false;
    picture = std::move(*decoded);
    if (fault) *fault = PictureFault::None;
    return true;
}

}  // namespace qm
