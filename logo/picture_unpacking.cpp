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

// Whether a stream of `streamBytes` can inflate to `rows` lines at all: the picture's
// memory is taken only for rows that the streams can give.
bool StreamCanHold(std::size_t streamBytes, std::size_t lineBytes, int rows) {
    return streamBytes * kMostInflatedPerByte / lineBytes + 1 >= std::uint64_t(rows);
}

// The packed form's parts once read, and the work of one strip: its rows inflated,
// unfiltered and expanded into the output at their place.
template <typename Pixels>
struct Unpacking {
    const Pixels* pixels = nullptr;
    int width = 0;
    int height = 0;
    Form form = Form::Rgba;
    Bytes colours;  // the palette in the output's form
    int bits = 0;
    std::size_t rowBytes = 0;
    std::vector<std::span<const std::uint8_t>> strips;
    std::vector<std::uint8_t> stripUnpacked;  // one for each strip, 1 once it is whole
    std::uint8_t* out = nullptr;

    int FirstRow(std::size_t strip) const {
        return static_cast<int>(std::uint64_t(height) * strip / strips.size());
    }

    bool UnpackStrip(std::size_t strip) const {
        // Two lines, each a filter byte and a row: the one being restored and the one
        // above, all zeros above a strip's first row.
        Bytes lines(2 * (rowBytes + 1), 0);
        std::uint8_t* line = lines.data();
        std::uint8_t* lineAbove = line + rowBytes + 1;
        const std::size_t pixelRowBytes = std::size_t(width) * 4;
        RowInflater inflater(strips[strip]);
        for (int y = FirstRow(strip); y < FirstRow(strip + 1); ++y) {
            if (!inflater.Next(line, rowBytes + 1) ||
                !Unfilter(line, lineAbove + 1, rowBytes, packed::FilterDistance(bits)) ||
                !ExpandRow(line + 1, width, form, colours, bits, *pixels, out + pixelRowBytes * y))
                return false;
            std::swap(line, lineAbove);
        }
        return inflater.EndsHere();
    }

    static void Job(void* self, int strip) {
        auto& unpacking = *static_cast<Unpacking*>(self);
        unpacking.stripUnpacked[strip] = unpacking.UnpackStrip(strip);
    }
};

}  // namespace

void RunInTurn(int count, void (*job)(void* context, int index), void* context) {
    for (int i = 0; i < count; ++i) job(context, i);
}

namespace {

// Unpacks into `out`, as `pixels` writes them; false for data that is not a whole packed
// picture of the layout.
template <typename Pixels>
bool Unpack(std::span<const std::uint8_t> packedForm, PackedLayout layout, const Pixels& pixels,
            RunJobs run, int& pictureWidth, int& pictureHeight, std::vector<std::uint8_t>& out) {
    ByteReader reader(packedForm);
    const auto width = reader.Read<std::uint32_t>();
    const auto height = reader.Read<std::uint32_t>();
    const auto formByte = reader.Read<std::uint8_t>();
    constexpr auto kLargest = static_cast<std::uint32_t>(kMaxPictureSide);
    // A picture without pixels is no logo: no packer of ours writes one.
    if (!reader.ok() || width == 0 || height == 0 || width > kLargest || height > kLargest ||
        formByte > packed::kLastForm)
        return false;
    Unpacking<Pixels> unpacking;
    unpacking.pixels = &pixels;
    unpacking.width = static_cast<int>(width);
    unpacking.height = static_cast<int>(height);
    unpacking.form = static_cast<Form>(formByte);
    std::span<const std::uint8_t> palette;
    if (unpacking.form == Form::Palette)
        palette = reader.Take((reader.Read<std::uint8_t>() + std::size_t{1}) * 4);
    if (layout == PackedLayout::OneStream) {
        unpacking.strips.push_back(reader.Take(reader.remaining()));
    } else {
        const std::size_t count = reader.Read<std::uint8_t>();
        // Every strip holds a row at least.
        if (count == 0 || count > packed::kMostStrips || count > height) return false;
        std::vector<std::uint32_t> lengths;
        for (std::size_t i = 0; i < count; ++i) lengths.push_back(reader.Read<std::uint32_t>());
        for (const std::uint32_t length : lengths) unpacking.strips.push_back(reader.Take(length));
        if (reader.remaining() != 0) return false;
    }
    if (!reader.ok()) return false;
    // The colours once in the output's form, so that each pixel is a copy.
    unpacking.colours.resize(palette.size());
    for (std::size_t i = 0; i + 3 < palette.size(); i += 4)
        pixels.Put(&unpacking.colours[i], palette[i], palette[i + 1], palette[i + 2], palette[i + 3]);
    unpacking.bits = packed::BitsPerPixel(unpacking.form, static_cast<int>(palette.size() / 4));
    unpacking.rowBytes = packed::RowBytes(unpacking.width, unpacking.bits);
    for (std::size_t strip = 0; strip < unpacking.strips.size(); ++strip)
        if (!StreamCanHold(unpacking.strips[strip].size(), unpacking.rowBytes + 1,
                           unpacking.FirstRow(strip + 1) - unpacking.FirstRow(strip)))
            return false;

    out.assign(std::size_t(unpacking.width) * unpacking.height * 4, 0);
    unpacking.out = out.data();
    unpacking.stripUnpacked.assign(unpacking.strips.size(), 0);
    run(static_cast<int>(unpacking.strips.size()), &Unpacking<Pixels>::Job, &unpacking);
    pictureWidth = unpacking.width;
    pictureHeight = unpacking.height;
    return std::all_of(unpacking.stripUnpacked.begin(), unpacking.stripUnpacked.end(),
                       [](std::uint8_t whole) { return whole != 0; });
}

}  // namespace

std::optional<Picture> UnpackPicture(std::span<const std::uint8_t> packedForm, PackedLayout layout) {
    Picture picture;
    if (!Unpack(packedForm, layout, RgbaPixels{}, &RunInTurn, picture.width, picture.height,
                picture.rgba))
        return std::nullopt;
    return picture;
}

std::optional<ScreenPicture> UnpackPictureOver(std::span<const std::uint8_t> packedForm,
                                               std::uint32_t background, PackedLayout layout,
                                               RunJobs run) {
    const ScreenPixels pixels{static_cast<std::uint8_t>(background & 0xFF),
                              static_cast<std::uint8_t>(background >> 8 & 0xFF),
                              static_cast<std::uint8_t>(background >> 16 & 0xFF)};
    ScreenPicture picture;
    if (!Unpack(packedForm, layout, pixels, run, picture.width, picture.height, picture.bgrx))
        return std::nullopt;
    return picture;
}

}  // namespace qm
