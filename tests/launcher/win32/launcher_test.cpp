// The Launcher end to end under Wine: a game folder with the Launcher and its settings
// block as RPG_RT.exe and the stand-in runtime as RPG.res. The mouse is moved and clicked
// from the Linux side with xdotool, as a player's mouse would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "installer/settings_block.h"
#include "logo/logo_layout.h"
#include "platform/file_steps/staged_files.h"
#include "platform/window_toolkit/gdi_win32.h"
#include "platform/os/text_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/screen_pixels_win32.h"
#include "tests/support/standin_log.h"
#include "tests/support/standin_program_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"
#include "tests/support/xdotool_win32.h"

namespace qm::launcher {
namespace {

using testing::JobProcess;
using testing::RunXdotool;
using testing::ScreenPixels;
using testing::VisibleWindowOf;
using testing::WaitUntil;

constexpr char kTitle[] = "Das Testspiel";
// A loaded machine may take long to show a program's first window.
constexpr DWORD kWindowWait = 30000;

std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

Bytes FileBytes(const std::string& path) {
    Bytes content;
    EXPECT_TRUE(ReadWholeFile(path, content)) << path;
    return content;
}


// The game's window while it is the only one of its caption: a namesake comes only later.
HWND GameWindow() { return FindWindowA(nullptr, kTitle); }

// A windowed game away from the screen's top-left corner, as a player has it.
constexpr POINT kAwayFromTheCorner{400, 300};

POINT Cursor() {
    POINT cursor{};
    GetCursorPos(&cursor);
    return cursor;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

bool MoveMouseTo(POINT place) {
    return RunXdotool("mousemove " + std::to_string(place.x) + " " + std::to_string(place.y));
}

bool BecomesForegroundWindow(HWND window) {
    return WaitUntil([&] { return GetForegroundWindow() == window; }, 5000);
}

// Another program beside the game: the stand-in under a caption of its own (or the game's,
// as a file window of the game's folder has), its window's corner at `place`, logging the
// keys it receives. Started, it becomes the foreground window.
class OtherProgram : public testing::StandinProgram {
public:
    explicit OtherProgram(const std::string& caption = "Zeuge", POINT place = {0, 0})
        : StandinProgram({.caption = caption, .place = place}) {}
    // A spot on its window, clear of the game's.
    static constexpr POINT kSpot{150, 150};
};

// A logo whose left half is opaque red and whose right half is fully transparent.
Picture HalfRedLogo(int width, int height) {
    Picture logo{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) {
            std::uint8_t* pixel = &logo.rgba[(std::size_t(y) * width + x) * 4];
            pixel[0] = 0xFF;
            pixel[3] = 0xFF;
        }
    return logo;
}

class LauncherTest : public ::testing::Test {
protected:
    // Wine does not see xdotool's moves over the bare screen, and it takes a program's move
    // of the cursor to the spot where it last saw the cursor for no move. A case that left
    // the cursor where the next case's layer puts it back would keep that layer from moving
    // it, so each case starts from a spot where no layer puts the cursor.
    void SetUp() override { SetCursorPos(1, 1); }

    // The Launcher image with the block of `bag` (none when it is null) as RPG_RT.exe,
    // and the stand-in runtime as RPG.res with its ini, its window's corner at `place`.
    void Install(const PropertyBag* bag, bool withGame = true, POINT place = {0, 0}) {
        Bytes launcher = FileBytes(WindowsPath(QM_LAUNCHER_IMAGE));
        if (bag) AppendSettingsBlock(launcher, *bag);
        ASSERT_TRUE(CreateNewFile(folder_.File("RPG_RT.exe"), launcher));
        if (!withGame) return;
        ASSERT_TRUE(testing::CopyStandinTo(folder_.File("RPG.res")));
        folder_.Write("RPG.ini", testing::StandinIni(kTitle, 60, place));
    }

    // A game installed with the mouse settings given, its window's corner at `place`.
    void InstallWithMouse(const std::string& maus, POINT place) {
        PropertyBag bag;
        bag.Write("Maus", maus);
        bag.Write("Title", std::string(kTitle));
        Install(&bag, true, place);
    }

    // The whole mouse layer on a game away from the screen's corner, which is the foreground
    // window.
    void PlayAwayFromTheCorner() {
        InstallWithMouse("1111116", kAwayFromTheCorner);
        StartLauncher();
        WaitForGame();
        ASSERT_TRUE(BecomesForegroundWindow(game_));
    }

    // A point of the game window's client area, on the screen.
    POINT InTheGame(int x, int y) const {
        POINT point{x, y};
        ClientToScreen(game_, &point);
        return point;
    }

    // A game whose layer holds Down: down only, a dead zone of 12 pixels, a move down past
    // it, then a creep sideways inside it, which keeps "down" in force: each tick presses
    // it again and never releases it. The creep goes on while `creeping` lives.
    void PlayHoldingDown(std::unique_ptr<testing::Xdotool>& creeping) {
        InstallWithMouse("00010012", kAwayFromTheCorner);
        StartLauncher();
        WaitForGame();
        ASSERT_TRUE(BecomesForegroundWindow(game_));
        ASSERT_TRUE(MoveMouseTo(InTheGame(20, 100)));
        WaitForTheLayerToAct();
        ASSERT_TRUE(MoveMouseTo(InTheGame(20, 150)));
        const POINT start = InTheGame(21, 150);
        std::string creep;
        for (int x = 0; x < 160; ++x)
            creep += " mousemove " + std::to_string(start.x + x) + " " +
                     std::to_string(start.y) + " sleep 0.015";
        creeping = std::make_unique<testing::Xdotool>(creep);
        ASSERT_TRUE(WaitUntil([&] { return LoggedSince(0, "down 40"); }, 3000))
            << folder_.Read("standin.log");
        ASSERT_TRUE(GetAsyncKeyState(VK_DOWN) & 0x8000) << "the arrow is not held";
    }

    // The layer has taken in the last move once the game's log stays as it is for six
    // ticks: an arrow pressed for that move is released by the first still sample.
    void WaitForTheLayerToAct() {
        std::size_t lines = Log().size();
        ULONGLONG quietSince = GetTickCount64();
        ASSERT_TRUE(WaitUntil([&] {
            const std::size_t now = Log().size();
            if (now != lines) {
                lines = now;
                quietSince = GetTickCount64();
            }
            return GetTickCount64() - quietSince >= 300;
        }, 5000)) << "the layer keeps sending keys: " << folder_.Read("standin.log");
    }

    // Left, up, right, down from the centre of the cursor's box in the game: each move
    // jumps well past a dead zone of 6 pixels.
    void ExpectArrowsAsTheCursorMoves() {
        ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
        const struct {
            POINT to;
            int key;
        } steps[] = {{InTheGame(60, 100), 37}, {InTheGame(60, 40), 38},
                     {InTheGame(100, 40), 39}, {InTheGame(100, 100), 40}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.key);
            WaitForTheLayerToAct();
            if (HasFatalFailure()) return;
            const std::size_t mark = Log().size();
            ASSERT_TRUE(MoveMouseTo(step.to));
            ExpectOnlyKeyDown(mark, step.key);
        }
    }

    void StartLauncher(const std::wstring& arguments = L"") {
        ASSERT_TRUE(launcher_.Start(Widen(folder_.File("RPG_RT.exe")), arguments));
    }

    void WaitForGame() {
        ASSERT_TRUE(WaitUntil([&] { return (game_ = GameWindow()) != nullptr; }, kWindowWait))
            << "no game window";
    }

    // The game ends; the Launcher must end with it.
    void EndGame() {
        folder_.Write("standin.quit", "");
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(game_); })) << "the game goes on";
        ASSERT_TRUE(launcher_.WaitForExit(5000)) << "the Launcher outlived the game";
        EXPECT_EQ(launcher_.ExitCode(), 0u);
    }

    std::vector<std::string> Log() const { return testing::LogLines(folder_.Read("standin.log")); }

    bool LoggedSince(std::size_t mark, const std::string& line) const {
        const std::vector<std::string> lines = Log();
        return std::find(lines.begin() + std::min(mark, lines.size()), lines.end(), line) !=
               lines.end();
    }

    // Waits for the line; all the keys pressed meanwhile must be the expected ones, and
    // the cursor standing still again releases that key.
    void ExpectOnlyKeyDown(std::size_t mark, int key) {
        const std::string wanted = "down " + std::to_string(key);
        ASSERT_TRUE(WaitUntil([&] { return LoggedSince(mark, wanted); }, 3000))
            << wanted << " never came: " << folder_.Read("standin.log");
        ASSERT_TRUE(WaitUntil([&] { return LoggedSince(mark, "up " + std::to_string(key)); }, 3000))
            << "the still cursor did not release " << key;
        const std::vector<std::string> lines = Log();
        for (auto line = lines.begin() + mark; line != lines.end(); ++line) {
            if (line->rfind("down ", 0) == 0) {
                EXPECT_EQ(*line, wanted);
            }
        }
    }

    // The lines since the mark that press a key.
    std::size_t KeyDownsSince(std::size_t mark) const {
        const std::vector<std::string> lines = Log();
        return static_cast<std::size_t>(std::count_if(
            lines.begin() + std::min(mark, lines.size()), lines.end(),
            [](const std::string& line) { return line.rfind("down ", 0) == 0; }));
    }

    std::size_t KeyCount(const std::string& line) const {
        const std::vector<std::string> lines = Log();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    testing::TempFolder folder_{"Mein Spiel"};  // a blank in the folder name
    JobProcess launcher_;
    HWND game_ = nullptr;  // found once the game has started
};

