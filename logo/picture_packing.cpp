#include "logo/picture_packing.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "common/byte_stream.h"
#include "logo/packed_rows.h"

namespace qm {
namespace {

using packed::Filter;
using packed::Form;

using Colour = std::uint32_t;  // R G B A, R in the lowest byte

Colour ColourAt(const Picture& picture, std::size_t pixel) {
    const std::uint8_t* p = &picture.rgba[pixel * 4];
    return p[0] | p[1] << 8 | p[2] << 16 | Colour{p[3]} << 24;
}

// What the pixels need: a palette when they have few colours, grey when every pixel is
// grey, alpha when one is not opaque.
struct Survey {
    std::vector<Colour> palette;  // empty when there are more colours than a palette holds
    std::unordered_map<Colour, std::uint8_t> indexOf;
    bool grey = true;
    bool opaque = true;

    explicit Survey(const Picture& picture) {
        const std::size_t pixels = picture.rgba.size() / 4;
        bool fitsPalette = true;
        for (std::size_t i = 0; i < pixels; ++i) {
            const Colour c = ColourAt(picture, i);
            const std::uint8_t r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
            grey = grey && r == g && g == b;
            opaque = opaque && (c >> 24) == 0xFF;
            if (fitsPalette && !indexOf.contains(c)) {
                fitsPalette = palette.size() < packed::kMostColours;
                indexOf.emplace(c, static_cast<std::uint8_t>(palette.size()));
                palette.push_back(c);
            }
        }
        if (!fitsPalette) {
            palette.clear();
            indexOf.clear();
        }
    }

    Form DirectForm() const {
        if (grey) return opaque ? Form::Grey : Form::GreyAlpha;
        return opaque ? Form::Rgb : Form::Rgba;
    }
};

// The picture's rows in one form, without their filter bytes.
Bytes Samples(const Picture& picture, Form form, const Survey& survey, int bitsPerPixel) {
    const std::size_t rowBytes = packed::RowBytes(picture.width, bitsPerPixel);
    Bytes out(rowBytes * picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = &out[rowBytes * y];
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t pixel = std::size_t(y) * picture.width + x;
            const std::uint8_t* rgba = &picture.rgba[pixel * 4];
            switch (form) {
                case Form::Palette: {
                    const int bit = x * bitsPerPixel;
                    row[bit / 8] |= static_cast<std::uint8_t>(
                        survey.indexOf.at(ColourAt(picture, pixel)) << (8 - bitsPerPixel - bit % 8));
                    break;
                }
                case Form::Grey:
                    row[x] = rgba[0];
                    break;
                case Form::GreyAlpha:
                    row[2 * x] = rgba[0];
                    row[2 * x + 1] = rgba[3];
                    break;
                case Form::Rgb:
                    std::copy(rgba, rgba + 3, row + 3 * x);
                    break;
                case Form::Rgba:
                    std::copy(rgba, rgba + 4, row + 4 * x);
                    break;
            }
        }
    }
    return out;
}

// One row filtered: its filter byte, then each byte less its prediction.
void FilterRow(std::uint8_t* out, const std::uint8_t* row, const std::uint8_t* above,
               std::size_t rowBytes, std::size_t distance, Filter filter) {
    out[0] = static_cast<std::uint8_t>(filter);
    packed::ForEachPrediction(filter, row, above, rowBytes, distance,
                              [&](std::size_t i, std::uint8_t prediction) {
                                  out[1 + i] = static_cast<std::uint8_t>(row[i] - prediction);
                              });
}

// How large a row's residues are under a filter: their magnitudes as signed bytes, summed.
std::uint64_t ResidueSum(const std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes,
                         std::size_t distance, Filter filter) {
    std::uint64_t sum = 0;
    packed::ForEachPrediction(filter, row, above, rowBytes, distance,
                              [&](std::size_t i, std::uint8_t prediction) {
                                  sum += static_cast<std::uint64_t>(std::abs(
                                      static_cast<std::int8_t>(row[i] - prediction)));
                              });
    return sum;
}

// The filter of a row that leaves the smallest residues, as PNG encoders choose it.
Filter LeastResidue(const std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes,
                    std::size_t distance) {
    Filter best = Filter::None;
    std::uint64_t least = UINT64_MAX;
    for (std::uint8_t f = 0; f < packed::kFilterCount; ++f) {
        const std::uint64_t sum = ResidueSum(row, above, rowBytes, distance, static_cast<Filter>(f));
        if (sum < least) {
            least = sum;
            best = static_cast<Filter>(f);
        }
    }
    return best;
}

// The rows from `first` to before `end`, each with its filter byte, the first with zeros
// above: palette indices unfiltered, since neighbouring indices predict nothing of each
// other; samples each by its row's least-residue filter.
Bytes FilteredRows(const Bytes& samples, int first, int end, std::size_t rowBytes,
                   std::size_t distance, Form form) {
    Bytes out((rowBytes + 1) * (end - first));
    const Bytes zeros(rowBytes, 0);
    for (int y = first; y < end; ++y) {
        const std::uint8_t* row = samples.data() + rowBytes * y;
        const std::uint8_t* above = y > first ? row - rowBytes : zeros.data();
        const Filter filter =
            form == Form::Palette ? Filter::None : LeastResidue(row, above, rowBytes, distance);
        FilterRow(&out[(rowBytes + 1) * (y - first)], row, above, rowBytes, distance, filter);
    }
    return out;
}

// A picture whose rows take a megabyte or more is split for the Launcher's threads; each
// strip starts its stream afresh, yet a full-HD photo's block stays within the PNG that
// ImageMagick writes of it. A smaller picture unpacks in a few milliseconds anyway.
int StripCount(int height, std::size_t rowBytes) {
    constexpr std::size_t kRowsWorthSplitting = std::size_t{1} << 20;
    return height >= packed::kLargePictureStrips && (rowBytes + 1) * height >= kRowsWorthSplitting
               ? packed::kLargePictureStrips
               : 1;
}

// A zlib stream at zlib's best effort, as the unpacking's inflater reads it.
Bytes Deflate(const Bytes& data, int strategy) {
    z_stream stream{};
    constexpr int kWindowBits = 15;
    constexpr int kMostMemory = 9;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kWindowBits, kMostMemory,
                     strategy) != Z_OK)
        return {};
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return finished ? out : Bytes{};
}

