#include "logo/picture_packing.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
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

// One row filtered, after its filter byte.
void AppendFiltered(Bytes& out, const std::uint8_t* row, const std::uint8_t* above,
                    std::size_t rowBytes, std::size_t distance, Filter filter) {
    out.push_back(static_cast<std::uint8_t>(filter));
    for (std::size_t i = 0; i < rowBytes; ++i) {
        const std::uint8_t left = i >= distance ? row[i - distance] : 0;
        const std::uint8_t up = above ? above[i] : 0;
        const std::uint8_t upLeft = above && i >= distance ? above[i - distance] : 0;
        out.push_back(static_cast<std::uint8_t>(row[i] - packed::Predict(filter, left, up, upLeft)));
    }
}

// The filter of each row that leaves the smallest residues, as PNG encoders choose it.
Filter LeastResidue(const std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes,
                    std::size_t distance) {
    Filter best = Filter::None;
    std::uint64_t bestSum = UINT64_MAX;
    Bytes trial;
    for (std::uint8_t f = 0; f < packed::kFilterCount; ++f) {
        trial.clear();
        AppendFiltered(trial, row, above, rowBytes, distance, static_cast<Filter>(f));
        std::uint64_t sum = 0;
        for (std::size_t i = 1; i < trial.size(); ++i)
            sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(trial[i])));
        if (sum < bestSum) {
            bestSum = sum;
            best = static_cast<Filter>(f);
        }
    }
    return best;
}

// Every row filtered by `filter`, or each by its own least-residue filter when none given.
Bytes FilteredRows(const Bytes& samples, int height, std::size_t rowBytes, std::size_t distance,
                   std::optional<Filter> filter) {
    Bytes out;
    out.reserve(samples.size() + height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = samples.data() + rowBytes * y;
        const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        AppendFiltered(out, row, above, rowBytes, distance,
                       filter ? *filter : LeastResidue(row, above, rowBytes, distance));
    }
    return out;
}

// A zlib stream at zlib's best effort. The stream's 6 bytes of header and check stay,
// although the bag has its own check: stb_image's inflater reads up to two bytes past the
// last code and fails on deflate data that ends there.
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

// The smallest packing of the picture in one form, over the choices of filter.
Bytes PackedIn(const Picture& picture, Form form, const Survey& survey) {
    const int bits = packed::BitsPerPixel(form, static_cast<int>(survey.palette.size()));
    const std::size_t rowBytes = packed::RowBytes(picture.width, bits);
    Bytes packedForm = Header(picture, form, survey);
    if (picture.height == 0) return packedForm;
    const Bytes samples = Samples(picture, form, survey, bits);
    constexpr std::array<std::optional<Filter>, 6> kChoices = {
        std::nullopt, Filter::None, Filter::Sub, Filter::Up, Filter::Average, Filter::Paeth};
    Bytes smallest;
    for (const std::optional<Filter>& choice : kChoices) {
        // As PNG encoders do: filtered rows leave small residues, for which matches
        // matter less than the coding of the bytes.
        const int strategy = choice == Filter::None ? Z_DEFAULT_STRATEGY : Z_FILTERED;
        Bytes deflated = Deflate(
            FilteredRows(samples, picture.height, rowBytes, packed::FilterDistance(bits), choice),
            strategy);
        if (!deflated.empty() && (smallest.empty() || deflated.size() < smallest.size()))
            smallest = std::move(deflated);
    }
    AppendBytes(packedForm, smallest);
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