struct EndCase {
    std::string name;
    std::optional<PropertyBag> bag;
    bool withGame;
};

class LauncherEndTest : public LauncherTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LauncherEndTest, EndsAtOnceAndStartsNothing) {
    const std::optional<PropertyBag>& bag = GetParam().bag;
    Install(bag ? &*bag : nullptr, GetParam().withGame);
    StartLauncher();
    ASSERT_TRUE(launcher_.WaitForExit(5000));
    EXPECT_EQ(launcher_.ExitCode(), 0u);
    EXPECT_FALSE(FileExists(folder_.File("standin.log")));
}

INSTANTIATE_TEST_SUITE_P(Blocks, LauncherEndTest,
                         ::testing::Values(EndCase{"NoBlockAndNoGame", std::nullopt, false}),
                         [](const auto& info) { return info.param.name; });

// The game is the process the Launcher started: a title that is empty, or that the editor
// left with a blank or in quotes where the game's caption has none, changes nothing.
class LauncherTitleTest : public LauncherTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LauncherTitleTest, TheLayerActsOnTheGameWhateverTheTitle) {
    PropertyBag bag;
    bag.Write("Maus", std::string("0011116"));
    bag.Write("Title", std::string(GetParam()));
    Install(&bag, true, kAwayFromTheCorner);
    StartLauncher();
    WaitForGame();
    ASSERT_TRUE(BecomesForegroundWindow(game_));
    ExpectArrowsAsTheCursorMoves();
    EndGame();
}

