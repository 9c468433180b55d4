#include "logo/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "common/byte_stream.h"
#include "tests/data/hostile_pictures.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::TempFolder;

struct Rgb {
    std::uint8_t r, g, b;
};

// The 54 bytes before the pixels of an uncompressed 24-bit BMP.
Bytes BmpHeader(std::int32_t width, std::int32_t height, std::uint32_t pixelBytes) {
    Bytes out{'B', 'M'};
    AppendLittleEndian<std::uint32_t>(out, 54 + pixelBytes);
    // Two reserved 16-bit fields, written as one zero.
    AppendLittleEndian<std::uint32_t>(out, 0);
    AppendLittleEndian<std::uint32_t>(out, 54);  // where the pixels start
    AppendLittleEndian<std::uint32_t>(out, 40);  // BITMAPINFOHEADER
    // The type is deduced from the argument, so width and height must stay std::int32_t to fill
    // four bytes each. A positive height means that the rows run bottom-up.
    AppendLittleEndian(out, width);
    AppendLittleEndian(out, height);
    AppendLittleEndian<std::uint16_t>(out, 1);   // planes
    AppendLittleEndian<std::uint16_t>(out, 24);  // bits per pixel
    AppendLittleEndian<std::uint32_t>(out, 0);   // BI_RGB
    AppendLittleEndian(out, pixelBytes);
    // The last four fields of the info header take 16 bytes and bring the total to 14 + 40 = 54,
    // the pixel offset written above.
    for (int i = 0; i < 4; ++i) AppendLittleEndian<std::uint32_t>(out, 0);
    return out;
}

// A whole BMP: rows bottom-up, B G R, each row padded to four bytes.
Bytes Bmp(int width, int height, const std::function<Rgb(int x, int y)>& colour) {
    // Rounds the row length up to a multiple of four: 3 pixels are 9 bytes and become 12, 5 pixels
    // are 15 bytes and become 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    Bytes out = BmpHeader(width, height, static_cast<std::uint32_t>(stride * height));
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // The colour function counts y from the top, so the first row written asks for y =
            // height - 1.
            const Rgb c = colour(x, y);
            out.insert(out.end(), {c.b, c.g, c.r});
        }
        // resize appends zeros as padding, three for a row of 3 pixels and none where the width is
        // a multiple of four.
        out.resize(out.size() + static_cast<std::size_t>(stride - width * 3));
    }
    return out;
}

Rgb Grey(int, int) { return {0x80, 0x80, 0x80}; }

// Six different colours in a 3 x 2 picture, whose rows need padding.
Rgb SixColours(int x, int y) {
    // Red changes with the column, green with the row and blue with both, so a swapped pixel or
    // channel shows. The pixel at (2, 1) is 81, 102, 28. Larger pictures wrap in the cast: row 3
    // gives green 302, stored as 46.
    return {static_cast<std::uint8_t>(40 * x + 1), static_cast<std::uint8_t>(100 * y + 2),
            static_cast<std::uint8_t>(7 * x + 11 * y + 3)};
}

Bytes DataFile(const std::string& name) {
    Bytes content;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed read is recorded
    // and the test goes on.
    EXPECT_TRUE(ReadWholeFile(std::string(QM_TEST_DATA) + "/" + name, content)) << name;
    return content;
}

TEST(PictureTest, BmpKeepsEveryPixelInPlaceAndIsOpaque) {
    Picture picture;
    ASSERT_TRUE(DecodePicture(Bmp(3, 2, SixColours), picture));
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    // Must stop the test on a mismatch, since the loop below indexes these 24 bytes directly.
    ASSERT_EQ(picture.rgba.size(), 3u * 2 * 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Rgb c = SixColours(x, y);
            // Rows stand top-down without padding: pixel (1, 1) starts at byte (1 * 3 + 1) * 4 =
            // 16.
            const std::uint8_t* pixel = &picture.rgba[static_cast<std::size_t>((y * 3 + x) * 4)];
            EXPECT_EQ(Bytes(pixel, pixel + 4), (Bytes{c.r, c.g, c.b, 0xFF})) << x << "," << y;
        }
    }
}

struct FormatCase {
    const char* name;
    const char* file;
    int width;
    int height;
    // May cover only the beginning of the picture: the JPEG case lists two of its 64 pixels.
    Bytes firstPixels;  // RGBA from the top left
    int tolerance;      // JPEG is lossy
};

class PictureFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatTest, DecodesSizeAndPixels) {
    const FormatCase& c = GetParam();
    Picture picture;
    ASSERT_TRUE(LoadPictureFile(std::string(QM_TEST_DATA) + "/" + c.file, picture));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    ASSERT_EQ(picture.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    // Compares just the bytes listed in the case. The subtraction is done in int, so a decoded
    // 0x3A against 0x3C gives -2 and passes a tolerance of 3 instead of wrapping round.
    for (std::size_t i = 0; i < c.firstPixels.size(); ++i)
        EXPECT_LE(std::abs(picture.rgba[i] - c.firstPixels[i]), c.tolerance) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureFormatTest,
    ::testing::Values(
        // The transparent pixel keeps alpha 0, for the window to draw on its background.
        FormatCase{"TransparentGif", "logo_transparent.gif", 3, 2,
                   {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF,
                    0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0},
                   0},
        FormatCase{"Jpeg", "logo.jpg", 8, 8, {0xC8, 0x3C, 0x28, 0xFF, 0xC8, 0x3C, 0x28, 0xFF}, 3},
        FormatCase{"Png", "logo.png", 2, 1, {0x10, 0x20, 0x30, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}, 0},
        // The longest LZW chains a GIF can have: the decoder recurses once for each code.
        FormatCase{"OneColourGifOf4096Square", "large/logo_4096_flat.gif", 4096, 4096,
                   {0x33, 0x66, 0xCC, 0xFF, 0x33, 0x66, 0xCC, 0xFF}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows of an interlaced file come in seven passes, each with its own filter bytes:
// more inflated bytes than the same picture's plain rows, all of them needed.
TEST(PictureTest, InterlacedPngHasThePixelsOfItsPlainForm) {
    Picture interlaced;
    Picture plain;
    ASSERT_TRUE(DecodePicture(DataFile("logo_interlaced.png"), interlaced));
    ASSERT_TRUE(DecodePicture(DataFile("logo_rle8.png"), plain));
    EXPECT_EQ(interlaced, plain);
}

struct SizeCase {
    const char* name;
    int width;
    int height;
    bool accepted;
};

class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, SidesUpToTheLimitDecode) {
    const SizeCase& c = GetParam();
    Picture picture;
    EXPECT_EQ(DecodePicture(Bmp(c.width, c.height, Grey), picture), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(picture.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    }
}

// The limit itself must pass and one more must fail, for width and height separately. Keeping the
// other side at 1 keeps the input small.
INSTANTIATE_TEST_SUITE_P(Limits, PictureSizeTest,
                         ::testing::Values(SizeCase{"WidestAccepted", kMaxPictureSide, 1, true},
                                           SizeCase{"TallestAccepted", 1, kMaxPictureSide, true},
                                           SizeCase{"OneTooWide", kMaxPictureSide + 1, 1, false},
                                           SizeCase{"OneTooTall", 1, kMaxPictureSide + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A GIF's logical screen size stands in bytes 6 to 9.
Bytes WithGifScreen(Bytes gif, std::uint16_t width, std::uint16_t height) {
    // Low byte first: 60000 is 0xEA60, so 0x60 goes into byte 6 and 0xEA into byte 7.
    gif[6] = static_cast<std::uint8_t>(width);
    gif[7] = static_cast<std::uint8_t>(width >> 8);
    gif[8] = static_cast<std::uint8_t>(height);
    gif[9] = static_cast<std::uint8_t>(height >> 8);
    return gif;
}

// The first Huffman table's last two counts raised so that the counts add up to more
// than the 256 symbols a table can hold.
Bytes WithOverfullHuffmanTable(Bytes jpeg) {
    // The marker and the length take two bytes each, the class byte stands at offset 4 and the
    // sixteen counts at 5 to 20. Offsets 19 and 20 are thus the last two counts, and 255 + 255 =
    // 510 is over 256 whatever the others hold.
    const Bytes marker{0xFF, 0xC4};
    const auto table = std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end());
    EXPECT_NE(table, jpeg.end());
    *(table + 4 + 15) = 0xFF;  // after the marker, the length and the class byte
    *(table + 4 + 16) = 0xFF;
    return jpeg;
}

// Works on its own copy, so kSmallBmp stays whole for the other cases. The length must not exceed
// the size, or resize would append zeros instead of cutting.
Bytes CutShort(Bytes content, std::size_t length) {
    content.resize(length);
    return content;
}

// The frame header's height and width, after the marker, its length and the precision.
Bytes WithJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    const Bytes marker{0xFF, 0xC0};
    const auto frame = std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end());
    EXPECT_NE(frame, jpeg.end());
    const std::uint8_t size[] = {std::uint8_t(height >> 8), std::uint8_t(height),
                                 std::uint8_t(width >> 8), std::uint8_t(width)};
    std::copy(std::begin(size), std::end(size), frame + 5);
    return jpeg;
}

// IHDR's width and height stand big-endian in bytes 16 to 23; the decoder skips the CRC.
Bytes WithPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

struct BadCase {
    const char* name;
    std::function<Bytes()> content;
    PictureFault fault = PictureFault::Damaged;
};

class BadPictureTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPictureTest, IsRefusedForItsReasonAndLeavesThePictureAsItWas) {
    Picture picture{1, 1, {1, 2, 3, 4}};
    const Picture before = picture;
    PictureFault fault = PictureFault::None;
    EXPECT_FALSE(DecodePicture(GetParam().content(), picture, &fault));
    EXPECT_EQ(fault, GetParam().fault);
    EXPECT_EQ(picture, before);
}

// Holds 54 + 4 * 16 = 118 bytes, so the half cut keeps 59: the header and five bytes of the bottom
// row.
const Bytes kSmallBmp = Bmp(5, 4, SixColours);

INSTANTIATE_TEST_SUITE_P(
    BadInput, BadPictureTest,
    ::testing::Values(
        BadCase{"Empty", [] { return Bytes{}; }},
        BadCase{"NotAPicture", [] { return Bytes{'[', 'R', 'P', 'G', '_', 'R', 'T', ']', '\r', '\n'}; }},
        BadCase{"BmpHeaderOnly", [] { return CutShort(kSmallBmp, 54); }},
        BadCase{"BmpCutInTheMiddle", [] { return CutShort(kSmallBmp, kSmallBmp.size() / 2); }},
        BadCase{"BmpLastByteMissing", [] { return CutShort(kSmallBmp, kSmallBmp.size() - 1); }},
        BadCase{"GifCutInTheMiddle", [] { Bytes gif = DataFile("logo_transparent.gif"); return CutShort(gif, gif.size() / 2); }},
        BadCase{"JpegCutShort", [] { Bytes jpeg = DataFile("logo.jpg"); return CutShort(jpeg, jpeg.size() - 2); }},
        BadCase{"JpegHuffmanTableOverfull", [] { return WithOverfullHuffmanTable(DataFile("logo.jpg")); }},
        // Found by the fuzzer: reading the size alone builds this table (run it there).
        BadCase{"JpegHuffmanTableOverfullBeforeTheFrame", [] { return DataFile("overfull_table_before_frame.jpg"); }},
        BadCase{"PngCutShort", [] { Bytes png = DataFile("logo.png"); return CutShort(png, png.size() - 1); }},
        BadCase{"BmpClaiming60000Square", [] { return BmpHeader(60000, 60000, 0); }, PictureFault::TooLarge},
        BadCase{"GifClaiming60000Square", [] { return WithGifScreen(DataFile("logo_transparent.gif"), 60000, 60000); }, PictureFault::TooLarge},
        BadCase{"JpegPhotoOf6000x4000", [] { return WithJpegSize(DataFile("logo.jpg"), 6000, 4000); }, PictureFault::TooLarge},
        BadCase{"PngOneTooWide", [] { return WithPngSize(DataFile("logo.png"), kMaxPictureSide + 1, 1); }, PictureFault::TooLarge},
        // Each asks for far more than its size: memory, time or the stack.
        BadCase{"PngOf4x4InflatingTo1GiB", [] { return testing::PngInflatingFarPastItsRows(); }},
        BadCase{"ProgressiveJpegOf5KBClaiming4096Square", [] { return DataFile("logo_claims_4096.jpg"); }},
        BadCase{"BmpOfNegativeWidth", [] { Bytes bmp = kSmallBmp; bmp[18] = bmp[19] = bmp[20] = bmp[21] = 0xFF; return bmp; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureTest, LoadingAMissingFileFails) {
    TempFolder folder;
    Picture picture;
    EXPECT_FALSE(LoadPictureFile(folder.File("absent.gif"), picture));
    EXPECT_TRUE(picture.empty());
}

}  // namespace
}  // namespace qm
