// Cuts an install or a removal off after each of its file steps in turn (and in the middle
// of each write), checks that RPG_RT.exe still starts the game, lets the chooser's
// recovery run, and checks that the folder is whole again with every byte kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "installer/install_sequence.h"
#include "installer/menu_patcher.h"
#include "installer/pe_resources.h"
#include "installer/settings_block.h"
#include "tests/support/crashing_files.h"
#include "tests/support/menu_runtimes.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/silent_install_report.h"
#include "tests/support/temp_folder.h"
#include "wizard/folder_recovery.h"
#include "wizard/patch_removal.h"

namespace qm {
namespace {

using testing::CrashingFiles;
using testing::CrashPlan;
using testing::ScriptedMessageBoxes;
using testing::TempFolder;
using Snapshot = std::map<std::string, std::string>;

constexpr std::size_t kImageSize = 36864;

std::string LauncherImage() {
    std::string image(kImageSize, 'L');
    image.back() = 0;  // the spare byte the block overwrites
    return image;
}

std::string InstalledLauncher(const std::string& title) {
    const std::string image = LauncherImage();
    Bytes file(image.begin(), image.end());
    PropertyBag bag;
    bag.Write("Title", title);
    AppendSettingsBlock(file, bag);
    return std::string(file.begin(), file.end());
}

// The real Launcher, which takes the runtime's icon into a resource section of its own.
std::string ProgramLauncherImage() {
    Bytes image;
    EXPECT_TRUE(ReadWholeFile(QM_LAUNCHER_IMAGE, image));
    return std::string(image.begin(), image.end());
}

// A Launcher ends in a settings block; no runtime does.
bool IsLauncher(const std::string& content) {
    return !ParseSettingsBlock(Bytes(content.begin(), content.end())).entries().empty();
}

const std::string kRuntime(testing::kShippedRuntime.begin(), testing::kShippedRuntime.end());

// A runtime program with an icon group and its icon, its menu patterns after its sections.
std::string IconRuntime() {
    const std::string program = ProgramLauncherImage();
    Bytes runtime(program.begin(), program.end());
    EXPECT_TRUE(ReplaceResources(
        runtime, {{{{}, kIconGroupType}, {u"MAINICON", 0}, {{}, 0x411}, 0, Bytes(20, 0x14)},
                  {{{}, kIconType}, {{}, 1}, {{}, 0x411}, 0, Bytes(40, 0x03)}}));
    runtime.insert(runtime.end(), testing::kShippedRuntime.begin(), testing::kShippedRuntime.end());
    return std::string(runtime.begin(), runtime.end());
}
const std::string kIconRuntime = IconRuntime();
const std::string kIni = "[RPG_RT]\r\nGameTitle=Demo\r\n";

std::string Describe(const Snapshot& files) {
    std::ostringstream text;
    for (const auto& [name, content] : files)
        text << " " << name << (IsLauncher(content) ? "=Launcher" : "") << "(" << content.size()
             << ")";
    return text.str();
}

// What must hold at every instant: RPG_RT.exe is a runtime beside its ini, or the Launcher
// with everything it starts.
::testing::AssertionResult StartsTheGame(const Snapshot& files,
                                         const std::vector<std::string>& runtimes) {
    auto has = [&](const char* name, const std::string& content) {
        return files.count(name) && files.at(name) == content;
    };
    auto hasRuntime = [&](const char* name) {
        return files.count(name) &&
               std::find(runtimes.begin(), runtimes.end(), files.at(name)) != runtimes.end();
    };
    if (!files.count("RPG_RT.exe")) return ::testing::AssertionFailure() << "no RPG_RT.exe";
    const bool started = IsLauncher(files.at("RPG_RT.exe"))
                             ? hasRuntime("RPG.res") && has("RPG.ini", kIni)
                             : hasRuntime("RPG_RT.exe") && has("RPG_RT.ini", kIni);
    if (started) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the game would not start:" << Describe(files);
}

// The files of the user's game, as against the Launcher of ours.
bool UsersFile(const std::string& name, const std::string& content) {
    return name != "RPG_RT.exe" || !IsLauncher(content);
}

struct Project {
    // `readOnly`: the game's files keep the read-only attribute of a copy from a CD.
    explicit Project(const Snapshot& files, bool readOnly = false) {
        for (const auto& [name, content] : files) {
            folder.Write(name, content);
            if (readOnly && UsersFile(name, content)) {
                EXPECT_TRUE(SetReadOnly(folder.File(name), true));
            }
        }
    }
    // Which of the maker's files have lost their read-only attribute.
    std::vector<std::string> LackingReadOnly() const {
        std::vector<std::string> lacking;
        for (const auto& [name, content] : Files())
            if (UsersFile(name, content) && !IsReadOnly(folder.File(name))) lacking.push_back(name);
        return lacking;
    }
    Snapshot Files() const {
        Snapshot files;
        for (const std::string& name : folder.Names())
            if (std::filesystem::is_regular_file(folder.fs() / testing::FromUtf8(name)))
                files[name] = folder.Read(name);
        return files;
    }
    TempFolder folder{"Mein Spiel"};
};

// One way of changing a folder, run on a layer that may cut it off.
struct Sequence {
    const char* name;
    Snapshot before;
    std::function<void(FileLayer&, const std::string& folder)> run;
    std::vector<std::string> runtimes;  // every runtime content that may stand in the folder
    // Over an installed Launcher, the new runtime bytes and the new Launcher each stand
    // whole on their own: a cut between them leaves one new and one old.
    bool partsMayMix = false;
    // Whole states besides those above.
    std::vector<Snapshot> alsoWhole = {};

