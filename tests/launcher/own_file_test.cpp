/*
 * Checks how the program's own path yields the paths of two files beside it. Each case splits one
 * path with SplitOwnPath and forms both names from that single result: the settings file keeps the
 * program's name but ends in .exe, and the game file is RPG.res in the same folder.
 */
#include "launcher/own_file.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::launcher {
namespace {

struct OwnFileCase {
    std::string name;
    std::string path;
    std::string settingsFile;
    std::string gameFile;
};

class OwnFileTest : public ::testing::TestWithParam<OwnFileCase> {};

TEST_P(OwnFileTest, FormsTheFilesBesideTheProgram) {
    const OwnFile own = SplitOwnPath(GetParam().path);
    EXPECT_EQ(SettingsFile(own), GetParam().settingsFile);
    EXPECT_EQ(GameFile(own), GetParam().gameFile);
}

// Only a dot in the last path component starts an extension: Start.v2.EXE becomes Start.v2.exe,
// while the dot in Mein.Spiel is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnFileTest,
    ::testing::Values(
        OwnFileCase{"InstalledName", "C:\\Spiele\\Mein Spiel\\RPG_RT.exe",
                    "C:\\Spiele\\Mein Spiel\\RPG_RT.exe", "C:\\Spiele\\Mein Spiel\\RPG.res"},
        OwnFileCase{"OtherExtensionBecomesExe", "C:\\Mein.Spiel\\Start.v2.EXE",
                    "C:\\Mein.Spiel\\Start.v2.exe", "C:\\Mein.Spiel\\RPG.res"},
        OwnFileCase{"NoExtension", "C:\\Mein.Spiel\\RPG_RT", "C:\\Mein.Spiel\\RPG_RT.exe",
                    "C:\\Mein.Spiel\\RPG.res"},
        OwnFileCase{"DriveRoot", "D:\\RPG_RT.exe", "D:\\RPG_RT.exe", "D:\\RPG.res"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qm::launcher
