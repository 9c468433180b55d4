// The install of a 20 MB runtime through the install sequence, from the click to the box
// "Fertig", beside reading, writing, flushing and renaming the same file once in the same
// run; then the sequence's parts one by one, to show where the time goes. The goal is an
// install of at most 1.5 times the plain file work. A measurement to read, not a test.
#include <cstdio>
#include <memory>
#include <string>

#include "benchmarks/menu_runtime.h"
#include "benchmarks/timing.h"
#include "installer/install_sequence.h"
#include "installer/menu_patcher.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/silent_install_report.h"
#include "tests/support/temp_folder.h"

namespace qm::benchmarks {
namespace {

using testing::TempFolder;

constexpr std::size_t kRuntimeSize = 20 << 20;

const Bytes& Runtime() {
    static const Bytes runtime = MenuRuntime(kRuntimeSize);
    return runtime;
}

// A fresh project with the shipped runtime.
struct Project {
    Project() {
        // Written and flushed here, so that no write-back of the setup falls into a timing.
        const std::string ini = "[RPG_RT]\r\nGameTitle=Benchmark\r\n";
        CreateNewFile(folder.File("RPG_RT.exe"), Runtime());
        CreateNewFile(folder.File("RPG_RT.ini"), Bytes(ini.begin(), ini.end()));
    }
    std::string File(const char* name) const { return folder.File(name); }

    TempFolder folder{"Benchmark"};
    testing::ScriptedMessageBoxes boxes;
};

// Step 6 as most installs go: a menu option, the mouse layer, no logo. With `menuPatch`
// false only the Launcher is deployed.
InstallRequest Request(const Project& project, bool menuPatch) {
    InstallRequest request{.projectFolder = project.folder.path(),
                           .mode = kFreshProject,
                           .gameTitle = "Benchmark",
                           .runtimePath = ProjectFile(project.folder.path(), kRuntimeName)};
    if (menuPatch) request.menus = MenuFlags{.centeredMenu = true};
    request.launcher = LauncherSettings{.mouse = translator::MouseSettings{{1, 1, 1, 1, 1, 1}, 6},
                                        .title = "Benchmark"};
    return request;
}

Bytes LauncherImage() {
    Bytes image;
    ReadWholeFile(QM_LAUNCHER_IMAGE, image);
    return image;
}

auto FreshProject() { return std::make_unique<Project>(); }

double Install(bool menuPatch = true) {
    const Bytes image = LauncherImage();
    testing::SilentInstallReport report;  // the timing is the file work alone
    return BestSecondsAfter(FreshProject, [&](auto& project) {
        InstallSequence sequence(report, project->boxes, [] {},
                                 [&](int, Bytes& content) {
                                     content = image;
                                     return true;
                                 });
        sequence.Run(Request(*project, menuPatch));
        if (project->boxes.shown.empty() || project->boxes.shown.back().text != "Fertig")
            std::printf("the install did not end with \"Fertig\"\n");
    });
}

double ReadWriteFlushRename() {
    return BestSecondsAfter(FreshProject, [](auto& project) {
        Bytes content;
        ReadWholeFile(project->File("RPG_RT.exe"), content);
        CreateNewFile(project->File("RPG_RT.copy"), content);  // flushes before it closes
        RenameFile(project->File("RPG_RT.copy"), project->File("RPG.copy"));
    });
}

double Read() {
    return BestSecondsAfter(FreshProject, [](auto& project) {
        Bytes content;
        ReadWholeFile(project->File("RPG_RT.exe"), content);
    });
}

double Patch() {
    Bytes runtime = Runtime();
    return BestSeconds([&] { PatchMenus(runtime, {true, false, false, false}); });
}

double ReplaceContent() {
    return BestSecondsAfter(FreshProject, [](auto& project) {
        ReplaceFileContent(project->File("RPG_RT.exe"), Runtime());
    });
}

}  // namespace
}  // namespace qm::benchmarks

int main() {
    using namespace qm::benchmarks;
    const double install = Install();
    const double plain = ReadWriteFlushRename();
    std::printf("Install of a %zu MB runtime (goal: at most 1.5 times the plain file work)\n",
                kRuntimeSize >> 20);
    std::printf("  install, click to \"Fertig\"       %7.1f ms\n", install * 1e3);
    std::printf("  read, write, flush, rename once  %7.1f ms\n", plain * 1e3);
    std::printf("  ratio                            %7.2f\n", install / plain);
    std::printf("Parts\n");
    std::printf("  read the runtime                 %7.1f ms\n", Read() * 1e3);
    std::printf("  patch the menus in memory        %7.1f ms\n", Patch() * 1e3);
    std::printf("  write, flush and replace it      %7.1f ms\n", ReplaceContent() * 1e3);
    std::printf("  install without the menu patch   %7.1f ms\n", Install(false) * 1e3);
    return 0;
}
