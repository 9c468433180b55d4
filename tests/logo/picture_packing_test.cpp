/*
 * Checks that a picture packed to bytes unpacks to the same pixels, both as RGBA and blended
 * straight over a background, and that damaged bytes are refused. Drawn pictures go through
 * PackPicture and back, while Header, Zlib, WithStrips and InStrips write packed bytes by hand, so
 * the unpacker is also tested on input the packer did not make. The bytes they write are width,
 * height, a form byte, a palette if the form has one, the strip count, the strip lengths and then
 * a zlib stream of filtered rows for each strip. DamagedPackingTest is instantiated twice, once
 * for faults in header and rows and once for faults in the strips.
 */
#include "logo/picture_packing.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>

#include "common/byte_stream.h"
#include "logo/logo_layout.h"
#include "logo/packed_rows.h"
#include "tests/data/hostile_pictures.h"
#include "tests/logo/largest_request.h"

namespace qm {
namespace {

// A picture whose pixel (x, y) is colour(x, y), as R G B A.
Picture Drawn(int width, int height, const std::function<std::uint32_t(int x, int y)>& colour) {
    // Pixels are appended row by row from y = 0. The low byte of a colour lands first, so a value
    // made by Rgba is stored in the order R, G, B, A.
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            AppendLittleEndian(picture.rgba, colour(x, y));
    return picture;
}

// Alpha is widened to unsigned before the shift, because 0xFF << 24 as an int would reach the sign
// bit.
constexpr std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0xFF) {
    return r | g << 8 | b << 16 | std::uint32_t{a} << 24;
}

// `colours` colours, in a pattern that every row filter changes.
std::function<std::uint32_t(int, int)> Palette(int colours, std::uint8_t alpha = 0xFF) {
    // The index i picks the colour, and its green byte 255 - i keeps indices below 256 apart even
    // where red or blue repeat. Only index 0 takes `alpha`, so Palette(5, 0) gives one fully
    // transparent colour, R G B 0 255 0, among four opaque ones.
    return [=](int x, int y) {
        const int i = (x * 7 + y * 3 + x * y) % colours;
        return Rgba(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                    static_cast<std::uint8_t>(i * i), i == 0 ? alpha : 0xFF);
    };
}

std::uint32_t Smooth(int x, int y) {
    // The sums and the square wrap at 256 through the casts, so the function accepts coordinates
    // up to the largest side. The pixels are opaque, since Rgba's default alpha is used.
    return Rgba(static_cast<std::uint8_t>(x * 3 + y), static_cast<std::uint8_t>(y * 5 + x * x),
                static_cast<std::uint8_t>(x ^ y));
}

// The picture is held as a function, so it is drawn when its test runs and not when the cases are
// registered.
struct RoundTripCase {
    const char* name;
    std::function<Picture()> picture;
};

class PicturePackingTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PicturePackingTest, UnpacksToTheSamePixelsAndSize) {
    const Picture picture = GetParam().picture();
    const std::optional<Picture> unpacked = UnpackPicture(PackPicture(picture));
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(unpacked->width, picture.width);
    EXPECT_EQ(unpacked->height, picture.height);
    EXPECT_TRUE(unpacked->rgba == picture.rgba) << "the pixels differ";
}

// The logo window's form comes straight from the packed rows: every form, alpha included,
// gives the pixels that blending the unpacked picture gives.
TEST_P(PicturePackingTest, UnpacksOverABackgroundAsTheComposedPicture) {
    const Picture picture = GetParam().picture();
    constexpr std::uint32_t kBackground = 0x00336699;
    const std::optional<ScreenPicture> shown = UnpackPictureOver(PackPicture(picture), kBackground);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->width, picture.width);
    EXPECT_EQ(shown->height, picture.height);
    EXPECT_TRUE(shown->bgrx == ComposeOverBackground(picture, kBackground)) << "the pixels differ";
}