INSTANTIATE_TEST_SUITE_P(Titles, LauncherTitleTest,
                         ::testing::Values("", "Das Testspiel ", "\"Das Testspiel\""),
                         [](const auto& info) {
                             const std::string title = info.param;
                             if (title.empty()) return std::string("Empty");
                             return std::string(title.front() == '"' ? "InQuotes" : "TrailingBlank");
                         });

// Without a block that reads, the player's double click still starts the game: with no
// logo and no mouse layer, as if the Launcher were not there.
class LauncherWithoutBlockTest : public LauncherTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(LauncherWithoutBlockTest, StartsTheGamePlain) {
    const bool damaged = GetParam();
    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string(kTitle));
    Install(damaged ? &bag : nullptr);
    if (damaged) {
        // The block's type tag lies on the image's last byte: spoil it.
        Bytes launcher = FileBytes(folder_.File("RPG_RT.exe"));
        launcher[FileBytes(WindowsPath(QM_LAUNCHER_IMAGE)).size() - 1] ^= 0xFF;
        ASSERT_TRUE(ReplaceStaged(RealFiles(), folder_.File("RPG_RT.exe"), launcher, {}, nullptr));
    }
    StartLauncher();
    bool launcherShowedAWindow = false;
    ASSERT_TRUE(WaitUntil([&] {
        launcherShowedAWindow |= VisibleWindowOf(launcher_.id()) != nullptr;
        return GameWindow() != nullptr;
    }, kWindowWait)) << "the game did not start";
    EXPECT_FALSE(launcherShowedAWindow);
    // No mouse layer: a move far past any dead zone gives the game no arrow key.
    ASSERT_TRUE(RunXdotool("mousemove 100 100"));
    ASSERT_TRUE(RunXdotool("mousemove 20 100"));
    Sleep(500);  // ten ticks of a translator, were one running
    for (const char* arrow : {"down 37", "down 38", "down 39", "down 40"})
        EXPECT_EQ(KeyCount(arrow), 0u) << arrow;
    EndGame();
}

INSTANTIATE_TEST_SUITE_P(Blocks, LauncherWithoutBlockTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Damaged" : "Missing"; });

class LauncherArgumentsTest : public LauncherTest,
                              public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(LauncherArgumentsTest, WithOnlyATitleStartsTheGameAtOnceWithItsArguments) {
    PropertyBag bag;
    bag.Write("Title", std::string(kTitle));
    Install(&bag);
    StartLauncher(GetParam());
    bool launcherShowedAWindow = false;
    ASSERT_TRUE(WaitUntil([&] {
        launcherShowedAWindow |= VisibleWindowOf(launcher_.id()) != nullptr;
        return GameWindow() != nullptr;
    }, kWindowWait));
    EXPECT_FALSE(launcherShowedAWindow);
    // Started by its full path, quoted, then the Launcher's own arguments as they stood.
    std::string expected = "command \"" + folder_.File("RPG.res") + "\"";
    if (*GetParam()) expected += " " + Narrow(GetParam());
    EXPECT_TRUE(WaitUntil([&] { return LoggedSince(0, expected); }, 3000)) << folder_.Read("standin.log");
    EndGame();
}

INSTANTIATE_TEST_SUITE_P(CommandLines, LauncherArgumentsTest,
                         ::testing::Values(L"", L"TestPlay ShowTitle Window",
                                           L"TestPlay \"Mein Spiel\"  Window"),
                         [](const auto& info) {
                             return info.index == 0 ? "None" : info.index == 1 ? "EditorTestPlay"
                                                                               : "QuotedBlank";
                         });

class LauncherLogoTest : public LauncherTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LauncherLogoTest, ShowsTheLogoInItsSizeThenTheGame) {
    const bool framed = GetParam();
    PropertyBag bag;
    bag.Write("Title", std::string(kTitle));
    bag.Write("Picture", static_cast<std::int16_t>(framed ? 1 : 0));
    bag.Write("Image", HalfRedLogo(300, 150));
    Install(&bag);
    StartLauncher();

