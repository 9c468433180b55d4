// The install of a 1 MB runtime (the size of a shipped one) and of a 20 MB one through the
// install sequence, from the click to the box "Fertig", beside the plain file work of the
// same outcome in the same run: the runtime read once, the journal, the patched runtime and
// the Launcher each written and flushed once, then renamed into place. Then the sequence's
// parts one by one, to show where the time goes. The goal is an install of at most 1.5 times
// the plain file work. A measurement to read, not a test.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "benchmarks/menu_runtime.h"
#include "benchmarks/timing.h"
#include "installer/install_sequence.h"
#include "installer/menu_patcher.h"
#include "installer/pe_resources.h"
#include "platform/file_steps/staged_files.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/silent_install_report.h"
#include "tests/support/temp_folder.h"

namespace qm::benchmarks {
namespace {

using testing::TempFolder;

constexpr std::size_t kRuntimeSizes[] = {1 << 20, 20 << 20};

std::size_t runtimeSize = kRuntimeSizes[0];  // the size the projects below are made with

Bytes LauncherImage() {
    Bytes image;
    ReadWholeFile(QM_LAUNCHER_IMAGE, image);
    return image;
}

// A program with an icon group, a 32 x 32 icon and a version, as a game's runtime carries
// them for the Launcher to take, followed by the menu bytes up to the size.
const Bytes& Runtime() {
    static std::map<std::size_t, Bytes> runtimes;
    auto [at, made] = runtimes.try_emplace(runtimeSize);
    if (!made) return at->second;
    Bytes program = LauncherImage();
    ReplaceResources(program,
                     {{{{}, kIconGroupType}, {u"MAINICON", 0}, {{}, 0x411}, 0, Bytes(20, 0x14)},
                      {{{}, kIconType}, {{}, 1}, {{}, 0x411}, 0, Bytes(4264, 0x03)},
                      {{{}, kVersionType}, {{}, 1}, {{}, 0x411}, 0, Bytes(900, 0x16)}});
    const Bytes menus = MenuRuntime(runtimeSize - program.size());
    program.insert(program.end(), menus.begin(), menus.end());
    at->second = std::move(program);
    return at->second;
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
                           .runtimePath = ProjectFile(project.folder.path(), kRuntimeName)};
    if (menuPatch) request.menus = MenuFlags{.centeredMenu = true};
    request.launcher = LauncherSettings{.mouse = translator::MouseSettings{{1, 1, 1, 1, 1, 1}, 6},
                                        .title = "Benchmark"};
    return request;
}

auto FreshProject() { return std::make_unique<Project>(); }

// The real file steps, each kind of them timed: where an install's time goes.
class TimedFiles : public FileLayer {
public:
    bool IsFile(const std::string& path) override {
        return Timed("attribute query", &FileLayer::IsFile, path);
    }
    bool IsHeldOpen(const std::string& path) override {
        return Timed("attribute query", &FileLayer::IsHeldOpen, path);
    }
    bool IsLink(const std::string& path) override {
        return Timed("attribute query", &FileLayer::IsLink, path);
    }
    bool Read(const std::string& path, Bytes& content, FileError* error) override {
        return Timed("read", &FileLayer::Read, path, content, error);
    }
    bool ReadPart(const std::string& path, std::uint64_t offset, std::size_t size,
                  Bytes& content, FileError* error) override {
        return Timed("read", &FileLayer::ReadPart, path, offset, size, content, error);
    }
    bool IsReadOnly(const std::string& path) override {
        return Timed("attribute query", &FileLayer::IsReadOnly, path);
    }
    HoldOutcome Hold(const std::string& path, HeldFile& held, Bytes& content) override {
        return RealFiles().Hold(path, held, content);
    }
    bool Create(const std::string& path, const Bytes& content, FileError* error) override {
        return Timed("write and flush", &FileLayer::Create, path, content, error);
    }
    bool CreateHeld(const std::string& path, const Bytes& content, HeldFile& held,
                    FileError* error) override {
        return Timed("write and flush", &FileLayer::CreateHeld, path, content, held, error);
    }
    bool Move(const std::string& from, const std::string& to, FileError* error) override {
        return Timed("move", &FileLayer::Move, from, to, error);
    }
    bool MoveOver(const std::string& from, const std::string& to, FileError* error) override {
        return Timed("move over another file", &FileLayer::MoveOver, from, to, error);
    }
    bool Link(const std::string& from, const std::string& to, FileError* error) override {
        return Timed("link", &FileLayer::Link, from, to, error);
    }
    bool Remove(const std::string& path, FileError* error) override {
        return Timed("remove", &FileLayer::Remove, path, error);
    }
    bool SetReadOnly(const std::string& path, bool readOnly, FileError* error) override {
        return Timed("read-only attribute", &FileLayer::SetReadOnly, path, readOnly, error);
    }

