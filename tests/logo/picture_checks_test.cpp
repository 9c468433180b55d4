// The checks made before a picture is decoded, on the files they are meant to stop and on
// valid files that come close.
#include <gtest/gtest.h>

#include "logo/jpeg_segments.h"
#include "logo/png_stream.h"
#include "tests/data/hostile_pictures.h"

namespace qm {
namespace {

Bytes DataFile(const std::string& name) {
    Bytes content;
    EXPECT_TRUE(ReadWholeFile(std::string(QM_TEST_DATA) + "/" + name, content)) << name;
    return content;
}

struct JpegCase {
    const char* file;
    bool longEnough;
};

class JpegLengthTest : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegLengthTest, AFileTooShortForItsBlocksIsTold) {
    EXPECT_EQ(JpegLongEnoughForItsBlocks(DataFile(GetParam().file)), GetParam().longEnough);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegLengthTest,
                         ::testing::Values(JpegCase{"logo_claims_4096.jpg", false},
                                           JpegCase{"logo.jpg", true},
                                           JpegCase{"logo_photo.jpg", true},
                                           // one colour, 1920 x 1080, in 24 KB
                                           JpegCase{"logo_large_flat.jpeg", true}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(PngStreamTest, AStreamPastItsRowsStopsJustPastThem) {
    const std::optional<PngStream> stream = CheckPngStream(testing::PngInflatingFarPastItsRows());
    ASSERT_TRUE(stream.has_value());
    EXPECT_EQ(stream->rowBytes, 4u * (1 + 4 * 4));
    EXPECT_FALSE(stream->fitsRows);
}

struct PngCase {
    const char* file;
    std::uint64_t rowBytes;
};

class ValidPngStreamTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(ValidPngStreamTest, FitsRowsCountedAsTheHeaderDeclaresThem) {
    const std::optional<PngStream> stream = CheckPngStream(DataFile(GetParam().file));
    ASSERT_TRUE(stream.has_value());
    EXPECT_EQ(stream->rowBytes, GetParam().rowBytes);
    EXPECT_TRUE(stream->fitsRows);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ValidPngStreamTest,
    ::testing::Values(PngCase{"logo.png", 1 * (1 + 1)},          // 2 x 1, one bit a pixel
                      PngCase{"logo_rle8.png", 24 * (1 + 48)},  // 48 x 24, a byte a pixel
                      // Adam7's passes over 48 x 24: 6 x 3, 6 x 3, 12 x 3, 12 x 6, 24 x 6,
                      // 24 x 12 and 48 x 12 pixels, each row with its filter byte.
                      PngCase{"logo_interlaced.png",
                              3 * 7 + 3 * 7 + 3 * 13 + 6 * 13 + 6 * 25 + 12 * 25 + 12 * 49}),
    [](const auto& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(PngStreamTest, OtherFormatsAreNoPng) { EXPECT_FALSE(CheckPngStream(DataFile("logo.jpg"))); }

}  // namespace
}  // namespace qm
