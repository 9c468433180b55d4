#include "wizard/folder_recovery.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#endif

namespace qm::wizard {
namespace {

using testing::TempFolder;
using Files = std::map<std::string, std::string>;

const std::string R = "runtime as shipped";
const std::string P = "runtime, menus patched";
const std::string L = "launcher with its block";
const std::string I = "[RPG_RT]\r\nGameTitle=Demo\r\n";

Files Contents(const TempFolder& folder) {
    Files files;
    for (const std::string& name : folder.Names()) files[name] = folder.Read(name);
    return files;
}

struct RecoveryCase {
    const char* name;
    Files left;      // what the cut-off run left
    Files expected;  // the whole folder
};

class RecoveryTest : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(RecoveryTest, BringsTheFolderToAWholeState) {
    TempFolder folder("Spiel Ä");
    for (const auto& [name, content] : GetParam().left) folder.Write(name, content);
    RecoverProjectFolder(RealFiles(), folder.path());
    EXPECT_EQ(Contents(folder), GetParam().expected);
}

const Files kFresh{{"RPG_RT.exe", R}, {"RPG_RT.ini", I}};
const Files kInstalled{{"RPG_RT.exe", L}, {"RPG.res", P}, {"RPG.ini", I}};

Files With(Files files, const Files& more) {
    for (const auto& [name, content] : more) files[name] = content;
    return files;
}

INSTANTIATE_TEST_SUITE_P(
    States, RecoveryTest,
    ::testing::Values(
        RecoveryCase{"fresh_stays", kFresh, kFresh},
        RecoveryCase{"installed_stays", kInstalled, kInstalled},
        RecoveryCase{"no_project_stays", {{"notes.txt", "x"}}, {{"notes.txt", "x"}}},
        RecoveryCase{"two_different_inis_both_stay", With(kInstalled, {{"RPG_RT.ini", "mine"}}),
                     With(kInstalled, {{"RPG_RT.ini", "mine"}})},
        RecoveryCase{"part_files_go",
                     With(kFresh, {{"RPG.qmr", "runt"},
                                   {"RPG_RT.qmn", "laun"},
                                   {"RPG.qmi", ""}}),
                     kFresh},
        RecoveryCase{"ready_launcher_without_moved_runtime_goes",
                     With(kFresh, {{"RPG_RT.new", L}}), kFresh},
        RecoveryCase{"ready_launcher_and_moved_runtime_go_in",
                     With(kFresh, {{"RPG_RT.new", L}, {"RPG.res", P}}), kInstalled},
        RecoveryCase{"ready_launcher_with_the_ini_under_both_names",
                     With(kFresh, {{"RPG_RT.new", L}, {"RPG.res", P}, {"RPG.ini", I}}),
                     kInstalled},
        RecoveryCase{"reinstall_over_a_launcher",
                     With(kInstalled, {{"RPG_RT.new", "new " + L}}),
                     With(kInstalled, {{"RPG_RT.exe", "new " + L}})},
        RecoveryCase{"launcher_in_and_the_ini_under_both_names",
                     With(kInstalled, {{"RPG_RT.ini", I}}), kInstalled},
        RecoveryCase{"runtime_back_and_the_ini_under_both_names",
                     With(kFresh, {{"RPG.ini", I}}), kFresh},
        RecoveryCase{"runtime_without_its_name_and_the_ini_moved",
                     {{"RPG.res", R}, {"RPG.ini", I}}, kFresh},
        RecoveryCase{"runtime_without_its_name_and_the_ini_back",
                     {{"RPG.res", R}, {"RPG_RT.ini", I}}, kFresh}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// Attributes that hide a file from the chooser do not hide it from the recovery.
TEST(RecoveryTest, HiddenAndSystemFilesAreTheFilesTheyAre) {
    TempFolder folder;
    folder.Write("RPG.res", R);
    folder.Write("RPG.ini", I);
    for (const char* name : {"RPG.res", "RPG.ini"})
        ASSERT_TRUE(SetFileAttributesW(Widen(folder.File(name)).c_str(),
                                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    RecoverProjectFolder(RealFiles(), folder.path());
    EXPECT_EQ(Contents(folder), kFresh);
}
#endif

}  // namespace
}  // namespace qm::wizard
