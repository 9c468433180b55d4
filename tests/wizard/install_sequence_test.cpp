/*
 * Runs the wizard's install on temporary projects and checks the files, the settings block, the
 * controls and the message box it leaves. Project writes a fresh or patched folder, walks a wizard
 * model to step 6 and starts a WizardInstall on it; a test sets its options in between. The run
 * calls back to the test at its pauses, which is where tests inject faults, take locks or start a
 * second wizard after the run has begun. Comparing a snapshot from before with one from after
 * shows that a failed or refused install changed nothing. Further tables cover rollback, links and
 * runtimes in which a menu pattern is missing.
 */
#include "wizard/wizard_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/crashing_files.h"
#include "tests/support/file_links.h"
#include "tests/support/file_step_boxes.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temp_folder.h"
#include "wizard/patch_removal.h"

#ifdef _WIN32
#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#endif

namespace qm {
namespace {

using testing::ScriptedMessageBoxes;
using testing::TempFolder;
using wizard::Control;
using Names = std::vector<std::string>;

constexpr std::size_t kImageSize = 36864;

Bytes LauncherImage() {
    // One repeated byte gives the image a known content, so the install tests can check that it
    // arrives unchanged at the front of the Launcher.
    Bytes image(kImageSize, 0x4C);
    image.back() = 0;  // the spare byte the block overwrites
    return image;
}

// A runtime as it ships: each unpatched pattern once, amid other bytes.
std::string ShippedRuntime() {
    // The first pattern belongs to the centred menu, the second to the swapped menu; kOtherVersion
    // below is the same text without the first. No byte is zero, so the string made from the
    // literal holds all of it.
    return "MZ.." "\x74\x24\x53\x6A\x40" ".." "\x48\x75\x5B\x80\x7B" ".." "\x74\x75\xA1\xF0\xA9"
           ".." "\x75\x0D\xBA" "..end";
}

const std::string kIni = "[RPG_RT]\r\nGameTitle=Demo\r\n";

// Two pixels in one row with four bytes each, which makes the 8 bytes given.
Picture Logo() { return Picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}}; }

// Keeps the order of the entries, so comparing with a list of keys also checks the order in which
// the block holds them.
std::vector<std::string> KeysOf(const PropertyBag& bag) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : bag.entries()) keys.push_back(key);
    return keys;
}

// One project folder with a wizard standing at the install step. Its members outlive a run, so a
// test can call Install again on the same model and folder, as a second click would.
struct Project {
    // Without an ini the title read fails.
    explicit Project(wizard::InstallMode mode, std::optional<std::string> ini = kIni) {
        // Fresh means that the runtime has its own name. Otherwise a Launcher stands under
        // RPG_RT.exe and the runtime and ini have the names an install gives them.
        const bool fresh = mode == wizard::kFreshProject;
        folder.Write("RPG_RT.exe", fresh ? ShippedRuntime() : "old launcher");
        if (!fresh) folder.Write("RPG.res", ShippedRuntime());
        if (ini) folder.Write(fresh ? "RPG_RT.ini" : "RPG.ini", *ini);
        wizard.Load();
        wizard.AcceptFolder(folder.path(), mode);
        wizard.EnableForward();
        // Five calls lead from step 1 to step 6. The title is read on the way out of step 1, so
        // the ini must be written, or left out, before this loop.
        for (int step = 1; step < 6; ++step) wizard.Forward();
    }
    void Install(FileLayer& files = RealFiles()) {
        // The pause callback looks at duringPause when it is called. A test can thus set it after
        // the project is built and clear it from inside, so that it acts in the first pause alone.
        wizard::WizardInstall sequence(wizard, boxes, [this] { if (duringPause) duringPause(); },
                                 [this](int id, Bytes& out) {
                                     requestedResource = id;
                                     out = image;
                                     // An empty image reports that the resource could not be
                                     // loaded; the resource_missing fault uses this by clearing
                                     // image.
                                     return !image.empty();
                                 },
                                 files);
        sequence.Run();
    }
    Bytes Runtime(const std::string& name) const {
        const std::string text = folder.Read(name);
        return Bytes(text.begin(), text.end());
    }
    // Folders are left out. The fault tests block a name by making a folder of it, and that folder
    // must not count as a change made by the install.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : folder.Names())
            if (std::filesystem::is_regular_file(folder.fs() / name))
                files[name] = folder.Read(name);
        return files;
    }

    TempFolder folder{"Mein Spiel"};
    wizard::WizardModel wizard;
    // Without scripted answers, since the boxes an install shows here ask nothing.
    ScriptedMessageBoxes boxes;
    Bytes image = LauncherImage();
    int requestedResource = 0;
    std::function<void()> duringPause;
};

struct InstallCase {
    const char* name;
    wizard::InstallMode mode;
    bool noMouse;    // Check8
    bool noLogo;     // Check9
    bool noMenu;     // Check11
    // Separate from noLogo, because a logo may be chosen and then switched off:
    // fresh_mouse_no_logo has both set, and its block holds no picture.
    bool logoChosen; // LogoChoice not empty
    Names files;
    Names keys;      // of the block in RPG_RT.exe; empty: RPG_RT.exe is the runtime
};

class InstallTableTest : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallTableTest, LeavesTheFileSetAndTheBlockTheChoicesCallFor) {
    const InstallCase& c = GetParam();
    Project project(c.mode);
    project.wizard.SetCheck(Control::Check8, c.noMouse);
    project.wizard.SetCheck(Control::Check9, c.noLogo);
    project.wizard.SetCheck(Control::Check11, c.noMenu);
    project.wizard.SelectOption(Control::Option1);  // centred menu: one byte flips
    if (c.logoChosen) {
        // No logo.bmp is written to the folder, and the listing below would show it. The pixels
        // reach the install through SetLogoPicture.
        project.wizard.SetLogoChoice(project.folder.File("logo.bmp"));
        project.wizard.SetLogoPicture(Logo());
    }
    project.Install();

