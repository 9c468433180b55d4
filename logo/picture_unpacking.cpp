#include "logo/picture_packing.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "installer/byte_stream.h"
#include "logo/packed_rows.h"

namespace qm {
namespace {

using packed::Filter;
using packed::Form;

// Undoes the row filters in place; false for a filter byte that names none.
bool Unfilter(Bytes& rows, int height, std::size_t rowBytes, std::size_t distance) {
    const Bytes zeros(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* line = &rows[(rowBytes + 1) * y];
        if (line[0] >= packed::kFilterCount) return false;
        std::uint8_t* row = line + 1;
        const std::uint8_t* above = y > 0 ? row - (rowBytes + 1) : zeros.data();
        packed::ForEachPrediction(static_cast<Filter>(line[0]), row, above, rowBytes, distance,
                                  [&](std::size_t i, std::uint8_t prediction) {
                                      row[i] = static_cast<std::uint8_t>(row[i] + prediction);
                                  });
    }
    return true;
}

// One row of samples as RGBA pixels; false for an index past the palette.
bool ExpandRow(const std::uint8_t* row, int width, Form form,
               std::span<const std::uint8_t> palette, int bitsPerPixel, std::uint8_t* out) {
    switch (form) {
        case Form::Palette:
            for (int x = 0; x < width; ++x, out += 4) {
                const int bit = x * bitsPerPixel;
                const std::size_t index =
                    (row[bit / 8] >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1);
                if (index * 4 >= palette.size()) return false;
                std::copy_n(&palette[index * 4], 4, out);
            }
            return true;
        case Form::Grey:
            for (int x = 0; x < width; ++x, out += 4) {
                out[0] = out[1] = out[2] = row[x];
                out[3] = 0xFF;
            }
            return true;
        case Form::GreyAlpha:
            for (int x = 0; x < width; ++x, out += 4) {
                out[0] = out[1] = out[2] = row[2 * x];
                out[3] = row[2 * x + 1];
            }
            return true;
        case Form::Rgb:
            for (int x = 0; x < width; ++x, out += 4) {
                out[0] = row[3 * x];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x + 2];
                out[3] = 0xFF;
            }
            return true;
        case Form::Rgba:
            std::copy_n(row, std::size_t(width) * 4, out);
            return true;
    }
    return false;
}

// The unfiltered rows as RGBA; false for an index past the palette.
bool Expand(const Bytes& rows, Form form, std::span<const std::uint8_t> palette, int bitsPerPixel,
            Picture& picture) {
    const std::size_t rowBytes = packed::RowBytes(picture.width, bitsPerPixel);
    picture.rgba.resize(std::size_t(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
        if (!ExpandRow(&rows[(rowBytes + 1) * y + 1], picture.width, form, palette, bitsPerPixel,
                       &picture.rgba[std::size_t(picture.width) * 4 * y]))
            return false;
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
    if (form == Form::Palette) palette = reader.Take((reader.Read<std::uint8_t>() + std::size_t{1}) * 4);
    const std::span<const std::uint8_t> deflated = reader.Take(reader.remaining());
    if (!reader.ok()) return std::nullopt;

    Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
    const int bits = packed::BitsPerPixel(form, static_cast<int>(palette.size() / 4));
    const std::size_t rowBytes = packed::RowBytes(picture.width, bits);
    const std::size_t expected = (rowBytes + 1) * height;  // at most 4096 * 16385 bytes
    if (expected == 0) {
        if (!deflated.empty()) return std::nullopt;
        return picture;
    }
    if (deflated.size() > ULONG_MAX) return std::nullopt;
    // zlib's inflater, for the Launcher's start: it fills a photo's rows several times as
    // fast as a plain one. The stream must fill the rows exactly and end with the data.
    Bytes rows(expected);
    uLongf filled = static_cast<uLongf>(expected);
    uLong read = static_cast<uLong>(deflated.size());
    if (uncompress2(rows.data(), &filled, deflated.data(), &read) != Z_OK || filled != expected ||
        read != deflated.size() ||
        !Unfilter(rows, picture.height, rowBytes, packed::FilterDistance(bits)) ||
        !Expand(rows, form, palette, bits, picture))
        return std::nullopt;
    return picture;
}

}  // namespace qm