    std::vector<Snapshot> Wholes(const Snapshot& after) const {
        std::vector<Snapshot> wholes{before, after};
        wholes.insert(wholes.end(), alsoWhole.begin(), alsoWhole.end());
        if (partsMayMix) {
            Snapshot newLauncher = before, newRuntime = before;
            newLauncher["RPG_RT.exe"] = after.at("RPG_RT.exe");
            newRuntime["RPG.res"] = after.at("RPG.res");
            wholes.push_back(newLauncher);
            wholes.push_back(newRuntime);
        }
        return wholes;
    }
    ::testing::AssertionResult IsWhole(const Snapshot& files, const Snapshot& after) const {
        for (const Snapshot& whole : Wholes(after))
            if (files == whole) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not whole:" << Describe(files);
    }
};

void Remove(FileLayer& files, const std::string& folder) {
    wizard::WizardModel model;
    model.Load();
    model.AcceptFolder(folder, kPatchedProject);
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    wizard::maus(model, boxes, files);
}

struct InstallChoice {
    bool menuPatch;
    bool logo;
    bool launcher = true;  // false: neither mouse layer nor logo
    bool iconRuntime = false;  // kIconRuntime and the real Launcher, which takes its icon
};

void Install(FileLayer& files, const std::string& folder, InstallMode mode,
             InstallChoice choice) {
    InstallRequest request{
        .projectFolder = folder,
        .mode = mode,
        .runtimePath = folder + (mode == kFreshProject ? "\\RPG_RT.exe" : "\\RPG.res")};
    if (choice.menuPatch) request.menus = MenuFlags{.centeredMenu = true};
    if (choice.launcher) request.launcher = LauncherSettings{.title = "Demo"};
    if (choice.logo) request.launcher->logo = LauncherLogo{Picture{1, 1, {255, 0, 0, 255}}};
    testing::SilentInstallReport report;
    ScriptedMessageBoxes boxes;
    InstallSequence sequence(
        report, boxes, [] {},
        [choice](int, Bytes& image) {
            const std::string bytes = choice.iconRuntime ? ProgramLauncherImage() : LauncherImage();
            image.assign(bytes.begin(), bytes.end());
            return true;
        },
        files);
    sequence.Run(request);
}

std::string Patched(const std::string& runtime) {
    Bytes bytes(runtime.begin(), runtime.end());
    PatchMenus(bytes, MenuFlags{.centeredMenu = true});
    return std::string(bytes.begin(), bytes.end());
}

Sequence Installing(const char* name, InstallMode mode, InstallChoice choice) {
    const std::string& runtime = choice.iconRuntime ? kIconRuntime : kRuntime;
    const Snapshot fresh{{"RPG_RT.exe", runtime}, {"RPG_RT.ini", kIni}};
    const Snapshot installed{
        {"RPG_RT.exe", InstalledLauncher("Alt")}, {"RPG.res", runtime}, {"RPG.ini", kIni}};
    return {name, mode == kFreshProject ? fresh : installed,
            [mode, choice](FileLayer& files, const std::string& folder) {
                Install(files, folder, mode, choice);
            },
            {runtime, Patched(runtime)}, mode == kPatchedProject};
}

// Neither layer nor logo over an installed Launcher: RPG.res gets the new menu bytes, then
// the Launcher goes. A cut between the two leaves the Launcher with the new runtime.
Sequence SwitchingTheLayerOff() {
    const Snapshot installed{
        {"RPG_RT.exe", InstalledLauncher("Alt")}, {"RPG.res", kRuntime}, {"RPG.ini", kIni}};
    Snapshot newRuntime = installed;
    newRuntime["RPG.res"] = Patched(kRuntime);
    return {"layer_switched_off",
            installed,
            [](FileLayer& files, const std::string& folder) {
                Install(files, folder, kPatchedProject, {true, false, false});
            },
            {kRuntime, Patched(kRuntime)},
            false,
            {newRuntime}};
}

struct Variant {
    const char* name;
    bool tornWrite;
    bool links;
    bool readOnly = false;
};

class CrashPointTest : public ::testing::TestWithParam<std::tuple<Sequence, Variant>> {
protected:
    const Sequence& sequence() const { return std::get<0>(GetParam()); }
    CrashPlan Plan(std::size_t steps) const {
        return {steps, std::get<1>(GetParam()).tornWrite, std::get<1>(GetParam()).links};
    }
    // The folder as the sequence leaves it when cut off after `steps` steps.
    bool readOnly() const { return std::get<1>(GetParam()).readOnly; }
    std::unique_ptr<Project> CutOffAfter(std::size_t steps, std::size_t* done = nullptr) const {
        auto project = std::make_unique<Project>(sequence().before, readOnly());
        CrashingFiles files(Plan(steps));
        sequence().run(files, project->folder.path());
        if (done) *done = files.stepsDone();
        return project;
    }
};

TEST_P(CrashPointTest, EveryCutLeavesAStartableGameThatTheRecoveryMakesWhole) {
    std::size_t total = 0;
    const auto whole = CutOffAfter(std::numeric_limits<std::size_t>::max(), &total);
    const Snapshot after = whole->Files();
    ASSERT_GT(total, 0u);
    ASSERT_NE(after, sequence().before);
    // Uncut, every file of the maker's keeps its read-only attribute, whatever name it ends under.
    if (readOnly()) {
        EXPECT_EQ(whole->LackingReadOnly(), std::vector<std::string>{}) << Describe(after);
    }
    for (std::size_t cut = 0; cut <= total; ++cut) {
        SCOPED_TRACE("cut off after step " + std::to_string(cut) + " of " + std::to_string(total));
        auto project = CutOffAfter(cut);
        EXPECT_TRUE(StartsTheGame(project->Files(), sequence().runtimes));
        wizard::RecoverProjectFolder(RealFiles(), project->folder.path());
        EXPECT_TRUE(sequence().IsWhole(project->Files(), after));
        // Every file of the maker's has its read-only attribute again, under either name.
        if (readOnly()) {
            EXPECT_EQ(project->LackingReadOnly(), std::vector<std::string>{}) << Describe(project->Files());
        }
    }
}

// The recovery is cut off too (a second crash); the next one still ends whole.
TEST_P(CrashPointTest, ACutOffRecoveryIsFinishedByTheNextOne) {
    std::size_t total = 0;
    const Snapshot after = CutOffAfter(std::numeric_limits<std::size_t>::max(), &total)->Files();
    for (std::size_t cut = 0; cut < total; ++cut) {
        for (std::size_t recoveryCut = 0;; ++recoveryCut) {
            SCOPED_TRACE("cut off after step " + std::to_string(cut) + ", recovery after step " +
                         std::to_string(recoveryCut));
            auto project = CutOffAfter(cut);
            CrashingFiles files(Plan(recoveryCut));
            wizard::RecoverProjectFolder(files, project->folder.path());
            EXPECT_TRUE(StartsTheGame(project->Files(), sequence().runtimes));
            wizard::RecoverProjectFolder(RealFiles(), project->folder.path());
            EXPECT_TRUE(sequence().IsWhole(project->Files(), after));
            if (readOnly()) {
                EXPECT_EQ(project->LackingReadOnly(), std::vector<std::string>{});
            }
            if (!files.cutOff()) break;
        }
    }
}

// The sequences above that install a runtime with an icon do give the Launcher its icon,
// with the runtime read whole for its menus or only its resources without.
TEST(CrashPointRuntimeTest, TheIconRuntimesLauncherCarriesItsIcon) {
    for (const auto& [mode, menuPatch] : {std::pair{kFreshProject, true}, {kPatchedProject, true},
                                          {kFreshProject, false}, {kPatchedProject, false}}) {
        SCOPED_TRACE(std::to_string(mode) + (menuPatch ? " with the menu patch" : " without"));
        const Sequence sequence =
            Installing("icon", mode, {.menuPatch = menuPatch, .logo = false, .iconRuntime = true});
        Project project(sequence.before);
        sequence.run(RealFiles(), project.folder.path());
        const std::string launcher = project.folder.Read("RPG_RT.exe");
        std::vector<Resource> resources;
        ASSERT_TRUE(ReadResources(Bytes(launcher.begin(), launcher.end()), resources));
        EXPECT_EQ(resources.size(), 2u);
        EXPECT_TRUE(IsLauncher(launcher));
    }
}

const Snapshot kInstalled{
    {"RPG_RT.exe", InstalledLauncher("Demo")}, {"RPG.res", kRuntime}, {"RPG.ini", kIni}};

INSTANTIATE_TEST_SUITE_P(
    Sequences, CrashPointTest,
    ::testing::Combine(
        ::testing::Values(
            Sequence{"removal", kInstalled, Remove, {kRuntime}},
            Installing("fresh_install", kFreshProject, {true, false}),
            Installing("fresh_install_with_logo", kFreshProject, {true, true}),
            Installing("fresh_install_without_menu_patch", kFreshProject, {false, false}),
            Installing("install_over_a_launcher", kPatchedProject, {true, false}),
            Installing("install_over_a_launcher_with_logo", kPatchedProject, {true, true}),
            Installing("install_over_a_launcher_without_menu_patch", kPatchedProject,
                       {false, false}),
            Installing("fresh_install_of_a_runtime_with_an_icon", kFreshProject,
                       {.menuPatch = true, .logo = false, .iconRuntime = true}),
            Installing("install_over_a_launcher_of_a_runtime_with_an_icon", kPatchedProject,
                       {.menuPatch = false, .logo = true, .iconRuntime = true}),
            SwitchingTheLayerOff()),
        ::testing::Values(Variant{"clean_cuts", false, true}, Variant{"torn_writes", true, true},
                          Variant{"without_links", true, false},
                          Variant{"read_only", true, true, true},
                          Variant{"read_only_without_links", true, false, true})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace qm