// The widths are picked for their spare bits: 13 one-bit indices leave three bits unused in the
// second byte of a row, and 9 four-bit ones leave half of the fifth. GreyWithAlpha's alpha runs
// from 0 to 232 and RgbaHalfTransparent's from 0 to 245, so both hold fully transparent pixels,
// whose colour must survive the round trip too.
INSTANTIATE_TEST_SUITE_P(
    Forms, PicturePackingTest,
    ::testing::Values(
        RoundTripCase{"OnePixel", [] { return Drawn(1, 1, Palette(1)); }},
        // Palettes whose indices take 1, 2, 4 and 8 bits, on odd widths that end rows
        // inside a byte.
        RoundTripCase{"TwoColours", [] { return Drawn(13, 5, Palette(2)); }},
        RoundTripCase{"FourColours", [] { return Drawn(11, 6, Palette(4)); }},
        RoundTripCase{"SixteenColours", [] { return Drawn(9, 7, Palette(16)); }},
        RoundTripCase{"SeventeenColours", [] { return Drawn(31, 9, Palette(17)); }},
        RoundTripCase{"TwoHundredFiftySixColours", [] { return Drawn(64, 64, Palette(256)); }},
        RoundTripCase{"TwoHundredFiftySevenColours", [] { return Drawn(64, 64, Palette(257)); }},
        RoundTripCase{"PaletteWithATransparentColour", [] { return Drawn(10, 10, Palette(5, 0)); }},
        RoundTripCase{"Grey", [] { return Drawn(40, 30, [](int x, int y) { auto v = static_cast<std::uint8_t>(x * 6 + y); return Rgba(v, v, v); }); }},
        RoundTripCase{"GreyWithAlpha", [] { return Drawn(40, 30, [](int x, int y) { auto v = static_cast<std::uint8_t>(x * 6 + y); return Rgba(v, v, v, static_cast<std::uint8_t>(y * 8)); }); }},
        RoundTripCase{"Rgb", [] { return Drawn(50, 40, Smooth); }},
        RoundTripCase{"RgbaHalfTransparent", [] { return Drawn(50, 40, [](int x, int y) { return (Smooth(x, y) & 0xFFFFFF) | std::uint32_t(x * 5) << 24; }); }},
        RoundTripCase{"WidestAllowed", [] { return Drawn(kMaxPictureSide, 1, Smooth); }},
        RoundTripCase{"TallestAllowed", [] { return Drawn(1, kMaxPictureSide, Smooth); }}),
    [](const auto& info) { return std::string(info.param.name); });

