/*
 * Checks DecodeBmp on files that are mostly built in memory, so that each case can vary one detail
 * of a valid BMP. One small picture of 5 x 3 palette indices is written in many pixel forms, and
 * every form has to decode to the colours that Expected derives from those indices. Further cases
 * cover run-length streams that leave pixels out and damaged files that must be refused without
 * touching the caller's picture. The last test compares a stored BMP with its PNG. PixelsOf turns
 * decoded bytes into colours, so that the tests compare whole pixels.
 */
#include "logo/bmp_decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "logo/picture.h"
#include "tests/support/bmp_files.h"

namespace qm {
namespace {

using namespace qm::testing;

// The colours of the shared index picture, top row first, with the same alpha on every pixel.
// Indices wrap at the number of colours, so that a one-bit file can hold the picture too: with 2
// colours, index 2 becomes 0 and index 3 becomes 1.
std::vector<Rgba> Expected(int colours = 4, std::uint8_t alpha = 0xFF) {
    std::vector<Rgba> out;
    for (const auto& row : kIndices)
        for (int index : row) {
            Rgba c = kPalette[index % colours];
            c.a = alpha;
            out.push_back(c);
        }
    return out;
}

std::vector<Rgba> PixelsOf(const Picture& picture) {
    std::vector<Rgba> out;
    // Testing i + 3 against the size, and not i against size - 3, keeps the unsigned arithmetic
    // from wrapping on an empty picture. Bytes that do not fill a whole pixel are left out, so the
    // callers check width and height separately where they matter.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        out.push_back({picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]});
    return out;
}

struct FormCase {
    const char* name;
    // Called inside the test, so each case builds its own file there.
    std::function<BmpFile()> file;
    std::vector<Rgba> pixels;  // top row first
};

class BmpFormTest : public ::testing::TestWithParam<FormCase> {};

// The height is 3 for top-down files as well: their header says -3, but the sign only gives the
// order of the rows and must not reach the picture.
TEST_P(BmpFormTest, DecodesEveryPixel) {
    const FormCase& c = GetParam();
    Picture picture;
    ASSERT_TRUE(DecodeBmp(c.file().Write(), picture));
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(picture.height, 3);
    EXPECT_EQ(PixelsOf(picture), c.pixels);
}

// All cases share one picture, so a failure points at the form and not at the content. The gap
// case puts 40 bytes between palette and pixels, so the pixels must be found by the offset in the
// file header. An alpha of 0x88 is kept by a four-bit field, where it is stored as 8 and widens
// back to 8 * 17 = 0x88. Where the alpha field is 0 in all pixels, the decoder has to take it as
// unused and return 0xFF, or the whole picture would vanish.
INSTANTIATE_TEST_SUITE_P(
    Forms, BmpFormTest,
    ::testing::Values(
        FormCase{"OneBit", [] { return Paletted(kInfo, 1, 2); }, Expected(2)},
        FormCase{"FourBits", [] { return Paletted(kInfo, 4); }, Expected()},
        FormCase{"EightBits", [] { return Paletted(kInfo, 8); }, Expected()},
        FormCase{"OneBitCoreHeader", [] { return Paletted(kCore, 1, 2); }, Expected(2)},
        FormCase{"FourBitsCoreHeader", [] { return Paletted(kCore, 4); }, Expected()},
        FormCase{"EightBitsCoreHeader", [] { return Paletted(kCore, 8); }, Expected()},
        FormCase{"EightBitsVersion5Header", [] { return Paletted(kV5, 8); }, Expected()},
        FormCase{"EightBitsTopDown", [] { BmpFile f = Paletted(kInfo, 8); f.height = -3; f.pixels = PaletteRows(8, true); return f; }, Expected()},
        FormCase{"EightBitsDeclaredPaletteThenAGap", [] { BmpFile f = Paletted(kInfo, 8); f.paletteEntries = 4; f.gapBeforePixels = 40; return f; }, Expected()},
        FormCase{"TwentyFourBits", [] { return Fields(kInfo, 24, 0, std::nullopt, FieldRows(24, k888)); }, Expected()},
        FormCase{"TwentyFourBitsCoreHeader", [] { return Fields(kCore, 24, 0, std::nullopt, FieldRows(24, k888)); }, Expected()},
        FormCase{"TwentyFourBitsTopDown", [] { BmpFile f = Fields(kInfo, 24, 0, std::nullopt, FieldRows(24, k888, true)); f.height = -3; return f; }, Expected()},
        FormCase{"SixteenBitsDefault555", [] { return Fields(kInfo, 16, 0, std::nullopt, FieldRows(16, k555)); }, Expected()},
        FormCase{"SixteenBits565Fields", [] { return Fields(kInfo, 16, 3, k565, FieldRows(16, k565)); }, Expected()},
        FormCase{"SixteenBits4444WithAlpha", [] { return Fields(kV3, 16, 3, k4444, FieldRows(16, k4444, false, 0x88)); }, Expected(4, 0x88)},
        FormCase{"SixteenBitsTopDown", [] { BmpFile f = Fields(kInfo, 16, 3, k565, FieldRows(16, k565, true)); f.height = -3; return f; }, Expected()},
        // Windows ignores the fourth byte of a plain 32-bit pixel.
        FormCase{"ThirtyTwoBitsPlainIgnoresTheFourthByte", [] { return Fields(kInfo, 32, 0, std::nullopt, FieldRows(32, {0xFF0000, 0xFF00, 0xFF, 0x7F000000}, false, 0x7F)); }, Expected()},
        FormCase{"ThirtyTwoBitsFieldsInVersion1Header", [] { return Fields(kInfo, 32, 3, kBgr888, FieldRows(32, kBgr888)); }, Expected()},
        FormCase{"ThirtyTwoBits101010", [] { return Fields(kInfo, 32, 3, k101010, FieldRows(32, k101010)); }, Expected()},
        FormCase{"ThirtyTwoBitsAlphaVersion5", [] { return Fields(kV5, 32, 3, k8888, FieldRows(32, k8888, false, 0x40)); }, Expected(4, 0x40)},
        FormCase{"ThirtyTwoBitsUnusedAlphaIsOpaque", [] { return Fields(kV5, 32, 3, k8888, FieldRows(32, k8888, false, 0)); }, Expected()},
        FormCase{"ThirtyTwoBitsTopDown", [] { BmpFile f = Fields(kV5, 32, 3, k8888, FieldRows(32, k8888, true)); f.height = -3; return f; }, Expected()},
        FormCase{"Rle8", [] { return RunLength(8, kRle8); }, Expected()},
        FormCase{"Rle4", [] { return RunLength(4, kRle4); }, Expected()}),
    [](const auto& info) { return std::string(info.param.name); });

// Run-length pictures may leave pixels out; those stay transparent. A run that passes
// the row's end is cut there and does not wrap.
struct SkipCase {
    const char* name;
    // Pairs of count and palette index; a count of 0 starts an escape: 0 ends the row, 1 ends the
    // picture, 2 moves by the two bytes that follow.
    Bytes stream;
    std::vector<Rgba> pixels;  // 4 x 3, top row first
};

class BmpRunLengthSkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(BmpRunLengthSkipTest, LeavesUnwrittenPixelsTransparent) {
    Picture picture;
    // The stream fills the picture from the bottom row up, while the expected pixels start at the
    // top, so what a stream draws first stands last in the list.
    ASSERT_TRUE(DecodeBmp(RunLength(8, GetParam().stream, 4, 3).Write(), picture));
    EXPECT_EQ(PixelsOf(picture), GetParam().pixels);
}

// In the first case {1, 0} draws red at the left of the bottom row and leaves x at 1. The delta
// {2, 1} moves to x = 3 one row up, where {1, 1} draws green. The row end then goes to the start
// of the top row, which {4, 2} fills with blue. In the overlong run, four of the seven pixels fit
// the row and three are dropped; the row end that follows moves up one row only, so the blue pixel
// lands at the start of the middle row.
INSTANTIATE_TEST_SUITE_P(
    Skips, BmpRunLengthSkipTest,
    ::testing::Values(
        SkipCase{"DeltaMovesRightAndUp",
                 {0x01, 0, 0x00, 0x02, 2, 1, 0x01, 1, 0x00, 0x00, 0x04, 2, 0x00, 0x01},
                 {kBlue, kBlue, kBlue, kBlue, kNone, kNone, kNone, kGreen, kRed, kNone, kNone, kNone}},
        SkipCase{"EarlyEndOfPicture",
                 {0x02, 3, 0x00, 0x01},
                 {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kWhite, kWhite, kNone, kNone}},
        SkipCase{"RunPastTheRowEnd",
                 {0x07, 1, 0x00, 0x00, 0x01, 2, 0x00, 0x01},
                 {kNone, kNone, kNone, kNone, kBlue, kNone, kNone, kNone, kGreen, kGreen, kGreen, kGreen}},
        // An index past the palette draws black, as in a plain paletted file.
        SkipCase{"IndexPastThePalette",
                 {0x04, 200, 0x00, 0x01},
                 {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kBlack, kBlack, kBlack, kBlack}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecoderTest, AnIndexPastAShortPaletteIsBlack) {
    BmpFile f = Paletted(kInfo, 8, 2);
    // The count has to be declared: in a BMP header a count of 0 stands for the full 256 colours
    // at 8 bits, and the indices 2 and 3 would then not lie past the palette.
    f.paletteEntries = 2;
    f.pixels = PaletteRows(8);  // indices 2 and 3 name no colour
    Picture picture;
    ASSERT_TRUE(DecodeBmp(f.Write(), picture));
    std::vector<Rgba> expected;
    for (const auto& row : kIndices)
        for (int index : row) expected.push_back(index < 2 ? kPalette[index] : kBlack);
    EXPECT_EQ(PixelsOf(picture), expected);
}

// Works on its own copy. The count must not exceed the file's size, or the unsigned subtraction
// wraps to a huge length.
Bytes CutShort(Bytes file, std::size_t bytesLess) {
    file.resize(file.size() - bytesLess);
    return file;
}

struct BrokenCase {
    const char* name;
    std::function<Bytes()> file;
};

class BrokenBmpTest : public ::testing::TestWithParam<BrokenCase> {};

// A refusal has to be complete: the caller's picture keeps its size and its bytes even when the
// fault shows only after part of the file has been read.
TEST_P(BrokenBmpTest, IsRefusedAndLeavesThePictureAsItWas) {
    // Starts with contents that are neither empty nor zero, so that clearing the picture shows up
    // as well as overwriting it.
    Picture picture{1, 1, {1, 2, 3, 4}};
    const Picture before = picture;
    EXPECT_FALSE(DecodeBmp(GetParam().file(), picture));
    EXPECT_EQ(picture, before);
}

// Most cases spoil one property of a file that decodes in the suite above. An 8-bit row of 5
// pixels is padded to 8 bytes, so cutting 8 removes one row; a 24-bit row takes 15 bytes plus one
// of padding, and even that byte must be there. Bytes 10 and 11 are the low half of the pixel
// offset: 0xFFFF lies beyond the file, 20 inside the 54 bytes of headers. INT32_MIN has no
// positive counterpart to use as a height. The masks 0xF800 and 0x0FE0 share bit 0x0800, and
// 0xA800 has holes between its bits.
INSTANTIATE_TEST_SUITE_P(
    BadInput, BrokenBmpTest,
    ::testing::Values(
        BrokenCase{"SignatureOnly", [] { return Bytes{'B', 'M'}; }},
        BrokenCase{"FileHeaderOnly", [] { Bytes b = Paletted(kInfo, 8).Write(); b.resize(14); return b; }},
        BrokenCase{"UnknownHeaderSize", [] { BmpFile f = Paletted(kInfo, 8); f.headerSize = 20; return f.Write(); }},
        BrokenCase{"TwoPlanes", [] { BmpFile f = Paletted(kInfo, 8); f.planes = 2; return f.Write(); }},
        BrokenCase{"TwoBitsPerPixel", [] { BmpFile f = Paletted(kInfo, 8); f.bits = 2; return f.Write(); }},
        BrokenCase{"ZeroWidth", [] { BmpFile f = Paletted(kInfo, 8); f.width = 0; return f.Write(); }},
        BrokenCase{"ZeroHeight", [] { BmpFile f = Paletted(kInfo, 8); f.height = 0; return f.Write(); }},
        BrokenCase{"NegativeWidth", [] { BmpFile f = Paletted(kInfo, 8); f.width = -5; return f.Write(); }},
        BrokenCase{"LowestHeight", [] { BmpFile f = Paletted(kInfo, 8); f.height = INT32_MIN; return f.Write(); }},
        BrokenCase{"WiderThanTheLimit", [] { BmpFile f = Paletted(kInfo, 8); f.width = kMaxPictureSide + 1; return f.Write(); }},
        BrokenCase{"TallerThanTheLimitTopDown", [] { BmpFile f = Paletted(kInfo, 8); f.height = -(kMaxPictureSide + 1); return f.Write(); }},
        BrokenCase{"CoreHeaderBeyondTheLimit", [] { BmpFile f = Paletted(kCore, 8); f.width = 60000; f.height = 60000; return f.Write(); }},
        BrokenCase{"RleClaimingHugeSides", [] { return RunLength(8, {0x00, 0x01}, 0x7FFFFFFF, 0x7FFFFFFF).Write(); }},
        BrokenCase{"NoRoomForThePalette", [] { BmpFile f = Paletted(kInfo, 8); f.palette.clear(); return f.Write(); }},
        BrokenCase{"PixelRowMissing", [] { return CutShort(Paletted(kInfo, 8).Write(), 8); }},
        BrokenCase{"PixelPaddingMissing", [] { return CutShort(Fields(kInfo, 24, 0, std::nullopt, FieldRows(24, k888)).Write(), 1); }},
        BrokenCase{"PixelsAfterTheEnd", [] { BmpFile f = Paletted(kInfo, 8); f.pixels.clear(); f.gapBeforePixels = 0; Bytes b = f.Write(); b[10] = 0xFF; b[11] = 0xFF; return b; }},
        BrokenCase{"PixelsInsideTheHeader", [] { Bytes b = Paletted(kInfo, 8).Write(); b[10] = 20; return b; }},
        BrokenCase{"Rle8CutBeforeTheEnd", [] { return RunLength(8, CutShort(kRle8, 2)).Write(); }},
        BrokenCase{"Rle8CutInACopiedRun", [] { return RunLength(8, Bytes(kRle8.begin(), kRle8.begin() + 5)).Write(); }},
        BrokenCase{"Rle8CutInADelta", [] { return RunLength(8, {0x00, 0x02, 0x01}).Write(); }},
        BrokenCase{"Rle8WithoutData", [] { return RunLength(8, {}).Write(); }},
        BrokenCase{"Rle4CutBeforeTheEnd", [] { return RunLength(4, CutShort(kRle4, 2)).Write(); }},
        BrokenCase{"Rle8OfFourBits", [] { BmpFile f = RunLength(8, kRle8); f.bits = 4; return f.Write(); }},
        BrokenCase{"Rle4OfEightBits", [] { BmpFile f = RunLength(4, kRle4); f.bits = 8; return f.Write(); }},
        BrokenCase{"RleTopDown", [] { BmpFile f = RunLength(8, kRle8); f.height = -3; return f.Write(); }},
        BrokenCase{"CompressedAsJpeg", [] { BmpFile f = Paletted(kInfo, 8); f.compression = 4; return f.Write(); }},
        BrokenCase{"FieldsOfTwentyFourBits", [] { return Fields(kInfo, 24, 3, k888, FieldRows(24, k888)).Write(); }},
        BrokenCase{"FieldsWithAZeroMask", [] { return Fields(kInfo, 16, 3, Masks{0xF800, 0, 0x001F, 0}, FieldRows(16, k565)).Write(); }},
        BrokenCase{"FieldsAllTheSame", [] { return Fields(kInfo, 16, 3, Masks{0xFFFF, 0xFFFF, 0xFFFF, 0}, FieldRows(16, k565)).Write(); }},
        BrokenCase{"FieldsOverlapping", [] { return Fields(kInfo, 16, 3, Masks{0xF800, 0x0FE0, 0x001F, 0}, FieldRows(16, k565)).Write(); }},
        BrokenCase{"FieldNotContiguous", [] { return Fields(kInfo, 16, 3, Masks{0xA800, 0x07E0, 0x001F, 0}, FieldRows(16, k565)).Write(); }},
        BrokenCase{"AlphaOverlappingRed", [] { return Fields(kV5, 32, 3, Masks{0xFF0000, 0xFF00, 0xFF, 0xFFF00000}, FieldRows(32, k8888)).Write(); }},
        BrokenCase{"FieldPastSixteenBits", [] { return Fields(kInfo, 16, 3, Masks{0x1F0000, 0x07E0, 0x001F, 0}, FieldRows(16, k565)).Write(); }},
        BrokenCase{"FieldsCutShort", [] { Bytes b = Fields(kInfo, 16, 3, k565, {}).Write(); b.resize(14 + 40 + 6); return b; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture as ImageMagick writes it as an 8-bit run-length encoded BMP has the pixels of
// the PNG that ImageMagick writes from the same picture.
TEST(BmpDecoderTest, ImageMagicksRle8HasThePixelsOfItsPng) {
    Bytes bmp;
    ASSERT_TRUE(ReadWholeFile(std::string(QM_TEST_DATA) + "/logo_rle8.bmp", bmp));
    // The compression field takes bytes 30 to 33, so the file must reach past them before byte 30
    // is read.
    ASSERT_GT(bmp.size(), 34u);
    // 1 is the BMP code for 8-bit run-length data. Without this check a file saved again
    // uncompressed would still pass, and the run-length path would go untested.
    ASSERT_EQ(bmp[30], 1) << "not run-length encoded with 8 bits";
    Picture fromBmp;
    Picture fromPng;
    ASSERT_TRUE(DecodeBmp(bmp, fromBmp));
    ASSERT_TRUE(LoadPictureFile(std::string(QM_TEST_DATA) + "/logo_rle8.png", fromPng));
    EXPECT_GT(fromBmp.width, 16);
    // Equal pixel lists do not prove equal shapes: 2 x 8 and 4 x 4 pixels give lists of the same
    // length. The sizes are therefore settled first.
    ASSERT_EQ(fromBmp.width, fromPng.width);
    ASSERT_EQ(fromBmp.height, fromPng.height);
    EXPECT_EQ(PixelsOf(fromBmp), PixelsOf(fromPng));
}

}  // namespace
}  // namespace qm
