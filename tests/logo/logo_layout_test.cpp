#include "logo/logo_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

Picture Blank(int width, int height) {
    return {width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
}

struct SizeCase {
    std::string name;
    int width;  // 0: no picture came with the block
    int height;
    int dpi;
    bool framed;
    TwipsSize expected;
};

class LogoWindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LogoWindowSizeTest, FollowsThePicture) {
    const SizeCase& c = GetParam();
    const Picture picture = Blank(c.width, c.height);
    const TwipsSize area = PictureAreaSize(c.width ? &picture : nullptr, c.dpi);
    EXPECT_EQ(LogoWindowSize(area, c.framed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogoWindowSizeTest,
    ::testing::Values(
        SizeCase{"WithoutFrame", 300, 150, 96, false, {4500, 2250}},
        SizeCase{"WithFrame", 300, 150, 96, true, {4530, 2280}},
        SizeCase{"LargerThanTheDesign", 640, 480, 96, false, {9600, 7200}},
        SizeCase{"AtOneAndAHalfScale", 300, 150, 144, false, {3000, 1500}},
        SizeCase{"NoPictureKeepsTheDesignSize", 0, 0, 96, false, {1125, 375}},
        SizeCase{"NoPictureWithFrame", 0, 0, 96, true, {1155, 405}}),
    [](const auto& info) { return info.param.name; });

struct PlacementCase {
    std::string name;
    int width;
    int height;
    int border;
    PixelRect workArea;
    LogoPlacement expected;
};

class LogoPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(LogoPlacementTest, CentredAndWholeOnTheWorkArea) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(PlaceLogoWindow(c.width, c.height, c.border, c.workArea), c.expected);
}

constexpr PixelRect kScreen{0, 0, 1024, 768};

INSTANTIATE_TEST_SUITE_P(
    Cases, LogoPlacementTest,
    ::testing::Values(
        PlacementCase{"SmallerAtItsOwnSize", 900, 700, 0, kScreen, {{62, 34, 900, 700}, 900, 700}},
        PlacementCase{"FramedAtItsOwnSize", 900, 700, 2, kScreen, {{61, 33, 902, 702}, 900, 700}},
        PlacementCase{"ExactlyTheScreen", 1024, 768, 0, kScreen, {{0, 0, 1024, 768}, 1024, 768}},
        // 4:3 on 4:3: both sides meet their edges.
        PlacementCase{"LargerOfTheScreensAspect", 2000, 1500, 0, kScreen, {{0, 0, 1024, 768}, 1024, 768}},
        PlacementCase{"LargerFramed", 2000, 1500, 2, kScreen, {{0, 0, 1023, 768}, 1021, 766}},
        PlacementCase{"TooWideOnly", 2048, 100, 0, kScreen, {{0, 359, 1024, 50}, 1024, 50}},
        PlacementCase{"TooTallOnly", 100, 1536, 0, kScreen, {{487, 0, 50, 768}, 50, 768}},
        PlacementCase{"ALineStaysAPixel", 4096, 1, 0, kScreen, {{0, 383, 1024, 1}, 1024, 1}},
        // A second monitor to the left of the primary one, its work area above a task bar.
        PlacementCase{"OnAWorkAreaOffTheOrigin", 300, 200, 0, {-1280, 0, 1280, 984}, {{-790, 392, 300, 200}, 300, 200}}),
    [](const auto& info) { return info.param.name; });

TEST(ComposeOverBackgroundTest, BlendsEachPixelByItsAlpha) {
    // Opaque red, fully transparent blue, half-transparent white; background 0x00336699
    // is red 0x99, green 0x66, blue 0x33.
    const Picture picture{3, 1, {0xFF, 0x00, 0x00, 0xFF,  //
                                 0x00, 0x00, 0xFF, 0x00,  //
                                 0xFF, 0xFF, 0xFF, 0x80}};
    const std::vector<std::uint8_t> expected = {
        0x00, 0x00, 0xFF, 0,  // B G R X: the red as it is
        0x33, 0x66, 0x99, 0,  // the background shows through
        0x99, 0xB3, 0xCC, 0,  // halfway between white and the background
    };
    EXPECT_EQ(ComposeOverBackground(picture, 0x00336699), expected);
}

}  // namespace
}  // namespace qm