Bytes Zlib(const Bytes& data) {
    // `size` goes into compress as the room available, which compressBound makes large enough for
    // the worst case, and comes back as the length really written. Without the resize below, the
    // unused tail would count as part of the stream.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes stream(size);
    EXPECT_EQ(compress(stream.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
    stream.resize(size);
    return stream;
}

// Width takes bytes 0 to 3, height 4 to 7 and the form byte 8, so a header without a palette is 9
// bytes long. Offsets further down rely on this. Nothing is checked here, so that the damaged
// cases can write any values.
Bytes Header(std::uint32_t width, std::uint32_t height, std::uint8_t form, const Bytes& palette) {
    Bytes out;
    AppendLittleEndian(out, width);
    AppendLittleEndian(out, height);
    out.push_back(form);
    AppendBytes(out, palette);
    return out;
}

// Strips after a header: their count, their lengths and the streams.
Bytes WithStrips(Bytes header, const std::vector<Bytes>& streams) {
    // The count is one byte and each length four, with all lengths ahead of the first stream.
    // After a 9-byte header, a single strip's stream thus starts at 9 + 1 + 4 = 14. An empty list
    // still writes its count, 0.
    header.push_back(static_cast<std::uint8_t>(streams.size()));
    for (const Bytes& stream : streams)
        AppendLittleEndian(header, static_cast<std::uint32_t>(stream.size()));
    for (const Bytes& stream : streams) AppendBytes(header, stream);
    return header;
}

// A packed picture written by hand: the header, then `rows` (filter bytes included) as a
// zlib stream in one strip.
Bytes HandPacked(std::uint32_t width, std::uint32_t height, std::uint8_t form, Bytes palette,
                 const Bytes& rows) {
    // Empty `rows` end the picture right after the header, without even a strip count. The cases
    // that cut the header or palette short need this, as they must stop before any strip.
    Bytes out = Header(width, height, form, palette);
    if (rows.empty()) return out;
    return WithStrips(std::move(out), {Zlib(rows)});
}

// The form byte says how a row's bytes are read. UnknownForm uses 5, the value just past kRgba.
constexpr std::uint8_t kPalette = 0, kRgb = 3, kRgba = 4;
// Three colours: indices take two bits, so index 3 names none.
const Bytes kThreeColours = {2, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF};

// `count` must not exceed the size, or the unsigned subtraction wraps round to a huge length.
Bytes WithoutLast(Bytes bytes, std::size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

struct DamagedCase {
    const char* name;
    std::function<Bytes()> packed;
};

class DamagedPackingTest : public ::testing::TestWithParam<DamagedCase> {};

// Memory is taken as the rows arrive, not for the size a few bytes claim.
TEST_P(DamagedPackingTest, DoesNotUnpackAndTakesNoMoreThanItsBytesCanGive) {
    // The input is built before `largest` exists, so the memory taken to build it falls outside
    // the measured span. The limit is 1 MiB, while a 4096 x 4096 picture would take 64 MiB as
    // RGBA.
    const Bytes packed = GetParam().packed();
    const testing::LargestRequest largest;
    EXPECT_FALSE(UnpackPicture(packed).has_value());
    EXPECT_FALSE(UnpackPictureOver(packed, 0).has_value());
    EXPECT_LE(largest.bytes(), std::size_t{1} << 20);
}

// Each input is kept sound apart from its one fault where that matters. The pictures that are too
// wide or too tall carry all their rows, so nothing but the limit can refuse them. In
// IndexPastThePalette the top two bits of 0xC0 are 11, index 3 of a palette that ends at 2. A 1 x
// 1 RGB row is 4 bytes with its filter byte, so RowsMissing has one row of two and RowsLeftOver
// two rows of one.
INSTANTIATE_TEST_SUITE_P(
    BadInput, DamagedPackingTest,
    ::testing::Values(
        DamagedCase{"Nothing", [] { return Bytes{}; }},
        DamagedCase{"HeaderCutShort", [] { return WithoutLast(HandPacked(1, 1, kRgb, {}, {}), 1); }},
        DamagedCase{"WiderThanAllowed", [] { return HandPacked(kMaxPictureSide + 1, 1, kRgb, {}, Bytes(1 + 3 * (kMaxPictureSide + 1), 0)); }},
        DamagedCase{"TallerThanAllowed", [] { return HandPacked(1, kMaxPictureSide + 1, kRgb, {}, Bytes(4 * (kMaxPictureSide + 1), 0)); }},
        DamagedCase{"HugeSidesClaimedByAFewBytes", [] { return HandPacked(0xFFFFFFFF, 0xFFFFFFFF, kRgba, {}, {0, 1, 2, 3, 4}); }},
        DamagedCase{"UnknownForm", [] { return HandPacked(1, 1, 5, {}, {0, 1, 2, 3, 4}); }},
        DamagedCase{"PaletteCutShort", [] { return HandPacked(1, 1, kPalette, WithoutLast(kThreeColours, 1), {}); }},
        DamagedCase{"IndexPastThePalette", [] { return HandPacked(1, 1, kPalette, kThreeColours, {0, 0xC0}); }},
        DamagedCase{"FilterThatIsNone", [] { return HandPacked(1, 1, kRgb, {}, {5, 1, 2, 3}); }},
        DamagedCase{"RowsMissing", [] { return HandPacked(1, 2, kRgb, {}, {0, 1, 2, 3}); }},
        DamagedCase{"RowsLeftOver", [] { return HandPacked(1, 1, kRgb, {}, {0, 1, 2, 3, 0, 1, 2, 3}); }},
        DamagedCase{"StreamOf100BytesClaiming4096Square", [] { return testing::PackedClaimingFarMoreThanItsStream(); }},
        DamagedCase{"StreamCutShort", [] { return WithoutLast(PackPicture(Drawn(50, 40, Smooth)), 8); }},
        DamagedCase{"NoStream", [] { return HandPacked(2, 2, kRgb, {}, {}); }},
        DamagedCase{"BytesAfterTheStream", [] { Bytes b = HandPacked(1, 1, kRgb, {}, {0, 1, 2, 3}); b.push_back(0); return b; }},
        DamagedCase{"BytesAfterAnEmptyPicture", [] { Bytes b = HandPacked(0, 0, kRgb, {}, {}); b.push_back(0); return b; }},
        DamagedCase{"NoSides", [] { return HandPacked(0, 0, kRgb, {}, {}); }},
        DamagedCase{"NoHeight", [] { return HandPacked(5, 0, kRgb, {}, {}); }},
        DamagedCase{"NoWidth", [] { return HandPacked(0, 5, kRgb, {}, Bytes(5, 0)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture of RGB rows in `count` strips written by hand, every row filtered Up: a
// strip's first row against zeros, as its own first. `rowsIn` gives each strip's rows
// when they are not the ones the layout gives it.
Bytes InStrips(const Picture& picture, int count, std::vector<int> rowsIn = {}) {
    // `sample` reads byte i of an RGB row out of the RGBA pixels, stepping over alpha: for i = 4
    // in row 0 it takes offset (4 / 3) * 4 + 4 % 3 = 5, the second pixel's green.
    const std::size_t rowBytes = std::size_t(picture.width) * 3;
    auto sample = [&](int y, std::size_t i) -> std::uint8_t {
        return picture.rgba[(std::size_t(y) * picture.width + i / 3) * 4 + i % 3];
    };
    // Subtracting rounded-down boundaries makes the shares add up to the height: 7 rows in 3
    // strips have boundaries 0, 2, 4 and 7, which gives 2, 2 and 3. When `rowsIn` is passed,
    // `count` is not used, and its entries must not add up to more than the height, or `sample`
    // reads past the pixels.
    if (rowsIn.empty())
        for (int i = 0; i < count; ++i)
            rowsIn.push_back(picture.height * (i + 1) / count - picture.height * i / count);
    std::vector<Bytes> streams;
    // `y` runs on across the strips, while `first` marks where the current one begins. The
    // differences wrap at 256: 10 below 250 is stored as 16, and 250 + 16 wraps back to 10.
    int y = 0;
    for (const int rows : rowsIn) {
        Bytes filtered;
        for (int first = y; y < first + rows; ++y) {
            filtered.push_back(2);  // Up
            for (std::size_t i = 0; i < rowBytes; ++i)
                filtered.push_back(static_cast<std::uint8_t>(sample(y, i) - (y > first ? sample(y - 1, i) : 0)));
        }
        streams.push_back(Zlib(filtered));
    }
    return WithStrips(Header(picture.width, picture.height, kRgb, {}), streams);
}

// The strips as threads may run them: any order.
void RunLastFirst(int count, void (*job)(void*, int), void* context) {
    // Each job runs once, on the calling thread, before this returns. Going backwards shows up a
    // strip that needs the rows of the one before it.
    for (int i = count - 1; i >= 0; --i) job(context, i);
}

struct StripCase {
    const char* name;
    int height;
    int strips;
};

class PackedStripsTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(PackedStripsTest, EachStripUnpacksAloneIntoItsRows) {
    const Picture picture = Drawn(7, GetParam().height, Smooth);
    // The strips are written by InStrips and not by PackPicture, which lets the test choose their
    // number freely.
    const Bytes packed = InStrips(picture, GetParam().strips);
    EXPECT_EQ(UnpackPicture(packed), picture);
    const std::optional<ScreenPicture> shown = UnpackPictureOver(packed, 0x00336699, PackedLayout::Strips, &RunLastFirst);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->bgrx == ComposeOverBackground(picture, 0x00336699));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PackedStripsTest,
    ::testing::Values(StripCase{"One", 5, 1}, StripCase{"Two", 6, 2},
                      // Rows 0-1, 2-3, 4-6: the last strip takes what is left over.
                      StripCase{"ThreeOverSevenRows", 7, 3},
                      StripCase{"OneRowEach", 5, 5},
                      StripCase{"TheMost", 40, static_cast<int>(packed::kMostStrips)}),
    [](const auto& info) { return std::string(info.param.name); });

// ARowInTheWrongStrip holds all four rows but splits them 1 and 3 where the layout gives 2 and 2,
// and MoreStripsThanRows adds a third strip whose stream is empty. In AStripLongerThanTheRest,
// byte 14 is the low byte of the second length, after 9 header bytes, the count and the first
// length. LengthsCutShort announces two strips but ends one byte into the second length.
INSTANTIATE_TEST_SUITE_P(
    BadStrips, DamagedPackingTest,
    ::testing::Values(
        DamagedCase{"NoStrips", [] { return WithStrips(Header(1, 1, kRgb, {}), {}); }},
        DamagedCase{"MoreStripsThanAllowed", [] { return InStrips(Drawn(1, 40, Smooth), static_cast<int>(packed::kMostStrips) + 1); }},
        DamagedCase{"MoreStripsThanRows", [] { return InStrips(Drawn(2, 2, Smooth), 3, {1, 1, 0}); }},
        DamagedCase{"ARowInTheWrongStrip", [] { return InStrips(Drawn(3, 4, Smooth), 2, {1, 3}); }},
        DamagedCase{"OneStripDamaged", [] {
            Bytes packed = InStrips(Drawn(3, 6, Smooth), 3);
            // The middle strip's last byte, the check of its stream.
            const std::size_t first = 9 + 1 + 3 * 4;
            // The lengths of the first two strips stand at bytes 10 and 14, and the streams begin
            // at 9 + 1 + 12 = 22.
            const std::uint32_t lengths[] = {ByteReader(std::span(packed).subspan(10)).Read<std::uint32_t>(),
                                             ByteReader(std::span(packed).subspan(14)).Read<std::uint32_t>()};
            // A zlib stream ends in a checksum of its data. Flipping a bit there leaves the rows
            // themselves intact, so the damage shows only if the unpacker reads each strip through
            // to its check.
            packed[first + lengths[0] + lengths[1] - 1] ^= 0x01;
            return packed;
        }},
        DamagedCase{"AStripLongerThanTheRest", [] { Bytes packed = InStrips(Drawn(3, 4, Smooth), 2); packed[14] += 1; return packed; }},
        DamagedCase{"BytesAfterTheLastStrip", [] { Bytes packed = InStrips(Drawn(3, 4, Smooth), 2); packed.push_back(0); return packed; }},
        DamagedCase{"LengthsCutShort", [] { Bytes packed = Header(3, 4, kRgb, {}); packed.insert(packed.end(), {2, 5, 0, 0, 0, 9}); return packed; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout before the strips: one stream of all rows after the header.
TEST(PackedStripsTest, TheEarlierOneStreamLayoutStillUnpacks) {
    const Picture picture = Drawn(4, 3, Smooth);
    Bytes rows;
    for (int y = 0; y < 3; ++y) {
        // Filter 0 stores the samples unchanged, so the rows are the pixels without their alpha
        // bytes.
        rows.push_back(0);
        for (int x = 0; x < 4; ++x)
            rows.insert(rows.end(), picture.rgba.begin() + (y * 4 + x) * 4, picture.rgba.begin() + (y * 4 + x) * 4 + 3);
    }
    Bytes packed = Header(4, 3, kRgb, {});
    AppendBytes(packed, Zlib(rows));
    EXPECT_EQ(UnpackPicture(packed, PackedLayout::OneStream), picture);
    // Read as strips, the stream's first byte stands where the strip count is expected. The bytes
    // do not name their layout, so the caller has to pass the right one.
    EXPECT_FALSE(UnpackPicture(packed, PackedLayout::Strips).has_value());
}

// A photo's rows are split for the Launcher's threads; a small logo's are not.
TEST(PackedStripsTest, APictureOfAMegabyteOrMoreIsPackedInFourStrips) {
    // Even at three bytes a pixel the large picture holds 1,050,000 bytes, just over 2^20 =
    // 1,048,576. The small one holds 6,000.
    const Bytes large = PackPicture(Drawn(700, 500, Smooth));
    const Bytes small = PackPicture(Drawn(50, 40, Smooth));
    constexpr std::size_t kStripCountAt = 9;  // after width, height and an RGB form
    // The form is asserted first because a palette would push the strip count further back than
    // byte 9.
    ASSERT_EQ(large[8], kRgb);
    EXPECT_EQ(large[kStripCountAt], packed::kLargePictureStrips);
    ASSERT_EQ(small[8], kRgb);
    EXPECT_EQ(small[kStripCountAt], 1);
    EXPECT_EQ(UnpackPicture(large), Drawn(700, 500, Smooth));
}

// The PNG predictor of a filter, written out as the PNG format defines it.
std::uint8_t PngPrediction(int filter, int left, int up, int upLeft) {
    // The arithmetic is in int, since p may fall below 0 or rise above 255.
    const int p = left + up - upLeft;
    // Ties go to left, then up, then upLeft. With left 60, up 45 and upLeft 50, p is 55 and the
    // distances are 5, 10 and 5, so left wins; another order would predict 50.
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    // The average needs the full sum: 200 and 100 give 150, whereas a sum wrapped to a byte would
    // give 22.
    switch (filter) {
        case 1: return static_cast<std::uint8_t>(left);
        case 2: return static_cast<std::uint8_t>(up);
        case 3: return static_cast<std::uint8_t>((left + up) / 2);
        case 4: return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft);
        default: return 0;
    }
}

class RowFilterTest : public ::testing::TestWithParam<int> {};

// Rows that one PNG filter has filtered, by hand, unpack to the pixels they came from: the
// filter is undone for the first row, which has none above, and for the rows below it.
TEST_P(RowFilterTest, IsUndoneForEveryRow) {
    constexpr int kWidth = 5, kHeight = 4, kRowBytes = 3 * kWidth;
    const Picture picture = Drawn(kWidth, kHeight, Smooth);
    // Samples left of the row or above the picture count as 0, as the PNG filters take them. This
    // covers the first pixel of a row, where i - 3 is negative, and the whole first row.
    auto sample = [&](int y, int i) -> int {
        if (y < 0 || i < 0) return 0;
        return picture.rgba[(std::size_t(y) * kWidth + i / 3) * 4 + i % 3];
    };
    Bytes rows;
    for (int y = 0; y < kHeight; ++y) {
        rows.push_back(static_cast<std::uint8_t>(GetParam()));
        // The prediction uses the original samples and not the filtered ones, because the unpacker
        // has already restored those neighbours when it reaches this byte. The step of 3 goes back
        // to the same channel of the pixel before.
        for (int i = 0; i < kRowBytes; ++i)
            rows.push_back(static_cast<std::uint8_t>(
                sample(y, i) - PngPrediction(GetParam(), sample(y, i - 3), sample(y - 1, i),
                                             sample(y - 1, i - 3))));
    }
    const std::optional<Picture> unpacked = UnpackPicture(HandPacked(kWidth, kHeight, kRgb, {}, rows));
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_TRUE(unpacked->rgba == picture.rgba) << "the pixels differ";
}

// Indexed by the filter number, so the order is fixed, and a value added to the cases below needs
// a name here.
constexpr const char* kFilterNames[] = {"None", "Sub", "Up", "Average", "Paeth"};

INSTANTIATE_TEST_SUITE_P(Filters, RowFilterTest, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return std::string(kFilterNames[info.param]); });

}  // namespace
}  // namespace qm
