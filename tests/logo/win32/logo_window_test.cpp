// The start logo's window on a 1024 x 768 screen, read back from the screen: centred and
// whole, scaled down when it is larger than the work area, and at the same place and
// size whether the Launcher shows it or the wizard's preview does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "logo/logo_window_win32.h"
#include "platform/os/process_win32.h"
#include "platform/window_toolkit/dpi_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/screen_pixels_win32.h"

namespace qm {
namespace {

// Four quadrants of their own colour (0xRRGGBB), so that a corner cut off shows.
constexpr std::uint32_t kTopLeft = 0xC02020, kTopRight = 0x20C020, kBottomLeft = 0x2020C0,
                        kBottomRight = 0xC0C020;

Picture Quadrants(int width, int height) {
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const std::uint32_t c = bottom ? (right ? kBottomRight : kBottomLeft)
                                           : (right ? kTopRight : kTopLeft);
            std::uint8_t* p = &picture.rgba[(std::size_t(y) * width + x) * 4];
            p[0] = c >> 16 & 0xFF, p[1] = c >> 8 & 0xFF, p[2] = c & 0xFF, p[3] = 0xFF;
        }
    }
    return picture;
}

struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows top-down
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Screen ReadScreen() {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    return {width, height, testing::ScreenPixels({0, 0, width, height})};
}

bool Near(std::uint32_t seen, std::uint32_t wanted) {
    constexpr int kTolerance = 24;  // the halftone stretching blends at the quadrants' edges
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(seen >> shift & 0xFF) - int(wanted >> shift & 0xFF)) > kTolerance) return false;
    return true;
}

// Where the picture's top-left colour starts and its bottom-right one ends on the screen.
struct Seen {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const Seen&) const = default;
};

Seen FindPicture(const Screen& screen) {
    Seen seen;
    for (int y = 0; y < screen.height && seen.top < 0; ++y)
        for (int x = 0; x < screen.width && seen.top < 0; ++x)
            if (screen.at(x, y) == kTopLeft) seen.left = x, seen.top = y;
    for (int y = screen.height - 1; y >= 0 && seen.bottom < 0; --y)
        for (int x = screen.width - 1; x >= 0 && seen.bottom < 0; --x)
            if (screen.at(x, y) == kBottomRight) seen.right = x + 1, seen.bottom = y + 1;
    return seen;
}

std::string Describe(const Seen& s) {
    return std::to_string(s.left) + "," + std::to_string(s.top) + " to " + std::to_string(s.right) +
           "," + std::to_string(s.bottom);
}

// Shows the logo as its caller does and reads where it stands once it has painted.
Seen ShownAs(LogoWindowStyle style, bool monitorPixels, const Picture& picture, bool framed) {
    LogoWindow logo(std::move(style));
    {
        const ui::ThreadPixels pixels(ui::ThreadPixels::kMonitor, monitorPixels);
        EXPECT_TRUE(logo.Show(&picture, framed));
    }
    Seen seen;
    testing::WaitUntil([&] {
        LetPendingEventsRun();
        seen = FindPicture(ReadScreen());
        return seen.bottom >= 0;
    }, 3000);
    const Screen screen = ReadScreen();
    // Whole: each quadrant's colour just inside the corners it owns.
    EXPECT_TRUE(Near(screen.at(seen.right - 1, seen.top), kTopRight)) << Describe(seen);
    EXPECT_TRUE(Near(screen.at(seen.left, seen.bottom - 1), kBottomLeft)) << Describe(seen);
    logo.Close();
    LetPendingEventsRun();
    return seen;
}

struct LogoCase {
    const char* name;
    int width;
    int height;
    bool framed;
    int shownWidth;  // on a 1024 x 768 work area
    int shownHeight;
};

class LogoWindowPlaceTest : public ::testing::TestWithParam<LogoCase> {};

TEST_P(LogoWindowPlaceTest, CentredWholeAndTheSameForTheLauncherAndThePreview) {
    const LogoCase& c = GetParam();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ASSERT_EQ(work.right - work.left, 1024) << "the case is made for a 1024 x 768 screen";
    ASSERT_EQ(work.bottom - work.top, 768);
    const Picture picture = Quadrants(c.width, c.height);
    const Seen byLauncher = ShownAs({.activates = false}, true, picture, c.framed);
    const Seen byPreview = ShownAs(
        {.pictureBackground = COLOR_WINDOW, .keepsProgramRunning = true}, false, picture, c.framed);
    EXPECT_EQ(byLauncher.right - byLauncher.left, c.shownWidth) << Describe(byLauncher);
    EXPECT_EQ(byLauncher.bottom - byLauncher.top, c.shownHeight) << Describe(byLauncher);
    // Centred: as much room on either side, give or take the pixel an odd split leaves.
    EXPECT_LE(std::abs(byLauncher.left - (1024 - byLauncher.right)), 2) << Describe(byLauncher);
    EXPECT_LE(std::abs(byLauncher.top - (768 - byLauncher.bottom)), 2) << Describe(byLauncher);
    EXPECT_EQ(byPreview, byLauncher) << Describe(byPreview) << " beside " << Describe(byLauncher);
}

INSTANTIATE_TEST_SUITE_P(
    Logos, LogoWindowPlaceTest,
    ::testing::Values(LogoCase{"Of900x700", 900, 700, false, 900, 700},
                      LogoCase{"Of900x700Framed", 900, 700, true, 900, 700},
                      LogoCase{"Of2000x1500", 2000, 1500, false, 1024, 768},
                      LogoCase{"Of2000x1500Framed", 2000, 1500, true, 1021, 766}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
