// The layer as the wizard's test run hosts it, in a program that draws at each monitor's
// DPI: it must count in the game's pixels, as the Launcher does, so that the box, the
// re-centre point and the dead zone the user tries are the ones the player gets. Above
// 96 DPI the game's pixels are larger than the screen's; the cursor is moved from the
// Linux side with xdotool, in the screen's own pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/process_win32.h"
#include "platform/os/text_win32.h"
#include "platform/window_toolkit/dpi_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/standin_log.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"
#include "tests/support/xdotool_win32.h"
#include "translator/translator_host_win32.h"

namespace qm::translator {
namespace {

using testing::JobProcess;
using testing::RunXdotool;
using testing::VisibleWindowOf;

using SetProcessDpiAwarenessContextCall = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);

// Aware of each monitor's DPI, as the wizard's manifest makes it.
void BecomeAwareOfEachMonitor() {
    const auto call = reinterpret_cast<SetProcessDpiAwarenessContextCall>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (call) call(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

// Waits with the host's timers running, as the wizard's own wait for the game does.
template <typename Condition>
bool RunUntil(Condition condition, DWORD milliseconds = 5000) {
    return testing::WaitUntil([&] {
        LetPendingEventsRun();
        return condition();
    }, milliseconds);
}

// Over the game, outside the box the cursor is held in.
constexpr POINT kOutsideTheBox{250, 220};

class HostPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BecomeAwareOfEachMonitor();
        SetCursorPos(1, 1);
        Bytes game;
        std::string path = QM_STANDIN_GAME;
        std::replace(path.begin(), path.end(), '/', '\\');
        ASSERT_TRUE(ReadWholeFile(path, game));
        ASSERT_TRUE(CreateNewFile(folder_.File("Spiel.exe"), game));
        folder_.Write("Spiel.ini",
                      "[RPG_RT]\r\nGameTitle=Pixel\r\nTimeLimit=60\r\nWindowX=400\r\nWindowY=300\r\n");
        ASSERT_TRUE(game_.Start(Widen(folder_.File("Spiel.exe"))));
        ASSERT_TRUE(testing::WaitUntil(
            [&] { return (window_ = VisibleWindowOf(game_.id())) != nullptr; }, testing::kWindowWait));
        ASSERT_TRUE(testing::WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
        ASSERT_TRUE(host_.Start());
        host_.FollowGame(game_.id());
    }
    void TearDown() override {
        host_.Stop();
        folder_.Write("standin.quit", "");
        EXPECT_TRUE(game_.WaitForExit(5000));
    }

    // In the game's pixels, as the game itself sees them.
    POINT InTheGame(int x, int y) const {
        const ui::ThreadPixels gamePixels(ui::ThreadPixels::kGame);
        POINT point{x, y};
        ClientToScreen(window_, &point);
        return point;
    }
    static POINT CursorInGamePixels() {
        const ui::ThreadPixels gamePixels(ui::ThreadPixels::kGame);
        POINT cursor{};
        GetCursorPos(&cursor);
        return cursor;
    }
    // Takes the cursor out of the box; the layer brings it back to the game's centre point.
    bool LetTheLayerBringTheCursorBack() const {
        if (!MoveOnTheScreenTo(OnTheScreen(InTheGame(kOutsideTheBox.x, kOutsideTheBox.y))))
            return false;
        const POINT centre = InTheGame(100, 100);
        return RunUntil([&] {
            const POINT cursor = CursorInGamePixels();
            return cursor.x == centre.x && cursor.y == centre.y;
        });
    }
    // In the screen's pixels, as xdotool moves.
    static POINT CursorOnTheScreen() {
        POINT cursor{};
        GetCursorPos(&cursor);
        return cursor;
    }
    // A point of the game's pixels in the screen's, as the system scales the game's.
    static POINT OnTheScreen(POINT inGamePixels) {
        const int dpi = ui::SystemDpi();
        return {MulDiv(inGamePixels.x, dpi, 96), MulDiv(inGamePixels.y, dpi, 96)};
    }
    static bool MoveOnTheScreenTo(POINT place) {
        return RunXdotool("mousemove " + std::to_string(place.x) + " " + std::to_string(place.y));
    }
    std::vector<std::string> Log() const { return testing::LogLines(folder_.Read("standin.log")); }

    testing::TempFolder folder_;
    JobProcess game_;
    HWND window_ = nullptr;
    // Motion only, a dead zone of 6 pixels.
    TranslatorHost host_{[] { return MouseSettings{{0, 0, 1, 1, 1, 1}, 6}; },
                         /*programDrawsAtTheMonitorsDpi=*/true};
};

// The cursor taken out of the box comes back to the point 100, 100 of the game's own
// pixels.
TEST_F(HostPixelsTest, TheCursorComesBackToTheGamesOwnCentrePoint) {
    const POINT centre = InTheGame(100, 100);
    EXPECT_TRUE(LetTheLayerBringTheCursorBack()) << "held at " << CursorInGamePixels().x << ", " << CursorInGamePixels().y
        << " in the game's pixels, not at " << centre.x << ", " << centre.y;
}

// Twelve screen pixels to the right are past a dead zone of six game pixels only where a
// game pixel is one screen pixel.
TEST_F(HostPixelsTest, TheDeadZoneCountsInTheGamesPixels) {
    ASSERT_TRUE(LetTheLayerBringTheCursorBack());
    const POINT start = CursorOnTheScreen();
    RunUntil([] { return false; }, 300);  // the cursor stands: the arrows are let go
    const std::size_t mark = Log().size();
    ASSERT_TRUE(MoveOnTheScreenTo({start.x + 12, start.y}));
    RunUntil([] { return false; }, 500);
    const std::vector<std::string> lines = Log();
    const bool right = std::find(lines.begin() + std::min(mark, lines.size()), lines.end(),
                                 "down 39") != lines.end();
    const int screenPixelsPerGamePixel = ui::SystemDpi() / 96;
    EXPECT_EQ(right, 12 / screenPixelsPerGamePixel > 6)
        << "at " << ui::SystemDpi() << " DPI: " << folder_.Read("standin.log");
}

}  // namespace
}  // namespace qm::translator
