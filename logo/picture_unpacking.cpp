/*
 * Turns the stored form back into RGBA pixels and gives nothing for data it refuses. UnpackPicture
 * reads the header, inflates the rest into one buffer of rows, has Unfilter restore the samples
 * within that buffer and then has Expand write the pixels. The order matters: Expand skips the
 * filter bytes and would take residues for samples. Row size, bit width and prediction come from
 * the helpers that the packer also uses, so both sides must change together.
 */
#include "logo/picture_packing.h"

#include <algorithm>
#include <climits>

#include "common/byte_stream.h"
#include "logo/packed_rows.h"

// stb_image's inflater alone: the Launcher unpacks its logo with these few kilobytes
// (nothing else of stb_image is called here, so nothing else is compiled in), while the
// wizard packs with zlib's stronger deflate.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace qm {
namespace {

using packed::Filter;
using packed::Form;

// Undoes the row filters in place; false for a filter byte that names none.
bool Unfilter(Bytes& rows, int height, std::size_t rowBytes, std::size_t distance) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* line = &rows[(rowBytes + 1) * y];
        if (line[0] >= packed::kFilterCount) return false;
        const auto filter = static_cast<Filter>(line[0]);
        std::uint8_t* row = line + 1;
        const std::uint8_t* above = y > 0 ? row - (rowBytes + 1) : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const std::uint8_t left = i >= distance ? row[i - distance] : 0;
            const std::uint8_t up = above ? above[i] : 0;
            const std::uint8_t upLeft = above && i >= distance ? above[i - distance] : 0;
            // The row above and the bytes to the left are already restored, so the prediction
            // equals the packer's. The sum wraps at 256: sample 5 predicted as 250 was stored as
            // 11, and 11 + 250 = 261 gives 5 again.
            row[i] = static_cast<std::uint8_t>(row[i] + packed::Predict(filter, left, up, upLeft));
        }
    }
    return true;
}

// The unfiltered rows as RGBA; false for an index past the palette.
bool Expand(const Bytes& rows, Form form, std::span<const std::uint8_t> palette, int bitsPerPixel,
            Picture& picture) {
    const std::size_t rowBytes = packed::RowBytes(picture.width, bitsPerPixel);
    picture.rgba.resize(std::size_t(picture.width) * picture.height * 4);
    std::uint8_t* out = picture.rgba.data();
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = &rows[(rowBytes + 1) * y + 1];
        for (int x = 0; x < picture.width; ++x, out += 4) {
            switch (form) {
                case Form::Palette: {
                    // Indexes fill a byte from its high bits down: with 2 bits an index, x = 5
                    // starts at bit 10, so byte 1 is shifted right by 4 and masked with 3.
                    const int bit = x * bitsPerPixel;
                    const std::size_t index =
                        (row[bit / 8] >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1);
                    // An index can exceed the palette: with three colours at 2 bits each, index 3
                    // gives 12, which is not below the 12 palette bytes.
                    if (index * 4 >= palette.size()) return false;
                    std::copy_n(&palette[index * 4], 4, out);
                    break;
                }
                case Form::Grey:
                    out[0] = out[1] = out[2] = row[x];
                    out[3] = 0xFF;
                    break;
                case Form::GreyAlpha:
                    out[0] = out[1] = out[2] = row[2 * x];
                    out[3] = row[2 * x + 1];
                    break;
                case Form::Rgb:
                    std::copy_n(row + 3 * x, 3, out);
                    out[3] = 0xFF;
                    break;
                case Form::Rgba:
                    std::copy_n(row + 4 * x, 4, out);
                    break;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<Picture> UnpackPicture(std::span<const std::uint8_t> packedForm) {
    ByteReader reader(packedForm);
    const auto width = reader.Read<std::uint32_t>();
    const auto height = reader.Read<std::uint32_t>();
    const auto formByte = reader.Read<std::uint8_t>();
    constexpr auto kLargest = static_cast<std::uint32_t>(kMaxPictureSide);
    if (!reader.ok() || width > kLargest || height > kLargest || formByte > packed::kLastForm)
        return std::nullopt;
    const auto form = static_cast<Form>(formByte);
    std::span<const std::uint8_t> palette;
    // The stored byte is the count less one: 0 means one colour in 4 bytes, 255 means 256 colours
    // in 1024 bytes.
    if (form == Form::Palette) palette = reader.Take((reader.Read<std::uint8_t>() + std::size_t{1}) * 4);
    const std::span<const std::uint8_t> deflated = reader.Take(reader.remaining());
    if (!reader.ok()) return std::nullopt;

    Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
    const int bits = packed::BitsPerPixel(form, static_cast<int>(palette.size() / 4));
    const std::size_t rowBytes = packed::RowBytes(picture.width, bits);
    const std::size_t expected = (rowBytes + 1) * height;  // at most 4096 * 16385 bytes
    // Only height 0 gives zero, as even an empty row has its filter byte; the packer then writes
    // no stream.
    if (expected == 0) {
        if (!deflated.empty()) return std::nullopt;
        return picture;
    }
    if (deflated.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    Bytes rows(expected);
    const int inflated = stbi_zlib_decode_buffer(
        reinterpret_cast<char*>(rows.data()), static_cast<int>(expected),
        reinterpret_cast<const char*>(deflated.data()), static_cast<int>(deflated.size()));
    // The exact length is checked first, because the later steps read the whole buffer; pixel
    // memory is taken only in Expand.
    if (inflated != static_cast<int>(expected) ||
        !Unfilter(rows, picture.height, rowBytes, packed::FilterDistance(bits)) ||
        !Expand(rows, form, palette, bits, picture))
        return std::nullopt;
    return picture;
}

}  // namespace qm