    // Compares the whole listing, so a journal or a staging file left behind fails the row too.
    EXPECT_EQ(project.folder.Names(), c.files);
    ASSERT_EQ(project.boxes.shown.size(), 1u) << project.boxes.Texts();
    EXPECT_EQ(project.boxes.shown[0].text, "Fertig");
    EXPECT_EQ(project.boxes.shown[0].title, "Q-K");
    EXPECT_EQ(project.boxes.shown[0].icon, MessageIcon::None);
    // Rows without keys expect no Launcher. For patched_no_mouse_no_logo this gives takenOut, as a
    // Launcher was there before; for fresh_nothing_at_all it does not.
    const bool deployed = !c.keys.empty();
    // Neither layer nor logo over an installed Launcher: it goes, as a removal takes it.
    const bool takenOut = !deployed && c.mode == wizard::kPatchedProject;
    EXPECT_EQ(project.wizard[Control::Status].text,
              takenOut ? "Klickwerk entfernt, Patching erfolgreich!"
                       : "Patching erfolgreich durchgeführt!");
    // After success neither another install nor the way back is offered, in contrast to the
    // failures further down.
    EXPECT_FALSE(project.wizard[Control::Label23].enabled);
    EXPECT_FALSE(project.wizard[Control::back].enabled);

    // The runtime moves to RPG.res when a Launcher takes its name; otherwise it is found under its
    // own name, also after an installed Launcher was removed.
    const std::string runtimeName = deployed ? "RPG.res" : "RPG_RT.exe";
    if (takenOut) {
        EXPECT_EQ(project.folder.Read("RPG_RT.ini"), kIni);
    }
    EXPECT_EQ(DetectMenuFlags(project.Runtime(runtimeName)).centeredMenu, !c.noMenu);
    // The menu options change bytes in place, so the length has to stay the same.
    EXPECT_EQ(project.Runtime(runtimeName).size(), ShippedRuntime().size());
    if (!deployed) return;

    const Bytes launcher = project.Runtime("RPG_RT.exe");
    EXPECT_EQ(project.requestedResource, 101);
    // Longer than the image means that something was appended to it; the block is then parsed from
    // these same bytes.
    ASSERT_GT(launcher.size(), kImageSize);
    // Leaves out the last byte of the image, which the block overwrites.
    EXPECT_TRUE(std::equal(project.image.begin(), project.image.end() - 1, launcher.begin()));
    const PropertyBag bag = ParseSettingsBlock(launcher);
    EXPECT_EQ(KeysOf(bag), c.keys);
    EXPECT_EQ(bag.ReadText("Title"), "Demo");
    if (!c.noMouse) {
        // No row touches the mouse settings, so this is the value that an untouched wizard writes.
        EXPECT_EQ(bag.ReadText("Maus"), "1111116");
    }
    // The check can be conditional because the key comparison above has already settled whether
    // Image belongs in this block.
    if (const Picture* picture = bag.ReadPicture("Image")) {
        EXPECT_EQ(*picture, Logo());
    }
}

using M = wizard::InstallMode;
// Written in the order in which Names() lists them: the dot sorts before the underscore, and names
// that begin with a tilde come last.
const Names kFreshDeployed{"RPG.ini", "RPG.res", "RPG_RT.exe"};
const Names kFreshUntouched{"RPG_RT.exe", "RPG_RT.ini"};
const Names kAll{"Maus", "Title", "Picture", "Image"};