    // Seconds and calls by kind of step.
    std::map<std::string, std::pair<double, int>> spent;

private:
    template <typename Step, typename... Args>
    bool Timed(const char* kind, Step step, Args&&... args) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = (RealFiles().*step)(std::forward<Args>(args)...);
        auto& [seconds, calls] = spent[kind];
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++calls;
        return done;
    }
};

void RunInstall(Project& project, bool menuPatch, FileLayer& files) {
    static const Bytes image = LauncherImage();
    testing::SilentInstallReport report;  // the timing is the file work alone
    InstallSequence sequence(report, project.boxes, [] {},
                             [&](int, Bytes& content) {
                                 content = image;
                                 return true;
                             },
                             files);
    sequence.Run(Request(project, menuPatch));
    if (project.boxes.shown.empty() || project.boxes.shown.back().text != "Fertig")
        std::printf("the install did not end with \"Fertig\"\n");
}

double Install(bool menuPatch = true) {
    return BestSecondsAfter(FreshProject,
                            [&](auto& project) { RunInstall(*project, menuPatch, RealFiles()); });
}

// One install with its file steps timed.
TimedFiles InstallSteps() {
    TimedFiles files;
    RunInstall(*FreshProject(), true, files);
    return files;
}

// What an install cannot do without: the folder's journal made, flushed and held; the
// runtime read; its patched copy and the Launcher each written whole and flushed under a
// part name, then renamed into place (the Launcher over the old runtime, whose space goes
// back to the disk); the ini renamed; the journal deleted. No check, no attribute query.
double PlainFileWork() {
    static const Bytes image = LauncherImage();
    return BestSecondsAfter(FreshProject, [](auto& project) {
        HeldFile journal;
        CreateHeldFile(project->File("~qm~QM.run"), {}, journal);
        Bytes content;
        ReadWholeFile(project->File("RPG_RT.exe"), content);
        CreateNewFile(project->File("~qm~PG.re~"), content);  // flushes before it closes
        RenameFile(project->File("~qm~PG.re~"), project->File("RPG.res"));
        CreateNewFile(project->File("~qm~RT.ne~"), image);
        MoveOver(project->File("~qm~RT.ne~"), project->File("RPG_RT.exe"));
        RenameFile(project->File("RPG_RT.ini"), project->File("RPG.ini"));
        journal.Release();
        RemoveFile(project->File("~qm~QM.run"));
    });
}

// The floor as this benchmark had it first: one file read, written, flushed and renamed.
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

// The patched runtime's way to RPG.res in a fresh project: a part file, written whole and
// flushed, then renamed.
double WriteStagedRuntime() {
    return BestSecondsAfter(FreshProject, [](auto& project) {
        WriteStaged(RealFiles(), project->File("RPG.res"), Runtime(), nullptr);
    });
}

// The old runtime's last name goes when the Launcher takes RPG_RT.exe's place: its bytes
// are given back to the disk.
double GiveUpRuntime() {
    return BestSecondsAfter(FreshProject,
                            [](auto& project) { RemoveFile(project->File("RPG_RT.exe")); });
}

void PrintPart(const char* what, double seconds, double plain) {
    std::printf("  %-34s %7.1f ms  %5.2f\n", what, seconds * 1e3, seconds / plain);
}

void MeasureSize(std::size_t size) {
    runtimeSize = size;
    // Taken in turn twice, so that a stretch of a busy shared machine weighs on both.
    double install = 1e300, plain = 1e300;
    for (int turn = 0; turn < 2; ++turn) {
        install = std::min(install, Install());
        plain = std::min(plain, PlainFileWork());
    }
    std::printf("Install of a %zu MB runtime (goal: at most 1.5 times the plain file work)\n",
                size >> 20);
    std::printf("  %-34s %7s     %5s\n", "", "", "ratio");
    PrintPart("install, click to \"Fertig\"", install, plain);
    PrintPart("plain file work of the install", plain, plain);
    PrintPart("read, write, flush, rename once", ReadWriteFlushRename(), plain);
    std::printf("Parts of the install\n");
    PrintPart("read the runtime", Read(), plain);
    PrintPart("patch the menus in memory", Patch(), plain);
    PrintPart("write RPG.res, flush, rename", WriteStagedRuntime(), plain);
    PrintPart("install without the menu patch", Install(false), plain);
    PrintPart("give the old runtime's space back", GiveUpRuntime(), plain);
    std::printf("One install's file steps\n");
    for (const auto& [kind, spent] : InstallSteps().spent) {
        const std::string what = kind + " (" + std::to_string(spent.second) + ")";
        PrintPart(what.c_str(), spent.first, plain);
    }
}

}  // namespace
}  // namespace qm::benchmarks

int main() {
    for (const std::size_t size : qm::benchmarks::kRuntimeSizes) qm::benchmarks::MeasureSize(size);
    return 0;
}
