#include "logo/picture_packing.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>

#include "common/byte_stream.h"
#include "logo/logo_layout.h"
#include "tests/data/hostile_pictures.h"
#include "tests/logo/largest_request.h"

namespace qm {
namespace {

// A picture whose pixel (x, y) is colour(x, y), as R G B A.
Picture Drawn(int width, int height, const std::function<std::uint32_t(int x, int y)>& colour) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            AppendLittleEndian(picture.rgba, colour(x, y));
    return picture;
}

constexpr std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0xFF) {
    return r | g << 8 | b << 16 | std::uint32_t{a} << 24;
}

// `colours` colours, in a pattern that every row filter changes.
std::function<std::uint32_t(int, int)> Palette(int colours, std::uint8_t alpha = 0xFF) {
    return [=](int x, int y) {
        const int i = (x * 7 + y * 3 + x * y) % colours;
        return Rgba(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                    static_cast<std::uint8_t>(i * i), i == 0 ? alpha : 0xFF);
    };
}

std::uint32_t Smooth(int x, int y) {
    return Rgba(static_cast<std::uint8_t>(x * 3 + y), static_cast<std::uint8_t>(y * 5 + x * x),
                static_cast<std::uint8_t>(x ^ y));
}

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

// A packed picture written by hand: the header, then `rows` (filter bytes included) as a
// zlib stream.
Bytes HandPacked(std::uint32_t width, std::uint32_t height, std::uint8_t form, Bytes palette,
                 const Bytes& rows) {
    Bytes out;
    AppendLittleEndian(out, width);
    AppendLittleEndian(out, height);
    out.push_back(form);
    AppendBytes(out, palette);
    if (rows.empty()) return out;
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes stream(size);
    EXPECT_EQ(compress(stream.data(), &size, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
    stream.resize(size);
    AppendBytes(out, stream);
    return out;
}

constexpr std::uint8_t kPalette = 0, kRgb = 3, kRgba = 4;
// Three colours: indices take two bits, so index 3 names none.
const Bytes kThreeColours = {2, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF};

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
    const Bytes packed = GetParam().packed();
    const testing::LargestRequest largest;
    EXPECT_FALSE(UnpackPicture(packed).has_value());
    EXPECT_FALSE(UnpackPictureOver(packed, 0).has_value());
    EXPECT_LE(largest.bytes(), std::size_t{1} << 20);
}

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

// The PNG predictor of a filter, written out as the PNG format defines it.
std::uint8_t PngPrediction(int filter, int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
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
    auto sample = [&](int y, int i) -> int {
        if (y < 0 || i < 0) return 0;
        return picture.rgba[(std::size_t(y) * kWidth + i / 3) * 4 + i % 3];
    };
    Bytes rows;
    for (int y = 0; y < kHeight; ++y) {
        rows.push_back(static_cast<std::uint8_t>(GetParam()));
        for (int i = 0; i < kRowBytes; ++i)
            rows.push_back(static_cast<std::uint8_t>(
                sample(y, i) - PngPrediction(GetParam(), sample(y, i - 3), sample(y - 1, i),
                                             sample(y - 1, i - 3))));
    }
    const std::optional<Picture> unpacked = UnpackPicture(HandPacked(kWidth, kHeight, kRgb, {}, rows));
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_TRUE(unpacked->rgba == picture.rgba) << "the pixels differ";
}

constexpr const char* kFilterNames[] = {"None", "Sub", "Up", "Average", "Paeth"};

INSTANTIATE_TEST_SUITE_P(Filters, RowFilterTest, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return std::string(kFilterNames[info.param]); });

}  // namespace
}  // namespace qm