    HWND logo = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (logo = VisibleWindowOf(launcher_.id())) != nullptr; },
                          kWindowWait));
    EXPECT_EQ(GameWindow(), nullptr) << "the game started before the logo's time was up";
    EXPECT_NE(GetForegroundWindow(), logo) << "the logo took the keyboard";
    RECT place{};
    GetWindowRect(logo, &place);
    const TwipsSize expected = framed ? TwipsSize{4530, 2280} : TwipsSize{4500, 2250};
    const ui::WindowDc screenDc;
    const HDC screen = screenDc.get();
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    EXPECT_EQ(place.right - place.left, MulDiv(expected.width, dpi, 1440));
    EXPECT_EQ(place.bottom - place.top, MulDiv(expected.height, dpi, 1440));
    // The picture's opaque half, and its transparent half showing the background.
    const int inset = framed ? 1 : 0;
    EXPECT_TRUE(WaitUntil([&] {
        return GetPixel(screen, place.left + inset + 20, place.top + inset + 20) == RGB(255, 0, 0);
    }, 3000));
    EXPECT_EQ(GetPixel(screen, place.left + inset + 280, place.top + inset + 20),
              GetSysColor(COLOR_INFOBK));
    if (framed) {
        EXPECT_EQ(GetPixel(screen, place.left, place.top), GetSysColor(COLOR_WINDOWFRAME));
    }

    // The logo stays until the game's window shows, then goes: the desktop never shows
    // between them.
    bool neither = false;
    ASSERT_TRUE(WaitUntil([&] {
        const HWND game = GameWindow();
        const bool gameShown = game && IsWindowVisible(game);
        const bool logoShown = IsWindow(logo) && IsWindowVisible(logo);
        neither |= !gameShown && !logoShown;
        return gameShown && !logoShown;
    }, kWindowWait)) << "the logo stayed after the game showed";
    EXPECT_FALSE(neither) << "the logo went before the game's window showed";
    WaitForGame();
    EXPECT_TRUE(BecomesForegroundWindow(game_)) << "the game did not become the foreground window";
    EndGame();
}

INSTANTIATE_TEST_SUITE_P(Frames, LauncherLogoTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Framed" : "Plain"; });

std::vector<std::uint32_t> OpaquePixels(const Picture& picture) {
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        pixels.push_back(std::uint32_t{picture.rgba[i]} << 16 | picture.rgba[i + 1] << 8 |
                         picture.rgba[i + 2]);
    return pixels;
}

// A logo file as the wizard loads it, carried in the block in its packed form: the
// Launcher shows every pixel as it was loaded.
class LauncherPackedLogoTest : public LauncherTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(LauncherPackedLogoTest, ShowsEveryPixelAsLoaded) {
    Picture logo;
    ASSERT_TRUE(LoadPictureFile(WindowsPath(std::string(QM_TEST_DATA) + "/" + GetParam()), logo));
    PropertyBag bag;
    bag.Write("Title", std::string(kTitle));
    bag.Write("Picture", std::int16_t{0});
    bag.Write("Image", logo);
    Install(&bag);
    StartLauncher();

    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = VisibleWindowOf(launcher_.id())) != nullptr; },
                          kWindowWait));
    RECT place{};
    GetWindowRect(window, &place);
    const RECT picture{place.left, place.top, place.left + logo.width, place.top + logo.height};
    const std::vector<std::uint32_t> expected = OpaquePixels(logo);
    std::vector<std::uint32_t> shown;
    // The window may show before it has painted: poll again until the logo's time is up.
    WaitUntil([&] { return (shown = ScreenPixels(picture)) == expected; }, 800);
    ASSERT_EQ(shown.size(), expected.size());
    std::size_t differing = 0, first = expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (shown[i] == expected[i]) continue;
        if (differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << "first at x " << first % logo.width << ", y " << first / logo.width;

    WaitForGame();
    EndGame();
}

