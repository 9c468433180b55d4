// An install on a disk that fills while the Launcher is written: the Launcher image here
// is larger than any file may grow (full_disk.h). The error is shown, and the folder is
// left exactly as it was, with no file of the install's own behind.
#include "installer/install_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/file_step_boxes.h"
#include "tests/support/full_disk.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/silent_install_report.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::ScriptedMessageBoxes;
using testing::SilentInstallReport;
using testing::TempFolder;

// Each row's shipped pattern once, amid other bytes.
const std::string kRuntime = "MZ.." "\x74\x24\x53\x6A\x40" ".." "\x48\x75\x5B\x80\x7B" ".."
                             "\x74\x75\xA1\xF0\xA9" ".." "\x75\x0D\xBA" "..end";
const std::string kIni = "[RPG_RT]\r\nGameTitle=Demo\r\n";

std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.Names()) files[name] = folder.Read(name);
    return files;
}

struct FullDiskInstallCase {
    const char* name;
    InstallMode mode;
    bool noMenuOptions;
};

class FullDiskInstallTest : public ::testing::TestWithParam<FullDiskInstallCase> {};

TEST_P(FullDiskInstallTest, ShowsTheErrorAndLeavesTheFolderAsItWas) {
    const FullDiskInstallCase& c = GetParam();
    TempFolder folder("Mein Spiel");
    const bool fresh = c.mode == kFreshProject;
    if (fresh) {
        folder.Write("RPG_RT.exe", kRuntime);
        folder.Write("RPG_RT.ini", kIni);
    } else {
        folder.Write("RPG_RT.exe", "old launcher");
        folder.Write("RPG.res", kRuntime);
        folder.Write("RPG.ini", kIni);
    }
    // Step 6 with the mouse layer and no logo.
    InstallRequest request{
        .projectFolder = folder.path(),
        .mode = c.mode,
        .runtimePath = ProjectFile(folder.path(), fresh ? kRuntimeName : kMovedRuntimeName),
        .launcher = LauncherSettings{.mouse = translator::MouseSettings{{1, 1, 1, 1, 1, 1}, 6},
                                     .title = "Demo"}};
    if (!c.noMenuOptions) request.menus = MenuFlags{.centeredMenu = true};  // changes a byte
    const auto before = Snapshot(folder);

    SilentInstallReport report;
    ScriptedMessageBoxes boxes;
    const Bytes image(3 * testing::kFullDiskLimit, 0x4C);
    InstallSequence(report, boxes, [] {}, [&](int, Bytes& content) {
        content = image;
        return true;
    }).Run(request);

    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].title, " Fehler");
    EXPECT_TRUE(testing::TellsOfFailedStep(boxes.shown[0].text, ShownName(kReadyLauncherName),
                                           "geschrieben", "Das Projekt bleibt unverändert."));
#ifndef _WIN32
    // Wine reports the limit that stands in for the full disk as a general failure.
    EXPECT_NE(boxes.shown[0].text.find(": Das Laufwerk ist voll."), std::string::npos);
#endif
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(Snapshot(folder) == before) << "files now: " << ::testing::PrintToString(folder.Names());
}

INSTANTIATE_TEST_SUITE_P(
    Projects, FullDiskInstallTest,
    ::testing::Values(FullDiskInstallCase{"FreshWithMenuPatch", kFreshProject, false},
                      FullDiskInstallCase{"FreshWithoutMenuPatch", kFreshProject, true},
                      FullDiskInstallCase{"PatchedWithMenuPatch", kPatchedProject, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
