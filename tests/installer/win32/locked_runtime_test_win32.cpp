// The runtime as Windows may hold it: read-only, or open in another program.
#include "installer/install_sequence.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#include "tests/support/file_step_boxes.h"
#include "tests/support/menu_runtimes.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/silent_install_report.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::kShippedRuntime;
using testing::TempFolder;

// A handle such as another program holds; sharing is decided per handle, so one in
// this process meets the same checks.
UniqueHandle OpenSharing(const std::string& path, DWORD share) {
    UniqueHandle handle(CreateFileW(Widen(path).c_str(), GENERIC_READ, share, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(handle.valid());
    return handle;
}

struct HeldCase {
    const char* name;
    std::function<UniqueHandle(const std::string&)> hold;  // released when the handle goes
    DWORD error;
    const char* action;  // what the box says would not be done
};

// A fresh project whose runtime is held while the test runs.
struct HeldRuntime {
    explicit HeldRuntime(const HeldCase& held) {
        project.WriteBytes("RPG_RT.exe", kShippedRuntime);
        handle = held.hold(project.File("RPG_RT.exe"));
    }
    TempFolder project;
    UniqueHandle handle;
};

class HeldRuntimeTest : public ::testing::TestWithParam<HeldCase> {};

// An install of the menu options alone rewrites the runtime where it stands.
TEST_P(HeldRuntimeTest, ThePatchFailsWithTheErrorAndLeavesTheRuntimeWhole) {
    HeldRuntime runtime(GetParam());
    const InstallRequest request{.projectFolder = runtime.project.path(),
                                 .mode = kFreshProject,
                                 .runtimePath = runtime.project.File("RPG_RT.exe"),
                                 .menus = MenuFlags{.centeredMenu = true}};
    testing::SilentInstallReport report;
    testing::ScriptedMessageBoxes boxes;
    InstallSequence(report, boxes, [] {}, [](int, Bytes&) { return false; }).Run(request);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(testing::TellsOfFailedStep(boxes.shown[0].text, "RPG_RT.exe", GetParam().action,
                                           "Das Projekt bleibt unverändert."));
    EXPECT_NE(boxes.shown[0].text.find("(Fehler " + std::to_string(GetParam().error) + ": "),
              std::string::npos)
        << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("das laufende Spiel"), std::string::npos)
        << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].title, " Fehler");
    runtime.handle.reset();
    const std::string held = runtime.project.Read("RPG_RT.exe");
    EXPECT_EQ(Bytes(held.begin(), held.end()), kShippedRuntime);
    EXPECT_EQ(runtime.project.Names(), std::vector<std::string>{"RPG_RT.exe"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldRuntimeTest,
    ::testing::Values(
        HeldCase{"LockedAgainstReading", [](const std::string& p) { return OpenSharing(p, 0); },
                 ERROR_SHARING_VIOLATION, "gelesen"},
        // As a running game holds its own runtime: reading works, replacing does not.
        HeldCase{"OpenForReading",
                 [](const std::string& p) { return OpenSharing(p, FILE_SHARE_READ); },
                 ERROR_ACCESS_DENIED, "geschrieben"}),
    [](const auto& info) { return std::string(info.param.name); });

// Read-only, as a copy from a CD: the menu bytes go in, and the attribute stays.
TEST(ReadOnlyRuntimeTest, AMenuOnlyInstallPatchesItAndKeepsTheAttribute) {
    TempFolder project;
    project.WriteBytes("RPG_RT.exe", kShippedRuntime);
    ASSERT_TRUE(SetFileAttributesW(Widen(project.File("RPG_RT.exe")).c_str(),
                                   FILE_ATTRIBUTE_READONLY));
    const InstallRequest request{.projectFolder = project.path(),
                                 .mode = kFreshProject,
                                 .runtimePath = project.File("RPG_RT.exe"),
                                 .menus = MenuFlags{.centeredMenu = true}};
    testing::SilentInstallReport report;
    testing::ScriptedMessageBoxes boxes;
    InstallSequence(report, boxes, [] {}, [](int, Bytes&) { return false; }).Run(request);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Fertig");
    const std::string patched = project.Read("RPG_RT.exe");
    EXPECT_TRUE(DetectMenuFlags(Bytes(patched.begin(), patched.end())).centeredMenu);
    EXPECT_EQ(GetFileAttributesW(Widen(project.File("RPG_RT.exe")).c_str()) &
                  FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(project.Names(), std::vector<std::string>{"RPG_RT.exe"});
}

}  // namespace
}  // namespace qm
