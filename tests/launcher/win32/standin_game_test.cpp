// The stand-in runtime carries the four title-menu spots the wizard patches, and tells
// which of them its file holds patched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installer/menu_patcher.h"
#include "platform/os/text_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::JobProcess;
using testing::WaitUntil;

// QM_STANDIN_GAME may be given with forward slashes, so they are turned into backslashes before
// the read. A gtest ASSERT cannot stand in a function that returns a value, so a failed read is
// only recorded here and the caller carries on with whatever the image then holds.
Bytes StandinImage() {
    std::string path = QM_STANDIN_GAME;
    std::replace(path.begin(), path.end(), '/', '\\');
    Bytes image;
    EXPECT_TRUE(ReadWholeFile(path, image)) << path;
    return image;
}

// Each search resumes one byte after the last hit, so overlapping matches count too: {1, 1} occurs
// twice in {1, 1, 1}.
std::size_t Occurrences(const Bytes& image, const Bytes& pattern) {
    std::size_t count = 0;
    for (auto at = image.begin();
         (at = std::search(at, image.end(), pattern.begin(), pattern.end())) != image.end(); ++at)
        ++count;
    return count;
}

TEST(StandinGameTest, CarriesEachShippedSpotOnceAndNoPatchedOne) {
    const Bytes image = StandinImage();
    // Shipped, then patched, row by row.
    const std::vector<std::pair<Bytes, Bytes>> spots = {
        {{0x74, 0x24, 0x53, 0x6A, 0x40}, {0x75, 0x24, 0x53, 0x6A, 0x40}},
        {{0x48, 0x75, 0x5B, 0x80, 0x7B}, {0x48, 0x74, 0x5B, 0x80, 0x7B}},
        {{0x74, 0x75, 0xA1, 0xF0, 0xA9}, {0x75, 0x75, 0xA1, 0xF0, 0xA9}},
        {{0x75, 0x0D, 0xBA}, {0x74, 0x0D, 0xBA}},
    };
    // The two forms of a spot differ in a single byte, so finding the patched form here would mean
    // the image does not start out as shipped.
    for (const auto& [shipped, patched] : spots) {
        EXPECT_EQ(Occurrences(image, shipped), 1u);
        EXPECT_EQ(Occurrences(image, patched), 0u);
    }
}

struct PatchCase {
    std::string name;
    MenuFlags flags;
    std::string reported;
};

class StandinPatchTest : public ::testing::TestWithParam<PatchCase> {};

// Patches a copy of the image in memory, runs it from a folder of its own and reads back which
// spots it found patched.
TEST_P(StandinPatchTest, RunsPatchedAndReportsItsSpots) {
    testing::TempFolder folder;
    Bytes image = StandinImage();
    PatchMenus(image, GetParam().flags);
    ASSERT_TRUE(CreateNewFile(folder.File("RPG_RT.exe"), image));
    // The wait below finds the window by this title.
    folder.Write("RPG_RT.ini", "[RPG_RT]\r\nGameTitle=Gepatcht\r\nTimeLimit=60\r\n");
    JobProcess game;
    ASSERT_TRUE(game.Start(Widen(folder.File("RPG_RT.exe"))));
    // A loaded machine may take long to show a program's first window.
    ASSERT_TRUE(WaitUntil([] { return FindWindowA(nullptr, "Gepatcht") != nullptr; }, 30000))
        << "the patched stand-in shows no window";
    // The log is read once, right after the window appears, so the line has to be written by then.
    // The line break makes the match reach to the end of the line.
    EXPECT_NE(folder.Read("standin.log").find(GetParam().reported + "\r\n"), std::string::npos)
        << folder.Read("standin.log");
    // This file tells the running program to quit; the test then allows it five seconds.
    folder.Write("standin.quit", "");
    ASSERT_TRUE(game.WaitForExit(5000));
    EXPECT_EQ(game.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandinPatchTest,
    ::testing::Values(
        PatchCase{"AsShipped", {}, "menu centered=0 swap=0 skiplogos=0 loadstart=0"},
        PatchCase{"AllPatched", {true, true, true, true},
                  "menu centered=1 swap=1 skiplogos=1 loadstart=1"},
        PatchCase{"CentredAndSkipped", {true, false, true, false},
                  "menu centered=1 swap=0 skiplogos=1 loadstart=0"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qm
