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

// The pixels as the Picture holds them: R, G, B, A.
struct RgbaPixels {
    void Put(std::uint8_t* out, std::uint8_t r, std::uint8_t g, std::uint8_t b,
             std::uint8_t a) const {
        out[0] = r;
        out[1] = g;
        out[2] = b;
        out[3] = a;
    }
};

// The pixels as the logo window draws them: B, G, R and a zero byte, over the background.
struct ScreenPixels {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    void Put(std::uint8_t* out, std::uint8_t r, std::uint8_t g, std::uint8_t b,
             std::uint8_t a) const {
        if (a == 0xFF) {
            out[0] = b;
            out[1] = g;
            out[2] = r;
        } else {
            out[0] = BlendOver(b, blue, a);
            out[1] = BlendOver(g, green, a);
            out[2] = BlendOver(r, red, a);
        }
        out[3] = 0;
    }
};

// One row of samples as pixels of the output's form; false for an index past the
// palette. `palette` holds the colours already in that form, four bytes each.
template <typename Pixels>
bool ExpandRow(const std::uint8_t* row, int width, Form form,
               std::span<const std::uint8_t> palette, int bitsPerPixel, const Pixels& pixels,
               std::uint8_t* out) {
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
            for (int x = 0; x < width; ++x, out += 4) pixels.Put(out, row[x], row[x], row[x], 0xFF);
            return true;
        case Form::GreyAlpha:
            for (int x = 0; x < width; ++x, out += 4)
                pixels.Put(out, row[2 * x], row[2 * x], row[2 * x], row[2 * x + 1]);
            return true;
        case Form::Rgb:
            for (int x = 0; x < width; ++x, out += 4, row += 3)
                pixels.Put(out, row[0], row[1], row[2], 0xFF);
            return true;
        case Form::Rgba:
            for (int x = 0; x < width; ++x, out += 4, row += 4)
                pixels.Put(out, row[0], row[1], row[2], row[3]);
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

namespace {

// Unpacks into `out`, as `pixels` writes them; false for data that is not a whole packed
// picture.
template <typename Pixels>
bool Unpack(std::span<const std::uint8_t> packedForm, const Pixels& pixels, int& pictureWidth,
            int& pictureHeight, std::vector<std::uint8_t>& out) {
    ByteReader reader(packedForm);
    const auto width = reader.Read<std::uint32_t>();
    const auto height = reader.Read<std::uint32_t>();
    const auto formByte = reader.Read<std::uint8_t>();
    constexpr auto kLargest = static_cast<std::uint32_t>(kMaxPictureSide);
    // A picture without pixels is no logo: no packer of ours writes one.
    if (!reader.ok() || width == 0 || height == 0 || width > kLargest || height > kLargest ||
        formByte > packed::kLastForm)
        return false;
    const auto form = static_cast<Form>(formByte);
    std::span<const std::uint8_t> palette;
    if (form == Form::Palette) palette = reader.Take((reader.Read<std::uint8_t>() + std::size_t{1}) * 4);
    const std::span<const std::uint8_t> deflated = reader.Take(reader.remaining());
    if (!reader.ok()) return false;
    // The colours once in the output's form, so that each pixel is a copy.
    Bytes colours(palette.size());
    for (std::size_t i = 0; i + 3 < palette.size(); i += 4)
        pixels.Put(&colours[i], palette[i], palette[i + 1], palette[i + 2], palette[i + 3]);

    pictureWidth = static_cast<int>(width);
    pictureHeight = static_cast<int>(height);
    const int bits = packed::BitsPerPixel(form, static_cast<int>(palette.size() / 4));
    const std::size_t rowBytes = packed::RowBytes(pictureWidth, bits);
    // Two lines, each a filter byte and a row: the one being restored and the one above.
    Bytes lines(2 * (rowBytes + 1), 0);
    std::uint8_t* line = lines.data();
    std::uint8_t* lineAbove = line + rowBytes + 1;  // all zeros above the first row
    const std::size_t pixelRowBytes = std::size_t(pictureWidth) * 4;
    out.clear();
    out.reserve(pixelRowBytes * RowsTheStreamCanHold(deflated.size(), rowBytes + 1, pictureHeight));
    RowInflater inflater(deflated);
    for (int y = 0; y < pictureHeight; ++y) {
        if (!inflater.Next(line, rowBytes + 1)) return false;
        out.resize(out.size() + pixelRowBytes);
        if (!Unfilter(line, lineAbove + 1, rowBytes, packed::FilterDistance(bits)) ||
            !ExpandRow(line + 1, pictureWidth, form, colours, bits, pixels,
                       out.data() + pixelRowBytes * y))
            return false;
        std::swap(line, lineAbove);
    }
    return inflater.EndsHere();
}

}  // namespace

std::optional<Picture> UnpackPicture(std::span<const std::uint8_t> packedForm) {
    Picture picture;
    if (!Unpack(packedForm, RgbaPixels{}, picture.width, picture.height, picture.rgba))
        return std::nullopt;
    return picture;
}

std::optional<ScreenPicture> UnpackPictureOver(std::span<const std::uint8_t> packedForm,
                                               std::uint32_t background) {
    const ScreenPixels pixels{static_cast<std::uint8_t>(background & 0xFF),
                              static_cast<std::uint8_t>(background >> 8 & 0xFF),
                              static_cast<std::uint8_t>(background >> 16 & 0xFF)};
    ScreenPicture picture;
    if (!Unpack(packedForm, pixels, picture.width, picture.height, picture.bgrx))
        return std::nullopt;
    return picture;
}

}  // namespace qm