INSTANTIATE_TEST_SUITE_P(Logos, LauncherPackedLogoTest,
                         ::testing::Values("logo_photo.jpg", "logo_flat.gif"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(LauncherTest, MouseMotionBecomesArrowKeys) {
    InstallWithMouse("0011116", {0, 0});  // motion only: a stray click sends nothing
    StartLauncher();
    WaitForGame();
    ExpectArrowsAsTheCursorMoves();
    EndGame();
}

TEST_F(LauncherTest, ButtonsBecomeEnterAndEscapeForTheGameWindow) {
    PropertyBag bag;
    bag.Write("Maus", std::string("1100006"));  // buttons only
    bag.Write("Title", std::string(kTitle));
    Install(&bag);
    StartLauncher();
    WaitForGame();
    ASSERT_TRUE(BecomesForegroundWindow(game_));
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    WaitForTheLayerToAct();
    ASSERT_TRUE(RunXdotool("click 3"));
    ASSERT_TRUE(WaitUntil([&] { return KeyCount("up 27") == 1; }, 3000)) << folder_.Read("standin.log");
    ASSERT_TRUE(RunXdotool("click 1"));
    ASSERT_TRUE(WaitUntil([&] { return KeyCount("up 13") == 1; }, 3000)) << folder_.Read("standin.log");
    const std::vector<std::string> lines = Log();
    const auto escape = std::find(lines.begin(), lines.end(), "down 27");
    const auto enter = std::find(lines.begin(), lines.end(), "down 13");
    ASSERT_NE(escape, lines.end());
    ASSERT_NE(enter, lines.end());
    EXPECT_EQ(*(escape + 1), "up 27");
    EXPECT_EQ(*(enter + 1), "up 13");
    EXPECT_LT(escape, enter);
    EXPECT_EQ(KeyCount("down 13"), 1u);
    EXPECT_EQ(KeyCount("down 27"), 1u);
    for (const char* arrow : {"down 37", "down 38", "down 39", "down 40"})
        EXPECT_EQ(KeyCount(arrow), 0u) << arrow;
    EndGame();
}

TEST_F(LauncherTest, AwayFromTheCornerTheCursorStaysOnTheGameAndAClickIsEnter) {
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    const HWND game = game_;
    // Off the game to its lower right, where the screen's own box would never bring the
    // cursor back. The move itself is a down arrow (an up one would choose Exit and end the
    // stand-in game at the Enter below).
    ASSERT_TRUE(MoveMouseTo({900, 700}));
    EXPECT_TRUE(WaitUntil([&] { return Same(Cursor(), InTheGame(100, 100)); }, 3000))
        << "the cursor was not brought into the game: " << Cursor().x << ", " << Cursor().y;
    WaitForTheLayerToAct();
    ASSERT_TRUE(testing::ClickWhereTheCursorIs());
    ASSERT_TRUE(WaitUntil([&] { return KeyCount("up 13") == 1; }, 3000)) << folder_.Read("standin.log");
    EXPECT_EQ(KeyCount("down 13"), 1u);
    EXPECT_EQ(GetForegroundWindow(), game) << "the click landed beside the game";
    ExpectArrowsAsTheCursorMoves();
    EndGame();
}

// A game window that moves while the layer acts: the cursor is brought back to where the
// game now is, never to where it was.
TEST_F(LauncherTest, AMovedGameGetsTheCursorBackWhereItNowIs) {
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    const HWND game = game_;
    const POINT before = InTheGame(100, 100);
    ASSERT_TRUE(MoveMouseTo(before));
    WaitForTheLayerToAct();
    ASSERT_TRUE(SetWindowPos(game, nullptr, 150, 120, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    const POINT now = InTheGame(100, 100);
    ASSERT_FALSE(Same(now, before));
    ASSERT_TRUE(MoveMouseTo({900, 700}));  // a down arrow, off the game at either place
    bool sentToTheOldPlace = false;
    EXPECT_TRUE(WaitUntil([&] {
        const POINT cursor = Cursor();
        sentToTheOldPlace |= Same(cursor, before);
        return Same(cursor, now);
    }, 3000)) << "the cursor was not brought into the game: " << Cursor().x << ", " << Cursor().y;
    EXPECT_FALSE(sentToTheOldPlace);
    EndGame();
}

// Another program as the foreground window, under a caption of its own or under the game's
// own caption (a file window of the game's folder): it gets no key, the cursor is the
// player's, and the arrows come back when the game does.
class LauncherOtherProgramTest : public LauncherTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(LauncherOtherProgramTest, GetsNoArrowsAndTheCursorIsFree) {
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    const HWND game = game_;
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    WaitForTheLayerToAct();

    OtherProgram other(GetParam());
    ASSERT_TRUE(BecomesForegroundWindow(other.window()));
    const std::size_t mark = Log().size();
    Sleep(500);  // ten ticks: the layer has seen the other program in the foreground
    const std::size_t settled = other.Log().size();
    // The player moves about over the other program and clicks there.
    for (POINT spot : {OtherProgram::kSpot, POINT{700, 650}, POINT{60, 200}}) {
        ASSERT_TRUE(MoveMouseTo(spot));
        Sleep(300);  // six ticks of the layer
        EXPECT_TRUE(Same(Cursor(), spot)) << "moved to " << Cursor().x << ", " << Cursor().y;
    }
    ASSERT_TRUE(RunXdotool("click 1"));
    Sleep(300);
    const std::string otherLog = other.Log();
    for (const char* key : {"down 37", "down 38", "down 39", "down 40", "down 13"})
        EXPECT_EQ(Occurrences(otherLog, key), 0u) << key << " reached the other program";
    EXPECT_EQ(otherLog.substr(std::min(settled, otherLog.size())), "")
        << "keys kept reaching the other program: " << otherLog;
    const std::vector<std::string> behind = Log();
    for (auto line = behind.begin() + std::min(mark, behind.size()); line != behind.end(); ++line)
        EXPECT_NE(line->rfind("down ", 0), 0u) << *line << " reached the game behind";

    // A click on the game brings it back: the click is no Enter, the way the cursor went
    // meanwhile is no arrow, and the arrows come back.
    const std::size_t back = Log().size();
    ASSERT_TRUE(MoveMouseTo(InTheGame(150, 120)));
    ASSERT_TRUE(RunXdotool("click 1"));
    ASSERT_TRUE(BecomesForegroundWindow(game));
    Sleep(600);  // twelve ticks with the mouse still
    EXPECT_EQ(KeyDownsSince(back), 0u) << "coming back moved the hero: " << folder_.Read("standin.log");
    ExpectArrowsAsTheCursorMoves();
    EXPECT_EQ(KeyCount("down 13"), 0u) << "the click that brought the game back became an Enter";
    EndGame();
}

INSTANTIATE_TEST_SUITE_P(Captions, LauncherOtherProgramTest, ::testing::Values("Zeuge", kTitle),
                         [](const auto& info) {
                             return std::string(info.param) == kTitle ? "TheGamesCaption"
                                                                      : "ItsOwnCaption";
                         });

TEST_F(LauncherTest, AClickJustBeforeTheStartGivesNoEnter) {
    InstallWithMouse("1111116", kAwayFromTheCorner);
    {
        // The player double-clicks the game's file in another program.
        OtherProgram other;
        ASSERT_TRUE(BecomesForegroundWindow(other.window()));
        ASSERT_TRUE(MoveMouseTo(OtherProgram::kSpot));
        ASSERT_TRUE(RunXdotool("click --repeat 2 1"));
    }
    StartLauncher();
    WaitForGame();
    ASSERT_TRUE(BecomesForegroundWindow(game_));
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    WaitForTheLayerToAct();
    WaitForTheLayerToAct();
    EXPECT_EQ(KeyCount("down 13"), 0u) << folder_.Read("standin.log");
    // A click now is one.
    ASSERT_TRUE(RunXdotool("click 1"));
    EXPECT_TRUE(WaitUntil([&] { return KeyCount("up 13") == 1; }, 3000)) << folder_.Read("standin.log");
    EndGame();
}

TEST_F(LauncherTest, EndingReleasesTheArrowTheGameLeftDownAndFreesTheCursor) {
    {
        std::unique_ptr<testing::Xdotool> creeping;
        ASSERT_NO_FATAL_FAILURE(PlayHoldingDown(creeping));
        EndGame();
        EXPECT_TRUE(WaitUntil([] { return !(GetAsyncKeyState(VK_DOWN) & 0x8000); }, 2000))
            << "the arrow stayed down after the game";
    }
    const POINT away{900, 700};
    ASSERT_TRUE(MoveMouseTo(away));
    Sleep(300);
    EXPECT_TRUE(Same(Cursor(), away)) << "the cursor is held at " << Cursor().x << ", " << Cursor().y;
}

// One notch of the wheel, away from the player and back: one Up, then one Down, each after
// the four releases, as a motion presses its arrow.
TEST_F(LauncherTest, AWheelNotchGivesOneArrow) {
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    for (const auto& [button, key] : {std::pair{4, 38}, std::pair{5, 40}}) {
        SCOPED_TRACE(key);
        WaitForTheLayerToAct();
        if (HasFatalFailure()) return;
        const std::size_t mark = Log().size();
        ASSERT_TRUE(RunXdotool("click " + std::to_string(button)));
        ExpectOnlyKeyDown(mark, key);
        Sleep(300);  // six ticks: a second press would have come by now
        const std::vector<std::string> lines = Log();
        EXPECT_EQ(std::count(lines.begin() + mark, lines.end(), "down " + std::to_string(key)), 1)
            << folder_.Read("standin.log");
    }
    EndGame();
}

// Minimised (by Alt+Space, N, the player's only way while the layer holds the cursor), the
// game may stay the foreground window: it counts as behind, gets no arrow and the cursor is
// free.
TEST_F(LauncherTest, AMinimisedGameGetsNoArrowAndTheCursorIsFree) {
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    WaitForTheLayerToAct();
    ShowWindow(game_, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(game_) != FALSE; }, 3000));
    Sleep(200);  // the layer's poll, and the release when the game went
    const std::size_t mark = Log().size();
    for (POINT spot : {POINT{700, 650}, POINT{60, 200}, POINT{300, 120}}) {
        ASSERT_TRUE(MoveMouseTo(spot));
        Sleep(300);  // six ticks of the layer
        EXPECT_TRUE(Same(Cursor(), spot)) << "moved to " << Cursor().x << ", " << Cursor().y;
    }
    const std::vector<std::string> lines = Log();
    for (auto line = lines.begin() + std::min(mark, lines.size()); line != lines.end(); ++line)
        EXPECT_NE(line->rfind("down ", 0), 0u) << *line << " reached the minimised game";

    ShowWindow(game_, SW_RESTORE);
    SetForegroundWindow(game_);
    ASSERT_TRUE(BecomesForegroundWindow(game_));
    ExpectArrowsAsTheCursorMoves();
    EndGame();
}

// Another program lies over the game without being the foreground window; a click on it
// makes it the foreground window. Whatever the tick saw a moment before, no key reaches it.
TEST_F(LauncherTest, AClickThatMakesAnotherProgramTheForegroundWindowGivesItNoKey) {
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    OtherProgram other("Zeuge", InTheGame(120, 120));
    ASSERT_TRUE(BecomesForegroundWindow(other.window()));
    ASSERT_TRUE(SetWindowPos(other.window(), HWND_TOPMOST, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    ASSERT_TRUE(MoveMouseTo(InTheGame(30, 30)));  // the game, clear of the other program
    ASSERT_TRUE(RunXdotool("click 1"));
    ASSERT_TRUE(BecomesForegroundWindow(game_));
    ASSERT_TRUE(MoveMouseTo(InTheGame(150, 150)));  // inside the box, over the other program
    WaitForTheLayerToAct();
    const std::size_t before = other.Log().size();
    ASSERT_TRUE(RunXdotool("click 1"));
    ASSERT_TRUE(BecomesForegroundWindow(other.window()));
    Sleep(500);  // ten ticks
    const std::string otherLog = other.Log().substr(std::min(before, other.Log().size()));
    EXPECT_EQ(Occurrences(otherLog, "down "), 0u) << "a key reached the other program: " << otherLog;
    EndGame();
}

// An arrow held on the keyboard is the player's: with the mouse still, the layer sends no
// key-up for it, so the hero walks on for as long as the key is held.
TEST_F(LauncherTest, AnArrowHeldOnTheKeyboardIsNeverReleasedByTheLayer) {
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    WaitForTheLayerToAct();
    const std::size_t mark = Log().size();
    ASSERT_TRUE(RunXdotool("keydown Down"));
    Sleep(1000);
    const std::size_t held = Log().size();
    ASSERT_TRUE(RunXdotool("keyup Down"));
    ASSERT_TRUE(WaitUntil([&] { return LoggedSince(held, "up 40"); }, 3000));
    const std::vector<std::string> lines = Log();
    EXPECT_GE(std::count(lines.begin() + mark, lines.begin() + held, "down 40"), 1)
        << folder_.Read("standin.log");
    EXPECT_EQ(std::count(lines.begin() + mark, lines.begin() + held, "up 40"), 0)
        << "the layer released the player's arrow: " << folder_.Read("standin.log");
    EXPECT_EQ(std::count(lines.begin() + mark, lines.end(), "up 40"), 1);
    EndGame();
}

// A held button presses Enter again and again; the player holds Alt meanwhile (for
// Alt+Tab): no press goes out while Alt is down, so the game gets no Alt+Enter.
TEST_F(LauncherTest, AButtonHeldWhileAltIsHeldGivesNoAltEnter) {
    InstallWithMouse("1100006", kAwayFromTheCorner);  // buttons only
    StartLauncher();
    WaitForGame();
    ASSERT_TRUE(BecomesForegroundWindow(game_));
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    WaitForTheLayerToAct();
    const std::size_t mark = Log().size();
    ASSERT_TRUE(testing::ClickWhereTheCursorIs("mousedown 1"));
    ASSERT_TRUE(WaitUntil([&] { return LoggedSince(mark, "up 13"); }, 3000))
        << "a held button gave no Enter: " << folder_.Read("standin.log");
    ASSERT_TRUE(RunXdotool("keydown alt sleep 0.6 keyup alt"));
    // Alt let go, the held button's presses come again.
    const std::size_t altUp = Log().size();
    EXPECT_TRUE(WaitUntil([&] { return LoggedSince(altUp, "down 13"); }, 3000));
    ASSERT_TRUE(RunXdotool("mouseup 1"));
    EXPECT_FALSE(LoggedSince(mark, "sysdown 13")) << "Alt+Enter reached the game: "
                                                   << folder_.Read("standin.log");
    EXPECT_TRUE(LoggedSince(mark, "sysdown 18")) << "the game never saw Alt held";
    EndGame();
}

// The pointer left on the bare screen, over no window of Wine's: the layer's re-centre does
// not take there, and a cursor found where it was put away from is no motion.
TEST_F(LauncherTest, APointerOnTheBareScreenWalksNoHero) {
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    WaitForTheLayerToAct();
    const std::size_t mark = Log().size();
    ASSERT_TRUE(MoveMouseTo({950, 720}));
    Sleep(3000);
    EXPECT_LE(KeyDownsSince(mark), 1u) << folder_.Read("standin.log");
    EndGame();
}

// openbox on the display for one case: Alt+Tab is the window manager's.
class WindowManager {
public:
    WindowManager() {
        EXPECT_TRUE(testing::LinuxCommand("openbox >/dev/null 2>&1 & echo $! >" + pidFile_).Finished());
        Sleep(1000);  // openbox has taken the display
    }
    ~WindowManager() {
        EXPECT_TRUE(testing::LinuxCommand("kill $(cat " + pidFile_ + "); rm -f " + pidFile_).Finished());
        Sleep(500);
    }

private:
    const std::string pidFile_ = "/tmp/qm-openbox-" + std::to_string(GetCurrentProcessId());
};

// Back to the game by Alt+Tab, the cursor far from where the game last saw it: the first
// tick only notes where the cursor is, and no key goes out while Alt is held.
TEST_F(LauncherTest, ComingBackByAltTabMovesNoHero) {
    const WindowManager openbox;
    ASSERT_NO_FATAL_FAILURE(PlayAwayFromTheCorner());
    ASSERT_TRUE(MoveMouseTo(InTheGame(100, 100)));
    WaitForTheLayerToAct();
    OtherProgram other;
    ASSERT_TRUE(BecomesForegroundWindow(other.window()));
    ASSERT_TRUE(MoveMouseTo(OtherProgram::kSpot));
    Sleep(300);
    const std::size_t mark = Log().size();
    ASSERT_TRUE(RunXdotool("key alt+Tab"));
    ASSERT_TRUE(BecomesForegroundWindow(game_)) << "Alt+Tab did not bring the game back";
    Sleep(600);  // twelve ticks with the mouse still
    EXPECT_EQ(KeyDownsSince(mark), 0u) << "coming back moved the hero: " << folder_.Read("standin.log");
    ExpectArrowsAsTheCursorMoves();
    EndGame();
}

// A game window partly off the screen's left edge: the box ends short of the edge, so the
// cursor stopped there has left it, and the left arrow comes like the others.
TEST_F(LauncherTest, AWindowPartlyOffTheScreenGetsEveryDirection) {
    InstallWithMouse("1111116", {-150, 300});
    StartLauncher();
    WaitForGame();
    ASSERT_TRUE(BecomesForegroundWindow(game_));
    const int y = InTheGame(0, 100).y;
    ASSERT_TRUE(MoveMouseTo({300, y}));  // out of the box to the right: put back into it
    ASSERT_TRUE(WaitUntil([&] { return Cursor().x < 100; }, 3000)) << Cursor().x;
    WaitForTheLayerToAct();
    const std::size_t mark = Log().size();
    ASSERT_TRUE(MoveMouseTo({0, Cursor().y}));
    ExpectOnlyKeyDown(mark, 37);
    EndGame();
}

// A runtime that starts itself again and leaves its window to the child: the child's
// window is the game's, for the logo and for the layer.
TEST_F(LauncherTest, ARuntimeThatStartsItselfAgainIsTheGame) {
    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string(kTitle));
    bag.Write("Picture", std::int16_t{0});
    bag.Write("Image", HalfRedLogo(300, 150));
    Install(&bag, true, kAwayFromTheCorner);
    folder_.Write("RPG.ini", testing::StandinIni(kTitle, 60, kAwayFromTheCorner) + "StartAgain=1\r\n");
    StartLauncher();
    HWND logo = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (logo = VisibleWindowOf(launcher_.id())) != nullptr; },
                          kWindowWait));
    WaitForGame();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(logo) || !IsWindowVisible(logo); }, 3000))
        << "the logo stayed over the child's window";
    EXPECT_TRUE(LoggedSince(0, "command \"" + folder_.File("RPG.res") + "\" --child"))
        << folder_.Read("standin.log");
    ASSERT_TRUE(BecomesForegroundWindow(game_));
    ExpectArrowsAsTheCursorMoves();
    EndGame();
}

