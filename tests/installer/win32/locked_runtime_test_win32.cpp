// The runtime as Windows may hold it: read-only, or open in another program.
#include "installer/install_sequence.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#include "tests/support/menu_runtimes.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/silent_install_report.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::kShippedRuntime;
using testing::TempFolder;

UniqueHandle MarkReadOnly(const std::string& path) {
    EXPECT_TRUE(SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_READONLY));
    return UniqueHandle();
}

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
    EXPECT_EQ(boxes.shown[0].text.rfind("Fehler: " + std::to_string(GetParam().error) + "\r\n", 0),
              0u)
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
        HeldCase{"ReadOnly", MarkReadOnly, ERROR_ACCESS_DENIED},
        HeldCase{"LockedAgainstReading", [](const std::string& p) { return OpenSharing(p, 0); },
                 ERROR_SHARING_VIOLATION},
        // As a running game holds its own runtime: reading works, replacing does not.
        HeldCase{"OpenForReading",
                 [](const std::string& p) { return OpenSharing(p, FILE_SHARE_READ); },
                 ERROR_ACCESS_DENIED}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
