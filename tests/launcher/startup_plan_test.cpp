#include "launcher/startup_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "installer/settings_block.h"

namespace qm::launcher {
namespace {

using translator::MouseFlags;
using translator::MouseSettings;

constexpr MouseFlags kAllOn{1, 1, 1, 1, 1, 1};

struct MausCase {
    std::string name;
    std::string text;
    MouseSettings expected;
};

class ParseMausTextTest : public ::testing::TestWithParam<MausCase> {};

TEST_P(ParseMausTextTest, SplitsFlagsAndPower) {
    EXPECT_EQ(ParseMausText(GetParam().text), GetParam().expected);
}

// The first six characters are the flags and the rest is the power: 10110012 gives 1, 0, 1, 1, 0,
// 0 and 12. Where the text runs out, the remaining flags and the power read 0. A power too large
// for a number also reads 0 but leaves the flags as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseMausTextTest,
    ::testing::Values(
        MausCase{"InitialSettings", "1111116", {kAllOn, 6}},
        MausCase{"EightCharacters", "10110012", {{1, 0, 1, 1, 0, 0}, 12}},
        MausCase{"PowerZero", "0000000", {{}, 0}},
        MausCase{"NoPowerReadsZero", "111111", {kAllOn, 0}},
        MausCase{"ShortTextLeavesFlagsOff", "11", {{1, 1, 0, 0, 0, 0}, 0}},
        MausCase{"OnlyOneCountsAsOn", "x1x1x16", {{0, 1, 0, 1, 0, 1}, 6}},
        MausCase{"PowerTooLargeForANumberReadsZero", "11111199999999999999", {kAllOn, 0}}),
    [](const auto& info) { return info.param.name; });

// One row of two pixels at four bytes each makes the 8 bytes. The cases pass its address, so it
// must outlive them.
const Picture kLogo{2, 1, std::vector<std::uint8_t>(8, 0xFF)};

struct PlanCase {
    std::string name;
    LauncherEntries entries;
    StartupPlan expected;
    bool gameExists = true;
};

class PlanStartupTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanStartupTest, DecidesFromTheEntries) {
    EXPECT_EQ(PlanStartup(GetParam().entries, GetParam().gameExists), GetParam().expected);
}

const StartupPlan kEnd{.endAtOnce = true};

// The fourth entry alone decides whether a logo shows: absent means none even with an image, 1
// means framed, and 0 or 2 means plain. Without a logo the game starts at once; the mouse text
// adds the translator either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanStartupTest,
    ::testing::Values(
        // The game is known by the process started: a title that is empty or did not read
        // changes nothing.
        PlanCase{"AnEmptyBlockStartsTheGamePlainAtOnce", {}, {.startGameAtOnce = true}},
        PlanCase{"AnEmptyTitleKeepsTheLogoAndTheLayer", {"1111116", "", &kLogo, 1},
                 {.showLogo = true, .framedLogo = true, .translator = MouseSettings{kAllOn, 6}}},
        PlanCase{"TitleOnlyStartsTheGameAtOnce", {"", "Demo", nullptr, {}},
                 {.startGameAtOnce = true}},
        PlanCase{"MouseWithoutLogo", {"1111116", "Demo", nullptr, {}},
                 {.translator = MouseSettings{kAllOn, 6}, .startGameAtOnce = true}},
        PlanCase{"LogoWithoutFrameOrMouse", {"", "Demo", &kLogo, 0}, {.showLogo = true}},
        PlanCase{"FramedLogoWithMouse", {"10110012", "Demo", &kLogo, 1},
                 {.showLogo = true, .framedLogo = true,
                  .translator = MouseSettings{{1, 0, 1, 1, 0, 0}, 12}}},
        PlanCase{"OnlyOneGivesAFrame", {"", "Demo", &kLogo, 2}, {.showLogo = true}},
        PlanCase{"PictureWithoutImageStillShowsTheWindow", {"", "Demo", nullptr, 1},
                 {.showLogo = true, .framedLogo = true}},
        PlanCase{"ImageWithoutPictureShowsNoLogo", {"", "Demo", &kLogo, {}},
                 {.startGameAtOnce = true}},
        PlanCase{"NoBlockBesideTheGameStartsItPlainAtOnce", {.blockRead = false},
                 {.startGameAtOnce = true}},
        PlanCase{"NoBlockAndNoGameEndsAtOnce", {.blockRead = false}, kEnd, false},
        PlanCase{"ABlockWithoutATitleStartsTheGameWithTheLayer", {"1111116", "", nullptr, {}},
                 {.translator = MouseSettings{kAllOn, 6}, .startGameAtOnce = true}}),
    [](const auto& info) { return info.param.name; });