// The Launcher fails (an exception no code of its catches, here on a thread put into it)
// while the layer holds Down: its handler lets go of the arrow before the process goes.
TEST_F(LauncherTest, AFailingLauncherReleasesTheArrowItHolds) {
    std::unique_ptr<testing::Xdotool> creeping;
    ASSERT_NO_FATAL_FAILURE(PlayHoldingDown(creeping));
    const UniqueHandle launcher(OpenProcess(PROCESS_ALL_ACCESS, FALSE, launcher_.id()));
    ASSERT_TRUE(launcher.valid());
    // A thread that starts at address 1 fails at once with an access violation.
    const UniqueHandle failing(CreateRemoteThread(
        launcher.get(), nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(1), nullptr, 0,
        nullptr));
    ASSERT_TRUE(failing.valid());
    EXPECT_TRUE(WaitUntil([] { return !(GetAsyncKeyState(VK_DOWN) & 0x8000); }, 3000))
        << "the arrow stayed down after the Launcher failed";
    folder_.Write("standin.quit", "");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(game_); }));
}

// The text of the Launcher's box " Fehler", once it is shown; the box is then closed, and
// the Launcher must end with exit code 1.
std::string FailureBoxText(JobProcess& launcher) {
    HWND box = nullptr;
    if (!WaitUntil([&] { return (box = FindWindowW(L"#32770", L" Fehler")) != nullptr; },
                   kWindowWait))
        return "no box \" Fehler\"";
    wchar_t text[1024] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(launcher.WaitForExit(5000));
    EXPECT_EQ(launcher.ExitCode(), 1u);
    return Narrow(text);
}

TEST_F(LauncherTest, TellsInGermanWhichFileCouldNotBeStarted) {
    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string(kTitle));
    Install(&bag, false);
    StartLauncher();
    const std::string message = FailureBoxText(launcher_);
    EXPECT_NE(message.find("konnte nicht gestartet werden"), std::string::npos) << message;
    EXPECT_NE(message.find(folder_.File("RPG.res")), std::string::npos) << message;
}

// An empty runtime is no program: the system's wording ("Bad EXE format for %1.") gets
// the file in its insert's place.
TEST_F(LauncherTest, TheSystemsWordingOfTheFailureNamesTheFileInItsInsert) {
    PropertyBag bag;
    bag.Write("Title", std::string(kTitle));
    Install(&bag, false);
    folder_.Write("RPG.res", "");
    StartLauncher();
    const std::string message = FailureBoxText(launcher_);
    for (char digit = '1'; digit <= '9'; ++digit)
        EXPECT_EQ(message.find(std::string("%") + digit), std::string::npos) << message;
    EXPECT_EQ(Occurrences(message, folder_.File("RPG.res")), 2u) << message;
}

}  // namespace
}  // namespace qm::launcher