Bytes Header(const Picture& picture, Form form, const Survey& survey) {
    Bytes out;
    AppendLittleEndian(out, static_cast<std::uint32_t>(picture.width));
    AppendLittleEndian(out, static_cast<std::uint32_t>(picture.height));
    out.push_back(static_cast<std::uint8_t>(form));
    if (form == Form::Palette) {
        out.push_back(static_cast<std::uint8_t>(survey.palette.size() - 1));
        for (Colour c : survey.palette) AppendLittleEndian(out, c);
    }
    return out;
}

// The picture packed in one form.
Bytes PackedIn(const Picture& picture, Form form, const Survey& survey) {
    const int bits = packed::BitsPerPixel(form, static_cast<int>(survey.palette.size()));
    const std::size_t rowBytes = packed::RowBytes(picture.width, bits);
    Bytes packedForm = Header(picture, form, survey);
    if (picture.height == 0) return packedForm;
    // As PNG encoders do: filtered rows leave small residues, for which matches matter
    // less than the coding of the bytes.
    const int strategy = form == Form::Palette ? Z_DEFAULT_STRATEGY : Z_FILTERED;
    const Bytes samples = Samples(picture, form, survey, bits);
    const int count = StripCount(picture.height, rowBytes);
    std::vector<Bytes> strips;
    for (int i = 0; i < count; ++i)
        strips.push_back(Deflate(FilteredRows(samples, int(std::int64_t(picture.height) * i / count),
                                              int(std::int64_t(picture.height) * (i + 1) / count),
                                              rowBytes, packed::FilterDistance(bits), form),
                                 strategy));
    packedForm.push_back(static_cast<std::uint8_t>(count));
    for (const Bytes& strip : strips) AppendLittleEndian(packedForm, static_cast<std::uint32_t>(strip.size()));
    for (const Bytes& strip : strips) AppendBytes(packedForm, strip);
    return packedForm;
}

}  // namespace

Bytes PackPicture(const Picture& picture) {
    const Survey survey(picture);
    Bytes best = PackedIn(picture, survey.DirectForm(), survey);
    if (!survey.palette.empty()) {
        Bytes paletted = PackedIn(picture, Form::Palette, survey);
        if (paletted.size() < best.size()) best = std::move(paletted);
    }
    return best;
}

}  // namespace qm