// The two boxes decide whether a Launcher comes, not the logo itself:
// fresh_logo_box_cleared_without_a_choice has no picture to show and still gets a Launcher, with
// Title as its one key. Ticking both boxes keeps or restores the original names, and the menu
// bytes are then written to RPG_RT.exe.
INSTANTIATE_TEST_SUITE_P(
    Choices, InstallTableTest,
    ::testing::Values(
        InstallCase{"fresh_mouse_and_logo", M::kFreshProject, false, false, false, true,
                    kFreshDeployed, kAll},
        InstallCase{"fresh_mouse_no_logo", M::kFreshProject, false, true, false, true,
                    kFreshDeployed, {"Maus", "Title"}},
        InstallCase{"fresh_logo_no_mouse", M::kFreshProject, true, false, false, true,
                    kFreshDeployed, {"Title", "Picture", "Image"}},
        InstallCase{"fresh_no_mouse_no_logo_patch_only", M::kFreshProject, true, true, false,
                    true, kFreshUntouched, {}},
        InstallCase{"fresh_nothing_at_all", M::kFreshProject, true, true, true, false,
                    kFreshUntouched, {}},
        InstallCase{"fresh_logo_box_cleared_without_a_choice", M::kFreshProject, true, false,
                    false, false, kFreshDeployed, {"Title"}},
        InstallCase{"fresh_mouse_logo_cancelled", M::kFreshProject, false, false, true, false,
                    kFreshDeployed, {"Maus", "Title"}},
        InstallCase{"patched_mouse_and_logo", M::kPatchedProject, false, false, false, true,
                    kFreshDeployed, kAll},
        InstallCase{"patched_no_menu_options", M::kPatchedProject, false, true, true, false,
                    kFreshDeployed, {"Maus", "Title"}},
        InstallCase{"patched_no_mouse_no_logo", M::kPatchedProject, true, true, false, true,
                    kFreshUntouched, {}},
        InstallCase{"patched_nothing_at_all", M::kPatchedProject, true, true, true, false,
                    kFreshUntouched, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The install goes on whatever the title read gave, and the block carries that text as
// its title: the Launcher knows its game by the process it starts.
struct TitleCase {
    const char* name;
    wizard::InstallMode mode;
    // No value means that the file is not written at all, which differs from a file that is there
    // and empty.
    std::optional<std::string> ini;
    std::string title;
};

class TitleInstallTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleInstallTest, InstallsAndWritesTheTitleAsRead) {
    Project project(GetParam().mode, GetParam().ini);
    project.wizard.SelectOption(Control::Option1);
    project.Install();
    ASSERT_EQ(project.boxes.shown.size(), 1u) << project.boxes.Texts();
    EXPECT_EQ(project.boxes.shown[0].text, "Fertig");
    // With no ini to rename, the finished folder holds two files instead of three. That list is
    // accepted solely for the row that has no ini.
    EXPECT_TRUE(project.folder.Names() == kFreshDeployed ||
                (!GetParam().ini && project.folder.Names() == Names{"RPG.res", "RPG_RT.exe"}))
        << ::testing::PrintToString(project.folder.Names());
    EXPECT_EQ(ParseSettingsBlock(project.Runtime("RPG_RT.exe")).ReadText("Title"),
              GetParam().title);
}

// A key with an empty value is a title that was read, and it is written as empty. A missing key,
// an empty file or no file at all is a failed read, and the block then carries "Lesefehler".
INSTANTIATE_TEST_SUITE_P(
    Inis, TitleInstallTest,
    ::testing::Values(TitleCase{"fresh_ini_empty", wizard::kFreshProject, "", "Lesefehler"},
                      TitleCase{"fresh_ini_of_20_characters", wizard::kFreshProject,
                                std::string(20, 'x'), "Lesefehler"},
                      TitleCase{"fresh_empty_title", wizard::kFreshProject,
                                "[RPG_RT]\r\nGameTitle=\r\n", ""},
                      TitleCase{"fresh_no_title_key", wizard::kFreshProject,
                                "[RPG_RT]\r\nMapEditMode=2\r\n", "Lesefehler"},
                      TitleCase{"patched_ini_missing", wizard::kPatchedProject, std::nullopt,
                                "Lesefehler"}),
    [](const auto& info) { return std::string(info.param.name); });

// An install refused before it changed anything: the folder as it was, one " Fehler"
// box with `text`, no success, and the way back and a second click still open.
void ExpectRefusedInstall(Project& project, const std::string& text) {
    // Taken right before the click, so changes a test made to the folder count as the starting
    // state. The project must not have shown a box yet, as exactly one is expected.
    const auto before = project.Snapshot();
    project.Install();
    EXPECT_EQ(project.Snapshot(), before);
    ASSERT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_EQ(project.boxes.shown[0].text, text);
    EXPECT_EQ(project.boxes.shown[0].title, " Fehler");
    EXPECT_EQ(project.boxes.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(project.boxes.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(project.wizard[Control::Status].text, "");
    EXPECT_TRUE(project.wizard[Control::back].enabled) << "the way back stays open";
    EXPECT_TRUE(project.wizard[Control::Label23].enabled);
}

// Without a Launcher only the menu bytes change, whatever the title read gave.
TEST(InstallSequenceTest, AMenuOnlyInstallWithoutATitleKeepsTheNames) {
    Project project(wizard::kFreshProject, "[RPG_RT]\r\nMapEditMode=2\r\n");
    // Makes sure that the title really could not be read, without which the test would pass for
    // the wrong reason.
    ASSERT_FALSE(project.wizard.GameTitleRead());
    // No mouse layer; Check9 stays as the wizard has it. No Launcher is due, so nothing needs the
    // missing title.
    project.wizard.SetCheck(Control::Check8, 1);
    project.wizard.SelectOption(Control::Option1);
    project.Install();
    ASSERT_EQ(project.boxes.shown.size(), 1u) << project.boxes.Texts();
    EXPECT_EQ(project.boxes.shown[0].text, "Fertig");
    EXPECT_TRUE(DetectMenuFlags(project.Runtime("RPG_RT.exe")).centeredMenu);
    EXPECT_EQ(project.folder.Names(), kFreshUntouched);
}

// A runtime copied from a CD is read-only: the menu bytes go in all the same, and the
// runtime keeps its attribute.
TEST(InstallSequenceTest, AMenuOnlyInstallPatchesAReadOnlyRuntimeAndKeepsItsAttribute) {
    Project project(wizard::kFreshProject);
    // Set after the project is built, because its constructor writes this very file.
    ASSERT_TRUE(SetReadOnly(project.folder.File("RPG_RT.exe"), true));
    project.wizard.SetCheck(Control::Check8, 1);
    project.wizard.SelectOption(Control::Option1);
    project.Install();
    ASSERT_EQ(project.boxes.shown.size(), 1u) << project.boxes.Texts();
    EXPECT_EQ(project.boxes.shown[0].text, "Fertig");
    EXPECT_TRUE(DetectMenuFlags(project.Runtime("RPG_RT.exe")).centeredMenu);
    EXPECT_TRUE(IsReadOnly(project.folder.File("RPG_RT.exe")));
    EXPECT_EQ(project.folder.Names(), kFreshUntouched);
}

// A drive taken out after the folder was chosen: the box names the folder and the way
// back to step 1 stays open.
TEST(InstallSequenceTest, AFolderThatWentAwayIsNamedAndTheWayBackStaysOpen) {
    Project project(wizard::kFreshProject);
    // The wizard keeps the path it accepted in step 1, so the install itself has to notice that
    // the folder is gone.
    std::filesystem::remove_all(project.folder.fs());
    project.Install();
    ASSERT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_EQ(project.boxes.shown[0].text,
              "Der Projektordner " + project.folder.path() +
                  " ist nicht mehr da. Bitte zu Schritt 1 zurückgehen und den Projektordner "
                  "erneut wählen.");
    EXPECT_EQ(project.boxes.shown[0].title, " Fehler");
    EXPECT_TRUE(project.wizard[Control::back].enabled);
    EXPECT_TRUE(project.wizard[Control::Label23].enabled);
    EXPECT_EQ(project.wizard[Control::Status].text, "");
}

// Another version of the runtime: the centred-menu row finds neither of its patterns.
const std::string kOtherVersion = "MZ.." ".." "\x48\x75\x5B\x80\x7B" ".." "\x74\x75\xA1\xF0\xA9"
                                  ".." "\x75\x0D\xBA" "..end";

class OtherVersionInstallTest : public ::testing::TestWithParam<wizard::InstallMode> {};

TEST_P(OtherVersionInstallTest, StopsBeforeAnyChangeUntilNoMenuOptionsIsTicked) {
    const bool fresh = GetParam() == wizard::kFreshProject;
    const char* runtimeName = fresh ? "RPG_RT.exe" : "RPG.res";
    Project project(GetParam());
    // Replaces the runtime after the wizard has walked to step 6, under the name it has in this
    // kind of project. The install therefore has to find the missing pattern when it is started.
    project.folder.Write(runtimeName, kOtherVersion);
    project.wizard.SelectOption(Control::Option1);  // centred menu: the row that is missing
    ExpectRefusedInstall(project,
                         "Die Menü-Stellen wurden in dieser Runtime nicht gefunden. Die "
                         "gewählten Menü-Optionen lassen sich nicht anwenden. Mit \"Nessuna "
                         "opzione Menù\" wird der Rest ohne die Menü-Änderungen installiert.");

    // Two steps back from 6 lead to step 4, and the two calls below return to 6. The refused
    // install must have left this way open.
    for (int step = 6; step > 4; --step) project.wizard.Back();
    project.wizard.SetCheck(Control::Check11, 1);
    for (int step = 4; step < 6; ++step) project.wizard.Forward();
    project.Install();
    // The last box is read, since the refusal's box is still in the list before it.
    EXPECT_EQ(project.boxes.shown.back().text, "Fertig");
    EXPECT_EQ(project.folder.Names(), kFreshDeployed);
    // The runtime has moved to RPG.res, but with the menu options off its bytes are the ones it
    // came with.
    EXPECT_EQ(project.folder.Read("RPG.res"), kOtherVersion);
}

// The missing row's option asks for the runtime as shipped: nothing there to change, so
// the other rows are patched and the Launcher comes.
TEST_P(OtherVersionInstallTest, InstallsWhenNoChosenOptionNeedsTheMissingRow) {
    const bool fresh = GetParam() == wizard::kFreshProject;
    Project project(GetParam());
    project.folder.Write(fresh ? "RPG_RT.exe" : "RPG.res", kOtherVersion);
    project.wizard.SelectOption(Control::Option3);  // swapped menu: a row that is there
    project.Install();
    EXPECT_EQ(project.boxes.shown.back().text, "Fertig");
    EXPECT_EQ(project.folder.Names(), kFreshDeployed);
    std::string swapped = kOtherVersion;
    // The swapped menu changes one byte of the second pattern, from 48 75 5B to 48 74 5B.
    // Comparing the whole content shows that the rest of the runtime stayed as it was.
    swapped.replace(swapped.find("\x48\x75\x5B"), 3, "\x48\x74\x5B");
    EXPECT_EQ(project.folder.Read("RPG.res"), swapped);
}

INSTANTIATE_TEST_SUITE_P(Projects, OtherVersionInstallTest,
                         ::testing::Values(wizard::kFreshProject, wizard::kPatchedProject),
                         [](const auto& info) {
                             return info.param == wizard::kFreshProject ? "fresh" : "patched";
                         });

TEST(InstallSequenceTest, InstallingOverAnInstallLeavesOneBlock) {
    Project project(wizard::kFreshProject);
    project.Install();
    const std::size_t firstSize = project.Runtime("RPG_RT.exe").size();
    // The folder now holds a Launcher, so it has to be accepted again as a patched project; the
    // model still has it down as fresh.
    project.wizard.AcceptFolder(project.folder.path(), wizard::kPatchedProject);
    // The first success switched this control off, and the second click needs it on.
    project.wizard.SetEnabled(Control::Label23, true);
    project.Install();
    EXPECT_EQ(project.folder.Names(), kFreshDeployed);
    // A second block put behind the first would make the file longer than after the first install.
    EXPECT_EQ(project.Runtime("RPG_RT.exe").size(), firstSize);
    EXPECT_EQ(project.folder.Read("RPG.ini"), kIni);
}

TEST(InstallSequenceTest, AFailedRewriteOfTheRuntimeShowsTheErrorAndAllowsARetry) {
    Project project(wizard::kFreshProject);
    std::filesystem::remove(project.folder.fs() / "RPG_RT.exe");
    // Taken after the runtime was removed, so that the missing file belongs to the expected state.
    const auto before = project.Snapshot();
    project.Install();
    ASSERT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_TRUE(testing::TellsOfFailedStep(project.boxes.shown[0].text, "RPG_RT.exe", "gelesen",
                                           "Das Projekt bleibt unverändert."));
    EXPECT_EQ(project.boxes.shown[0].title, " Fehler");
    EXPECT_TRUE(project.wizard[Control::Label23].enabled);
    // Unlike after a refusal, the way back stays shut here, while the control for a new attempt is
    // on again.
    EXPECT_FALSE(project.wizard[Control::back].enabled);
    EXPECT_EQ(project.wizard[Control::Status].text, "");
    EXPECT_EQ(project.Snapshot(), before);
}

// Each way a deployment step can fail leaves the folder exactly as it was before the
// click, with the real runtime, unpatched, under its own name.
struct FaultCase {
    const char* name;
    wizard::InstallMode mode;
    // Runs in a pause of the sequence, so the fault appears after the run has begun and has to be
    // met by the deployment.
    std::function<void(Project&)> inject;  // runs in the pause before the deployment
    std::string title;
    // A file that the injection itself deletes. It is taken out of the expected state, as the
    // install cannot be asked to bring it back.
    std::string removedByInjection = "";
};

class DeploymentFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DeploymentFaultTest, LeavesTheFolderAsItWasAndReportsNoSuccess) {
    Project project(GetParam().mode);
    project.wizard.SelectOption(Control::Option1);
    auto before = project.Snapshot();
    // Erasing a name that the map does not hold does nothing, so rows without such a file need no
    // branch.
    before.erase(GetParam().removedByInjection);
    project.duringPause = [&] {
        GetParam().inject(project);
        // Cleared so that the fault is injected once, however many pauses follow.
        project.duringPause = nullptr;
    };
    project.Install();
    EXPECT_EQ(project.Snapshot(), before);
    ASSERT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_EQ(project.boxes.shown[0].title, GetParam().title) << project.boxes.shown[0].text;
    EXPECT_EQ(project.wizard[Control::Status].text, "");
    EXPECT_TRUE(project.wizard[Control::Label23].enabled);
}

// A folder set up under a name that a step needs makes that step fail, because a file cannot take
// a folder's place. The rows go through the steps in this way: staging the Launcher, giving the
// runtime its second name, moving the ini and replacing the old Launcher.
INSTANTIATE_TEST_SUITE_P(
    Faults, DeploymentFaultTest,
    ::testing::Values(
        FaultCase{"launcher_cannot_be_staged", wizard::kFreshProject,
                  [](Project& p) { p.folder.MakeFolder("~qm~RT.new"); }, " Fehler"},
        FaultCase{"runtime_name_taken_by_a_new_res", wizard::kFreshProject,
                  [](Project& p) { p.folder.MakeFolder("RPG.res"); }, " Fehler"},
        FaultCase{"ini_cannot_move", wizard::kFreshProject,
                  [](Project& p) { p.folder.MakeFolder("RPG.ini"); }, " Fehler"},
        FaultCase{"resource_missing", wizard::kFreshProject, [](Project& p) { p.image.clear(); },
                  " Fehler"},
        // The new Launcher cannot take the old one's place: the error names RPG_RT.exe.
        FaultCase{"old_launcher_cannot_be_replaced", wizard::kPatchedProject,
                  [](Project& p) {
                      std::filesystem::remove(p.folder.fs() / "RPG_RT.exe");
                      p.folder.MakeFolder("RPG_RT.exe");
                  },
                  " Fehler", "RPG_RT.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

// An RPG.res of the maker's that came after the folder was chosen: the install takes no
// byte of it and names it as the file in the way.
TEST(InstallSequenceTest, AFreshInstallOverAnRpgResOfOtherBytesLeavesItAndNamesIt) {
    Project project(wizard::kFreshProject);
    project.wizard.SelectOption(Control::Option1);
    // The file appears after the run has begun, so it could not have been seen when the folder was
    // chosen.
    project.duringPause = [&] {
        project.folder.Write("RPG.res", "the maker's own");
        project.duringPause = nullptr;
    };
    project.Install();
    ASSERT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_TRUE(testing::TellsOfFailedStep(project.boxes.shown[0].text, "RPG.res", "angelegt",
                                           "Das Projekt bleibt unverändert."));
    // The box gives the reason besides naming the file, so the user knows which one to move.
    EXPECT_NE(project.boxes.shown[0].text.find("Eine andere Datei dieses Namens steht im Weg"),
              std::string::npos);
    EXPECT_EQ(project.folder.Read("RPG.res"), "the maker's own");
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), ShippedRuntime());
    // The stranger's file and the two of the project remain; neither RPG.ini nor a staging file
    // nor a journal is left.
    EXPECT_EQ(project.folder.Names(), (Names{"RPG.res", "RPG_RT.exe", "RPG_RT.ini"}));
}

// A step that fails takes the earlier ones back; the box names the file that failed and
// every file an undo could not put back, and the game still starts.
struct RollBackCase {
    const char* name;
    wizard::InstallMode mode;
    // A step is refused when both its kind and its file match. Refusing "MoveOver" for RPG_RT.exe
    // thus leaves other kinds of steps on that file alone, and two entries can break first a step
    // and then its undo.
    std::vector<std::pair<std::string, std::string>> refused;  // step kind, file made or taken
    // The file and the action name the step that failed. The note tells whether the undo was
    // complete or which files it could not put back.
    struct Told {
        std::string file, action, note;
    } told;  // what the box says
    // Includes the journal and a ready Launcher where an undo failed: they stay behind, and a
    // later recovery can tell from them whose leftovers these are.
    Names files;       // what the folder holds afterwards
    bool readOnly = false;  // the game's files are read-only
    bool layerOff = false;  // neither mouse layer nor logo: an installed Launcher goes
    std::vector<std::pair<std::string, std::string>> standing = {};  // files there before
};

class RollBackTest : public ::testing::TestWithParam<RollBackCase> {};

TEST_P(RollBackTest, SaysWhatFailedAndWhatCouldNotBePutBack) {
    const RollBackCase& c = GetParam();
    Project project(c.mode);
    project.wizard.SelectOption(Control::Option1);
    // One flag sets both boxes, since a Launcher still comes if just one of them is ticked.
    project.wizard.SetCheck(Control::Check8, c.layerOff);
    project.wizard.SetCheck(Control::Check9, c.layerOff);
    // Written before the snapshot, so that files standing there beforehand are part of what a
    // rollback has to leave in place.
    for (const auto& [name, content] : c.standing) project.folder.Write(name, content);
    const bool fresh = c.mode == wizard::kFreshProject;
    const Names usersFiles = fresh ? Names{"RPG_RT.exe", "RPG_RT.ini"} : Names{"RPG.res", "RPG.ini"};
    if (c.readOnly) {
        // Has to follow the writing of the files and precede the run, which must move and replace
        // them despite the attribute.
        for (const std::string& name : usersFiles)
            ASSERT_TRUE(SetReadOnly(project.folder.File(name), true));
    }
    const auto before = project.Snapshot();
    // Wraps the file steps and lets a row refuse some of them. Paths are compared in full, with
    // the backslash the install puts between folder and name.
    testing::CrashingFiles files({.refuse = [&](std::string_view step, const std::string& path) {
        for (const auto& [kind, name] : c.refused)
            if (step == kind && path == project.folder.path() + "\\" + name) return true;
        return false;
    }});
    project.Install(files);
    ASSERT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_TRUE(testing::TellsOfFailedStep(project.boxes.shown[0].text, c.told.file,
                                           c.told.action, c.told.note));
    EXPECT_EQ(project.boxes.shown[0].title, " Fehler");
    EXPECT_EQ(project.boxes.shown[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(project.wizard[Control::Label23].enabled);
    EXPECT_EQ(project.folder.Names(), c.files);
    // The note decides how strict the test is. If the box says that the project is unchanged,
    // every byte and attribute has to agree with that; otherwise the list of names and the checks
    // at the end apply.
    const bool allBack = c.told.note == "Das Projekt bleibt unverändert.";
    if (allBack) {
        EXPECT_TRUE(project.Snapshot() == before);
        for (const std::string& name : usersFiles)
            EXPECT_EQ(IsReadOnly(project.folder.File(name)), c.readOnly) << name;
    }
    // Whatever stayed, RPG_RT.exe starts the game: a runtime beside its ini, or a Launcher
    // beside an unpatched or patched runtime and the ini.
    const bool launcher = project.folder.Read("RPG_RT.exe") != ShippedRuntime();
    EXPECT_EQ(project.folder.Read(launcher ? "RPG.ini" : "RPG_RT.ini"), kIni);
    // Compares the length, not the bytes: after an incomplete undo the runtime may hold old or new
    // menu bytes, and patching keeps its size.
    EXPECT_EQ(project.Runtime(launcher ? "RPG.res" : "RPG_RT.exe").size(),
              ShippedRuntime().size());
}

// In fresh_and_the_ini_keeps_its_second_name the Launcher cannot go in and then RPG.ini cannot be
// removed. Both second names stay beside the originals, with journal and ready Launcher, a state
// the recovery can complete. In patched_and_the_old_launcher_cannot_return the new Launcher is
// already in when writing RPG.res fails. Its undo needs ~qm~RT.ex~, which is refused too, so the
// box names RPG_RT.exe and the new Launcher stays beside the old runtime.
INSTANTIATE_TEST_SUITE_P(
    Failures, RollBackTest,
    ::testing::Values(
        RollBackCase{"fresh_launcher_will_not_go_in", wizard::kFreshProject,
                     {{"MoveOver", "RPG_RT.exe"}},
                     {"RPG_RT.exe", "verschoben", "Das Projekt bleibt unverändert."},
                     kFreshUntouched},
        RollBackCase{"fresh_and_the_ini_keeps_its_second_name", wizard::kFreshProject,
                     {{"MoveOver", "RPG_RT.exe"}, {"Remove", "RPG.ini"}},
                     {"RPG_RT.exe", "verschoben", "Nicht zurückgesetzt werden konnten: RPG.ini, RPG.res."},
                     {"RPG.ini", "RPG.res", "RPG_RT.exe", "RPG_RT.ini", "~qm~QM.run", "~qm~RT.new"}},
        RollBackCase{"fresh_runtime_cannot_be_written", wizard::kFreshProject,
                     {{"Move", "RPG.res"}},
                     {"RPG.res", "geschrieben", "Das Projekt bleibt unverändert."},
                     kFreshUntouched},
        RollBackCase{"patched_runtime_cannot_be_written", wizard::kPatchedProject,
                     {{"MoveOver", "RPG.res"}},
                     {"RPG.res", "geschrieben", "Das Projekt bleibt unverändert."},
                     kFreshDeployed},
        // Read-only files: the rollback takes the second names away all the same.
        RollBackCase{"fresh_read_only_launcher_will_not_go_in", wizard::kFreshProject,
                     {{"MoveOver", "RPG_RT.exe"}},
                     {"RPG_RT.exe", "verschoben", "Das Projekt bleibt unverändert."},
                     kFreshUntouched, true},
        RollBackCase{"patched_read_only_runtime_cannot_be_written", wizard::kPatchedProject,
                     {{"MoveOver", "RPG.res"}},
                     {"RPG.res", "geschrieben", "Das Projekt bleibt unverändert."},
                     kFreshDeployed, true},
        RollBackCase{"patched_and_the_old_launcher_cannot_return", wizard::kPatchedProject,
                     {{"MoveOver", "RPG.res"}, {"Create", "~qm~RT.ex~"}},
                     {"RPG.res", "geschrieben", "Nicht zurückgesetzt werden konnten: RPG_RT.exe."},
                     {"RPG.ini", "RPG.res", "RPG_RT.exe", "~qm~QM.run"}},
        // The layer switched off: RPG.res had its new menu bytes when the Launcher would
        // not go; it gets its old ones back, every byte.
        RollBackCase{"layer_off_launcher_will_not_go", wizard::kPatchedProject,
                     {{"MoveOver", "RPG_RT.exe"}},
                     {"RPG_RT.exe", "umbenannt", "Das Projekt bleibt unverändert."},
                     kFreshDeployed, false, true},
        RollBackCase{"layer_off_read_only_launcher_will_not_go", wizard::kPatchedProject,
                     {{"MoveOver", "RPG_RT.exe"}},
                     {"RPG_RT.exe", "umbenannt", "Das Projekt bleibt unverändert."},
                     kFreshDeployed, true, true},
        // An ini that stood under the other name before the run stays when it is rolled back.
        RollBackCase{"fresh_with_rpg_ini_standing", wizard::kFreshProject,
                     {{"MoveOver", "RPG_RT.exe"}},
                     {"RPG_RT.exe", "verschoben", "Das Projekt bleibt unverändert."},
                     {"RPG.ini", "RPG_RT.exe", "RPG_RT.ini"}, false, false, {{"RPG.ini", kIni}}},
        RollBackCase{"layer_off_with_rpg_rt_ini_standing", wizard::kPatchedProject,
                     {{"MoveOver", "RPG_RT.exe"}},
                     {"RPG_RT.exe", "umbenannt", "Das Projekt bleibt unverändert."},
                     {"RPG.ini", "RPG.res", "RPG_RT.exe", "RPG_RT.ini"}, false, true,
                     {{"RPG_RT.ini", kIni}}}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// Another program holds a file open without sharing: it can be neither moved nor replaced.
struct LockCase {
    const char* name;
    wizard::InstallMode mode;
    // The file held open, and also the one that the box has to name.
    const char* locked;
    std::string title;
};

class LockedFileInstallTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockedFileInstallTest, LeavesEveryByteAndSaysWhy) {
    Project project(GetParam().mode);
    project.wizard.SelectOption(Control::Option1);
    const auto before = project.Snapshot();
    // Declared outside the callback, so that the lock lasts beyond the pause and through the rest
    // of the run.
    UniqueHandle lock;
    project.duringPause = [&] {
        // A share mode of 0 makes other attempts to open the file fail for as long as the handle
        // is open.
        lock.reset(CreateFileW(Widen(project.folder.File(GetParam().locked)).c_str(), GENERIC_READ,
                               0, nullptr, OPEN_EXISTING, 0, nullptr));
        project.duringPause = nullptr;
    };
    project.Install();
    // Proves that the callback ran and got its lock; without this an unchanged folder would say
    // little.
    ASSERT_TRUE(lock.valid());
    // Has to come before the snapshot, which could not read the file while it is locked.
    lock.reset();
    // The runtime keeps its bytes too: the new ones were to go to RPG.res.
    EXPECT_TRUE(project.Snapshot() == before);
    ASSERT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_TRUE(testing::TellsOfFailedStep(project.boxes.shown[0].text, GetParam().locked,
                                           "geändert", "Das Projekt bleibt unverändert."));
    // The reason in the box mentions the running game as a possible holder of the file.
    EXPECT_NE(project.boxes.shown[0].text.find("das laufende Spiel"), std::string::npos);
    EXPECT_EQ(project.boxes.shown[0].title, GetParam().title) << project.boxes.shown[0].text;
    EXPECT_TRUE(project.wizard[Control::Label23].enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockedFileInstallTest,
    ::testing::Values(LockCase{"fresh_runtime", wizard::kFreshProject, "RPG_RT.exe", " Fehler"},
                      LockCase{"fresh_ini", wizard::kFreshProject, "RPG_RT.ini", " Fehler"},
                      LockCase{"patched_launcher", wizard::kPatchedProject, "RPG_RT.exe",
                               " Fehler"},
                      LockCase{"patched_runtime", wizard::kPatchedProject, "RPG.res", " Fehler"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstallSequenceTest, ALockedRuntimeFailsThePatchAndASecondClickSucceeds) {
    Project project(wizard::kFreshProject);
    const auto before = project.Snapshot();
    {
        // Locked before the click, so the run already fails when it reads the runtime and the box
        // says "gelesen". The table above locks during a pause and gets "geändert". The end of the
        // block releases the file for the second click.
        UniqueHandle lock(CreateFileW(Widen(project.folder.File("RPG_RT.exe")).c_str(),
                                      GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        project.Install();
        EXPECT_TRUE(testing::TellsOfFailedStep(project.boxes.shown.at(0).text, "RPG_RT.exe",
                                               "gelesen", "Das Projekt bleibt unverändert."));
    }
    EXPECT_EQ(project.Snapshot(), before);
    project.Install();
    EXPECT_EQ(project.boxes.shown.back().text, "Fertig");
    EXPECT_EQ(project.folder.Names(), kFreshDeployed);
}
#endif

// A project file that is a link leads out of the folder: the install changes nothing,
// the file outside keeps its bytes, and the box names the link.
struct LinkedFileCase {
    const char* name;
    wizard::InstallMode mode;
    const char* linked;
    // Ticks both boxes, so the install would do no more than write menu bytes into the runtime,
    // and that write must not go through a link either.
    bool menuOnly = false;
};

class LinkedFileInstallTest : public ::testing::TestWithParam<LinkedFileCase> {};

TEST_P(LinkedFileInstallTest, IsRefusedAndTheFileOutsideKeepsItsBytes) {
    const LinkedFileCase& c = GetParam();
    Project project(c.mode);
    TempFolder outside;
    // The target gets the same bytes as the project's file, so being a link is the one thing that
    // differs from a project that installs.
    outside.Write("target", project.folder.Read(c.linked));
    // The name has to be free before a link can be made under it.
    std::filesystem::remove(project.folder.fs() / c.linked);
    ASSERT_TRUE(testing::MakeLink(outside.File("target"), project.folder.File(c.linked)));
    project.wizard.SelectOption(Control::Option1);
    if (c.menuOnly) {
        project.wizard.SetCheck(Control::Check8, 1);
        project.wizard.SetCheck(Control::Check9, 1);
    }
    const std::string outsideBefore = outside.Read("target");
    const Names before = project.folder.Names();
    project.Install();
    ASSERT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_TRUE(testing::TellsOfFailedStep(project.boxes.shown[0].text, c.linked, "geändert",
                                           "Das Projekt bleibt unverändert."));
    EXPECT_NE(project.boxes.shown[0].text.find("symbolischer Link"), std::string::npos);
    EXPECT_EQ(outside.Read("target"), outsideBefore);
    // No staging file may appear beside the target, which would show that a path had been followed
    // out of the folder.
    EXPECT_EQ(outside.Names(), Names{"target"});
    EXPECT_EQ(project.folder.Names(), before);
    // As with other installs refused before a change, the user can go back and choose another
    // folder.
    EXPECT_TRUE(project.wizard[Control::back].enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedFileInstallTest,
    ::testing::Values(LinkedFileCase{"fresh_ini", wizard::kFreshProject, "RPG_RT.ini"},
                      LinkedFileCase{"fresh_runtime", wizard::kFreshProject, "RPG_RT.exe"},
                      LinkedFileCase{"fresh_runtime_menu_only", wizard::kFreshProject,
                                     "RPG_RT.exe", true},
                      LinkedFileCase{"patched_ini", wizard::kPatchedProject, "RPG.ini"},
                      LinkedFileCase{"patched_runtime", wizard::kPatchedProject, "RPG.res"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second wizard on the same folder while an install runs: it meets the folder held, says
// so, and changes nothing; the first one finishes, and the folder is whole.
const std::string kInUse =
    "Der Projektordner wird gerade von einem zweiten Assistenten geändert. Das Projekt bleibt "
    "unverändert. Bitte warten, bis dieser fertig ist, und es dann erneut versuchen.";

TEST(TwoWizardsTest, ARemovalDuringALayerOffInstallChangesNothing) {
    Project first(wizard::kPatchedProject);
    first.wizard.SetCheck(Control::Check8, 1);
    first.wizard.SetCheck(Control::Check9, 1);
    first.wizard.SelectOption(Control::Option1);
    wizard::WizardModel second;
    second.Load();
    // The Yes accepts the removal offer, so the second wizard really tries to remove; the box
    // after it is the refusal.
    ScriptedMessageBoxes secondBoxes({MessageAnswer::Yes});
    // In the pause the first run already holds the folder. The second wizard accepts it as
    // patched, which it still is at that moment, and starts its removal.
    first.duringPause = [&] {
        second.AcceptFolder(first.folder.path(), wizard::kPatchedProject);
        wizard::maus(second, secondBoxes);
        first.duringPause = nullptr;
    };
    first.Install();
    ASSERT_EQ(secondBoxes.shown.size(), 2u) << secondBoxes.Texts();
    EXPECT_EQ(secondBoxes.shown[1].text, "Das Klickwerk konnte nicht entfernt werden. " + kInUse);
    ASSERT_EQ(first.boxes.shown.size(), 1u) << first.boxes.Texts();
    EXPECT_EQ(first.boxes.shown[0].text, "Fertig");
    // The first run, with both boxes ticked over a patched project, takes the Launcher out. The
    // folder ends under its original names, with the new menu bytes in RPG_RT.exe.
    EXPECT_EQ(first.folder.Names(), kFreshUntouched);
    EXPECT_EQ(first.folder.Read("RPG_RT.ini"), kIni);
    EXPECT_TRUE(DetectMenuFlags(first.Runtime("RPG_RT.exe")).centeredMenu);
}

TEST(TwoWizardsTest, AnInstallDuringAnInstallChangesNothing) {
    Project first(wizard::kFreshProject);
    first.wizard.SelectOption(Control::Option1);
    wizard::WizardModel second;
    second.Load();
    second.AcceptFolder(first.folder.path(), wizard::kFreshProject);
    second.EnableForward();
    // Taken to step 6 before the first run starts, so that nothing but the install itself is left
    // to do during the pause.
    for (int step = 1; step < 6; ++step) second.Forward();
    ScriptedMessageBoxes secondBoxes;
    first.duringPause = [&] {
        // Its own pause does nothing and its image would load, so the held folder is what stops
        // it.
        wizard::WizardInstall(second, secondBoxes, [] {}, [&](int, Bytes& out) {
            out = first.image;
            return true;
        }).Run();
        first.duringPause = nullptr;
    };
    first.Install();
    ASSERT_EQ(secondBoxes.shown.size(), 1u);
    EXPECT_EQ(secondBoxes.shown[0].text, kInUse);
    EXPECT_TRUE(second[Control::back].enabled) << "the second may go back";
    EXPECT_EQ(first.boxes.shown.at(0).text, "Fertig");
    EXPECT_EQ(first.folder.Names(), kFreshDeployed);
}

TEST(InstallSequenceTest, AClickDuringAPauseStartsNoSecondRun) {
    Project project(wizard::kFreshProject);
    int nested = 0;
    // The pause callback needs the sequence, which does not exist yet while its constructor takes
    // the callback. The pointer is filled in before Run, and no pause comes earlier.
    wizard::WizardInstall* running = nullptr;
    wizard::WizardInstall sequence(project.wizard, project.boxes,
                             [&] {
                                 ++nested;
                                 // Calls Run on the sequence that is already running. It has to
                                 // return at once; a second run would reach a pause of its own and
                                 // come back here.
                                 running->Run();
                             },
                             [&](int, Bytes& out) {
                                 out = project.image;
                                 return true;
                             });
    running = &sequence;
    sequence.Run();
    // One run pauses twice, and each pause tries a nested start. A nested run that did start would
    // raise this count and could show a second box.
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(project.boxes.shown.size(), 1u);
    EXPECT_EQ(project.folder.Names(), kFreshDeployed);
}

}  // namespace
}  // namespace qm
