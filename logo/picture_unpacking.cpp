#include "logo/picture_packing.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "common/byte_stream.h"
#include "logo/packed_rows.h"

namespace qm {
namespace {

using packed::Filter;
using packed::Form;

// The packed rows, inflated one at a time into a row of their own: no buffer the size of
// the picture is filled first. Under Wine fresh megabytes cost nearly as much to touch as
// to inflate, and the Launcher unpacks a photo before its logo shows.
class RowInflater {
public:
    explicit RowInflater(std::span<const std::uint8_t> deflated) {
        stream_.next_in = const_cast<Bytef*>(deflated.data());
        stream_.avail_in = static_cast<uInt>(deflated.size());
        ready_ = deflated.size() <= UINT_MAX && inflateInit(&stream_) == Z_OK;
    }
    ~RowInflater() {
        if (ready_) inflateEnd(&stream_);
    }
    RowInflater(const RowInflater&) = delete;
    RowInflater& operator=(const RowInflater&) = delete;

    // Fills the whole row; false when the stream ends before it or is damaged.
    bool Next(std::uint8_t* row, std::size_t size) {
        if (!ready_) return false;
        stream_.next_out = row;
        stream_.avail_out = static_cast<uInt>(size);
        while (stream_.avail_out > 0) {
            const int result = inflate(&stream_, Z_NO_FLUSH);
            // The stream may end with the last byte of the last row.
            if (result == Z_STREAM_END) return stream_.avail_out == 0;
            if (result != Z_OK) return false;
        }
        return true;
    }

    // True when the stream ends here, with its check, and nothing follows it.
    bool EndsHere() {
        if (!ready_) return false;
        std::uint8_t spare = 0;
        stream_.next_out = &spare;
        stream_.avail_out = 1;
        return inflate(&stream_, Z_FINISH) == Z_STREAM_END && stream_.avail_out == 1 &&
               stream_.avail_in == 0;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

// Undoes a row's filter in place; false for a filter byte that names none.
bool Unfilter(std::uint8_t* line, const std::uint8_t* above, std::size_t rowBytes,
              std::size_t distance) {
    if (line[0] >= packed::kFilterCount) return false;
    std::uint8_t* row = line + 1;
    packed::ForEachPrediction(static_cast<Filter>(line[0]), row, above, rowBytes, distance,
                              [&](std::size_t i, std::uint8_t prediction) {
                                  row[i] = static_cast<std::uint8_t>(row[i] + prediction);
                              });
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

// Deflate codes at most 258 bytes in two bits (a length and a distance of one bit each),
// so a stream gives at most 1032 bytes for each of its own.
constexpr std::uint64_t kMostInflatedPerByte = 1032;

// The rows a stream of `streamBytes` can inflate to at most: the picture's memory is
// reserved for those, and grows past them only as further rows arrive.
int RowsTheStreamCanHold(std::size_t streamBytes, std::size_t lineBytes, int height) {
    const std::uint64_t rows = streamBytes * kMostInflatedPerByte / lineBytes + 1;
    return static_cast<int>(std::min<std::uint64_t>(rows, height));
}

}  // namespace

std::optional<Picture> UnpackPicture(std::span<const std::uint8_t> packedForm) {
    ByteReader reader(packedForm);
    const auto width = reader.Read<std::uint32_t>();
    const auto height = reader.Read<std::uint32_t>();
    const auto formByte = reader.Read<std::uint8_t>();
    constexpr auto kLargest = static_cast<std::uint32_t>(kMaxPictureSide);
    // A picture without pixels is no logo: no packer of ours writes one.
    if (!reader.ok() || width == 0 || height == 0 || width > kLargest || height > kLargest ||
        formByte > packed::kLastForm)
        return std::nullopt;
    const auto form = static_cast<Form>(formByte);
    std::span<const std::uint8_t> palette;
    if (form == Form::Palette) palette = reader.Take((reader.Read<std::uint8_t>() + std::size_t{1}) * 4);
    const std::span<const std::uint8_t> deflated = reader.Take(reader.remaining());
    if (!reader.ok()) return std::nullopt;

    Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
    const int bits = packed::BitsPerPixel(form, static_cast<int>(palette.size() / 4));
    const std::size_t rowBytes = packed::RowBytes(picture.width, bits);
    // Two lines, each a filter byte and a row: the one being restored and the one above.
    Bytes lines(2 * (rowBytes + 1), 0);
    std::uint8_t* line = lines.data();
    std::uint8_t* lineAbove = line + rowBytes + 1;  // all zeros above the first row
    const std::size_t pixelRowBytes = std::size_t(picture.width) * 4;
    picture.rgba.reserve(pixelRowBytes * RowsTheStreamCanHold(deflated.size(), rowBytes + 1,
                                                              picture.height));
    RowInflater inflater(deflated);
    for (int y = 0; y < picture.height; ++y) {
        if (!inflater.Next(line, rowBytes + 1)) return std::nullopt;
        picture.rgba.resize(picture.rgba.size() + pixelRowBytes);
        if (!Unfilter(line, lineAbove + 1, rowBytes, packed::FilterDistance(bits)) ||
            !ExpandRow(line + 1, picture.width, form, palette, bits,
                       picture.rgba.data() + pixelRowBytes * y))
            return std::nullopt;
        std::swap(line, lineAbove);
    }
    if (!inflater.EndsHere()) return std::nullopt;
    return picture;
}

}  // namespace qm