// Only a block that reads counts as one; whatever else the file ends with is none.
struct BlockCase {
    std::string name;
    // Changes the file in place before it is parsed; appending a good block counts as a change
    // too.
    std::function<void(Bytes&)> damage;
    bool blockRead;
};

class ReadLauncherEntriesTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ReadLauncherEntriesTest, TellsWhetherABlockWasRead) {
    Bytes file(4096, 0x4C);
    // The block's tag will take over this last byte, index 4095. It is set before the damage runs
    // because a case may empty the file, and back() needs at least one byte.
    file.back() = 0;
    GetParam().damage(file);
    EXPECT_EQ(ReadLauncherEntries(ParseSettingsBlock(file)).blockRead, GetParam().blockRead);
}

void AppendTitleBlock(Bytes& file) {
    PropertyBag bag;
    bag.Write("Title", std::string("Demo"));
    AppendSettingsBlock(file, bag);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadLauncherEntriesTest,
    ::testing::Values(
        BlockCase{"AFreshImage", [](Bytes& file) { std::fill(file.end() - 4, file.end(), 0); }, false},
        BlockCase{"ATitleBlock", AppendTitleBlock, true},
        BlockCase{"ABlockWithADamagedTag",
                  [](Bytes& file) {
                      AppendTitleBlock(file);
                      file[4095] ^= 0xFF;  // the tag's first byte, on the image's spare byte
                  },
                  false},
        BlockCase{"ATrailerPointingPastTheEnd",
                  [](Bytes& file) {
                      AppendTitleBlock(file);
                      // Three of the last four bytes change and the final one stays. Read low byte
                      // first, they give at least 0x7F7F7F, or 8355711, far beyond a file of
                      // little more than 4096 bytes.
                      std::fill(file.end() - 4, file.end() - 1, 0x7F);
                  },
                  false},
        BlockCase{"AnEmptyFile", [](Bytes& file) { file.clear(); }, false}),
    [](const auto& info) { return info.param.name; });

struct CommandLineCase {
    std::string name;
    std::wstring commandLine;
    std::wstring arguments;
};

class ArgumentsAfterProgramNameTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ArgumentsAfterProgramNameTest, PassesOnTheRestAsItStands) {
    EXPECT_EQ(ArgumentsAfterProgramName(GetParam().commandLine), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ArgumentsAfterProgramNameTest,
    ::testing::Values(
        CommandLineCase{"EditorTestPlay", L"RPG_RT.exe TestPlay ShowTitle Window",
                        L"TestPlay ShowTitle Window"},
        CommandLineCase{"QuotedNameWithBlanks", L"\"C:\\Mein Spiel\\RPG_RT.exe\" TestPlay",
                        L"TestPlay"},
        CommandLineCase{"QuotesAndBlanksInTheArgumentsKept",
                        L"RPG_RT.exe  \"ein Argument\"  x\t\"\" ",
                        L"\"ein Argument\"  x\t\"\" "},
        CommandLineCase{"TabSeparates", L"RPG_RT.exe\tNormalPlay", L"NormalPlay"},
        CommandLineCase{"QuoteInsideTheNameToggles", L"C:\\Mein\" \"Spiel\\RPG_RT.exe Window",
                        L"Window"},
        CommandLineCase{"UnclosedQuoteTakesAll", L"\"C:\\RPG_RT.exe Window", L""},
        CommandLineCase{"NameAlone", L"\"C:\\Spiel\\RPG_RT.exe\"", L""},
        CommandLineCase{"BlanksAfterTheNameOnly", L"RPG_RT.exe   ", L""},
        CommandLineCase{"Empty", L"", L""},
        CommandLineCase{"BackslashBeforeAQuoteInTheNameIsNoEscape",
                        L"\"C:\\Spiel\\\" TestPlay", L"TestPlay"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qm::launcher
