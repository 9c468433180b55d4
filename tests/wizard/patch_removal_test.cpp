/*
 * Runs the removal of the patch on a small project folder and checks three things after it: the
 * files left, the boxes shown and the state of the wizard. A test reaches the removal either
 * through the chooser, as a user would, or by giving the wizard the folder itself and calling
 * maus, which leaves room to disturb the files between the choice and the removal. The scripted
 * boxes answer the question that comes first; a box with the outcome follows a Yes. The failure
 * cases share one demand: the Launcher must still stand under RPG_RT.exe, whatever went wrong.
 */
#include "wizard/patch_removal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include "tests/support/choosing_wizard.h"
#include "tests/support/crashing_files.h"
#include "tests/support/file_links.h"
#include "tests/support/file_step_boxes.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temp_folder.h"
#include "wizard/chooser.h"

#ifdef _WIN32
#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#endif

namespace qm::wizard {
namespace {

using testing::ScriptedMessageBoxes;
using testing::TempFolder;
using Names = std::vector<std::string>;

// A folder as the patch leaves it: the Launcher holds the name RPG_RT.exe, and the game's own
// runtime and ini stand aside as RPG.res and RPG.ini. Each file's text says what it is, so that
// after the renames a test can tell by reading which file now bears a name.
struct PatchedProject : testing::ChoosingWizard {
    PatchedProject() {
        folder.Write("RPG_RT.exe", "launcher");
        folder.Write("RPG.res", "runtime");
        folder.Write("RPG.ini", "ini");
    }
    // Classifies the folder through the chooser, as the user does.
    void Choose(ScriptedMessageBoxes& boxes) {
        // Each call makes a new chooser, while the wizard and the boxes carry over. A test can
        // thus choose the folder twice and see what the first choice left behind.
        Chooser chooser(wizard, boxes, browser);
        testing::ChooseFolder(chooser, folder.path());
    }
    // Members are made before the constructor's body runs, so the folder is there when the three
    // files are written.
    TempFolder folder{"Spiel"};
};

TEST(PatchRemovalTest, DecliningEnablesForwardAndLeavesTheFiles) {
    PatchedProject project;
    ScriptedMessageBoxes boxes({MessageAnswer::No});
    project.Choose(boxes);
    // ASSERT, not EXPECT: the lines below index into the list, which must not happen when no box
    // was shown.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Klickwerk gefunden!\r\nDeinstallieren?");
    EXPECT_EQ(boxes.shown[0].title, "Q-K");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::YesNo);
    // A No is no refusal of the folder: it stays accepted as a patched project and the user can go
    // forward with it.
    EXPECT_TRUE(project.wizard[Control::forw].enabled);
    EXPECT_EQ(project.wizard.installMode(), kPatchedProject);
    // The expected names stand in byte order, '.' (0x2E) before '_' (0x5F). The parentheses around
    // the list keep the preprocessor from taking its commas as separators of macro arguments.
    EXPECT_EQ(project.folder.Names(), (Names{"RPG.ini", "RPG.res", "RPG_RT.exe"}));
}

TEST(PatchRemovalTest, AcceptingRestoresTheNamesAndForgetsTheFolder) {
    PatchedProject project;
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.Choose(boxes);
    // Three files become two: RPG.res takes the name RPG_RT.exe from the Launcher, and RPG.ini
    // becomes RPG_RT.ini.
    EXPECT_EQ(project.folder.Names(), (Names{"RPG_RT.exe", "RPG_RT.ini"}));
    // The name alone proves nothing, since the Launcher bore it too; only the content shows that
    // the runtime is back.
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "runtime");
    EXPECT_EQ(project.folder.Read("RPG_RT.ini"), "ini");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Klickwerk erfolgreich gelöscht!");
    EXPECT_EQ(boxes.shown[1].title, "Q-K");
    EXPECT_EQ(boxes.shown[1].icon, MessageIcon::Information);
    EXPECT_EQ(boxes.shown[1].buttons, MessageButtons::OkCancel);
    // The folder is no longer what was chosen, so the wizard drops its mode and both paths, and
    // the user must choose again before going forward.
    EXPECT_FALSE(project.wizard[Control::forw].enabled);
    EXPECT_EQ(project.wizard.installMode(), kNoFolder);
    EXPECT_EQ(project.wizard.ProjectFolder(), "");
    EXPECT_EQ(project.wizard.TargetRuntimePath(), "");
}

// Everything read-only, the Launcher too: the Launcher is ours and goes all the same, and
// the game's files keep their attribute under their former names.
TEST(PatchRemovalTest, AReadOnlyLauncherGoesAndTheGamesFilesKeepTheirAttribute) {
    PatchedProject project;
    for (const char* name : {"RPG_RT.exe", "RPG.res", "RPG.ini"})
        ASSERT_TRUE(SetReadOnly(project.folder.File(name), true));
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.Choose(boxes);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Klickwerk erfolgreich gelöscht!");
    EXPECT_EQ(project.folder.Names(), (Names{"RPG_RT.exe", "RPG_RT.ini"}));
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "runtime");
    // The Launcher was read-only under this name as well, so the attribute counts only together
    // with the content checked above.
    EXPECT_TRUE(IsReadOnly(project.folder.File("RPG_RT.exe")));
    EXPECT_TRUE(IsReadOnly(project.folder.File("RPG_RT.ini")));
}

TEST(PatchRemovalTest, AcceptingAfterAnEarlierFolderAlsoDisablesForward) {
    TempFolder earlier;
    PatchedProject project;
    // Puts the wizard where an earlier choice would have left it, with forward enabled. Otherwise
    // the button could be found disabled at the end merely because nothing had ever enabled it.
    project.wizard.AcceptFolder(earlier.path(), kFreshProject);
    project.wizard.EnableForward();
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.Choose(boxes);
    EXPECT_FALSE(project.wizard[Control::forw].enabled);
    EXPECT_EQ(project.wizard.installMode(), kNoFolder);
}

TEST(PatchRemovalTest, TheRestoredFolderClassifiesAsFresh) {
    PatchedProject project;
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.Choose(boxes);
    // The second choice meets RPG_RT.exe and RPG_RT.ini only, the names of a project without the
    // patch, and must take them as such.
    project.Choose(boxes);
    EXPECT_EQ(project.wizard.installMode(), kFreshProject);
    EXPECT_TRUE(project.wizard[Control::forw].enabled);
    EXPECT_EQ(project.wizard.TargetRuntimePath(), project.folder.path() + "\\RPG_RT.exe");
}

TEST(PatchRemovalTest, AMissingIniOnlySkipsItsOwnStep) {
    PatchedProject project;
    // Gone before the choice, so this also shows that a folder without RPG.ini still counts as
    // patched. A missing RPG.res, in the next test, makes the removal fail instead.
    std::filesystem::remove(project.folder.fs() / "RPG.ini");
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.Choose(boxes);
    EXPECT_EQ(project.folder.Names(), (Names{"RPG_RT.exe"}));
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "runtime");
    EXPECT_EQ(boxes.shown.back().text, "Klickwerk erfolgreich gelöscht!");
}

TEST(PatchRemovalTest, ARuntimeThatCannotReturnKeepsTheLauncherAndSaysSo) {
    PatchedProject project;
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    // Accepted directly, because through the chooser the question and the removal follow the
    // choice at once and the file could not vanish in between.
    project.wizard.AcceptFolder(project.folder.path(), kPatchedProject);
    std::filesystem::remove(project.folder.fs() / "RPG.res");  // vanished after the choice
    maus(project.wizard, boxes);
    EXPECT_EQ(project.folder.Names(), (Names{"RPG.ini", "RPG_RT.exe"}));
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "launcher");
    // The question is the first box and the error the second; a success box must not follow.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, " Fehler");
    EXPECT_EQ(boxes.shown[1].icon, MessageIcon::Critical);
    // The wizard forgets the folder after a failed removal too, not only after a successful one.
    EXPECT_EQ(project.wizard.installMode(), kNoFolder);
}

TEST(PatchRemovalTest, AnIniThatCannotReturnPutsEveryFileBack) {
    PatchedProject project;
    project.folder.MakeFolder("RPG_RT.ini");  // takes the ini's former name
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.wizard.AcceptFolder(project.folder.path(), kPatchedProject);
    maus(project.wizard, boxes);
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "launcher");
    EXPECT_EQ(project.folder.Read("RPG.res"), "runtime");
    EXPECT_EQ(project.folder.Read("RPG.ini"), "ini");
    // The folder in the way is listed as well, hence four names: it must be neither replaced nor
    // deleted.
    EXPECT_EQ(project.folder.Names(), (Names{"RPG.ini", "RPG.res", "RPG_RT.exe", "RPG_RT.ini"}));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(testing::TellsOfFailedStep(boxes.shown[1].text, "RPG_RT.ini", "angelegt",
                                           "Das Projekt bleibt unverändert."));
    EXPECT_EQ(boxes.shown[1].title, " Fehler");
}

TEST(PatchRemovalTest, AnUndoThatFailsIsReportedWithTheFileNotPutBack) {
    PatchedProject project;
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.wizard.AcceptFolder(project.folder.path(), kPatchedProject);
    // Two refusals are needed to get here. The ini already stands under RPG_RT.ini when the
    // runtime is to replace the Launcher; refusing that MoveOver starts the undo, and refusing the
    // Remove of RPG_RT.ini makes the undo fail in its turn.
    testing::CrashingFiles files({.refuse = [&](std::string_view step, const std::string& path) {
        return (step == "MoveOver" && path == project.folder.path() + "\\RPG_RT.exe") ||
               (step == "Remove" && path == project.folder.path() + "\\RPG_RT.ini");
    }});
    maus(project.wizard, boxes, files);
    ASSERT_EQ(boxes.shown.size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this sentence.
    EXPECT_EQ(boxes.shown[1].text.rfind("Das Klickwerk konnte nicht entfernt werden. ", 0), 0u);
    EXPECT_TRUE(testing::TellsOfFailedStep(boxes.shown[1].text, "RPG_RT.exe", "umbenannt",
                                           "Nicht zurückgesetzt werden konnten: RPG_RT.ini."));
    EXPECT_EQ(boxes.shown[1].title, " Fehler");
    // The Launcher still finds everything it starts.
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "launcher");
    // Both files are still under the names they have in a patched folder, though RPG_RT.ini was
    // left over beside them.
    EXPECT_EQ(project.folder.Read("RPG.res"), "runtime");
    EXPECT_EQ(project.folder.Read("RPG.ini"), "ini");
}

// An ini that is a link to a file outside the folder: the removal changes nothing there
// nor in the folder, and says which file is the link.
TEST(PatchRemovalTest, ALinkedIniIsRefusedAndItsTargetKeepsItsBytes) {
    PatchedProject project;
    TempFolder outside;
    outside.Write("ini", "the ini outside");
    // Frees the name for the link that takes its place.
    std::filesystem::remove(project.folder.fs() / "RPG.ini");
    ASSERT_TRUE(testing::MakeLink(outside.File("ini"), project.folder.File("RPG.ini")));
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.wizard.AcceptFolder(project.folder.path(), kPatchedProject);
    maus(project.wizard, boxes);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(testing::TellsOfFailedStep(boxes.shown[1].text, "RPG.ini", "geändert",
                                           "Das Projekt bleibt unverändert."));
    // Writing or changing attributes through the link would reach this file, so its bytes and its
    // folder are checked apart from the project's.
    EXPECT_EQ(outside.Read("ini"), "the ini outside");
    EXPECT_EQ(outside.Names(), Names{"ini"});
    EXPECT_EQ(project.folder.Names(), (Names{"RPG.ini", "RPG.res", "RPG_RT.exe"}));
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "launcher");
}

// Whichever file would not move, the message names that one and no other.
struct RemovalFaultCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(TempFolder&)> inject;  // after the folder was chosen
    // Empty where the state of the folder itself causes the failure and no step has to be refused.
    std::function<bool(std::string_view step, const std::string& path)> refuse;
    // The one file the error box must name. It need not be one of the project's three: a taken
    // name is reported as RPG_RT.ini.
    std::string named;
    // The German word for what could not be done to the file. Cases that leave it out expect a
    // failed rename.
    std::string action = "umbenannt";
};

class RemovalFaultTest : public ::testing::TestWithParam<RemovalFaultCase> {};

TEST_P(RemovalFaultTest, NamesTheFileThatWouldNotMoveAndKeepsTheLauncher) {
    const RemovalFaultCase& c = GetParam();
    PatchedProject project;
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.wizard.AcceptFolder(project.folder.path(), kPatchedProject);
    // Comes after the folder was accepted and before the removal, so the removal meets a folder
    // that changed since the choice.
    c.inject(project.folder);
    testing::CrashingFiles files({.refuse = c.refuse});
    maus(project.wizard, boxes, files);
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "launcher");
    ASSERT_EQ(boxes.shown.size(), 2u) << boxes.Texts();
    const std::string& text = boxes.shown[1].text;
    EXPECT_EQ(boxes.shown[1].title, " Fehler");
    EXPECT_TRUE(
        testing::TellsOfFailedStep(text, c.named, c.action, "Das Projekt bleibt unverändert."));
    // When RPG_RT.ini is the named file, nothing is skipped and all three names must be absent.
    // That works because "RPG.ini" does not occur inside "RPG_RT.ini".
    for (const std::string other : {"RPG_RT.exe", "RPG.res", "RPG.ini"}) {
        if (other == c.named) continue;
        EXPECT_EQ(text.find(other), std::string::npos) << other << ": " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RemovalFaultTest,
    ::testing::Values(
        RemovalFaultCase{"launcher_cannot_be_replaced", [](TempFolder&) {},
                         [](std::string_view step, const std::string& path) {
                             // The backslash in the pattern makes the whole file name match, not
                             // just the end of a longer one.
                             return step == "MoveOver" && path.ends_with("\\RPG_RT.exe");
                         },
                         "RPG_RT.exe"},
        RemovalFaultCase{"runtime_gone",
                         [](TempFolder& f) { std::filesystem::remove(f.fs() / "RPG.res"); },
                         nullptr, "RPG.res"},
        // The name RPG.ini would take back is in the way: the box names that one.
        RemovalFaultCase{"ini_name_taken", [](TempFolder& f) { f.MakeFolder("RPG_RT.ini"); },
                         nullptr, "RPG_RT.ini", "angelegt"},
        RemovalFaultCase{"ini_name_taken_by_the_makers_own_ini",
                         [](TempFolder& f) { f.Write("RPG_RT.ini", "the maker's own"); }, nullptr,
                         "RPG_RT.ini", "angelegt"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
TEST(PatchRemovalTest, AHiddenOrSystemIniIsRenamedAsAnyOther) {
    // A new project for each attribute, since the removal uses up the folder.
    for (const DWORD attribute : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
        PatchedProject project;
        ASSERT_TRUE(SetFileAttributesW(Widen(project.folder.File("RPG.ini")).c_str(), attribute));
        ScriptedMessageBoxes boxes({MessageAnswer::Yes});
        project.Choose(boxes);
        EXPECT_EQ(project.folder.Names(), (Names{"RPG_RT.exe", "RPG_RT.ini"}));
        EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "runtime");
        EXPECT_EQ(project.folder.Read("RPG_RT.ini"), "ini");
        EXPECT_EQ(boxes.shown.back().text, "Klickwerk erfolgreich gelöscht!");
    }
}

// Files that another program holds open without sharing cannot be renamed.
class LockedFileRemovalTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LockedFileRemovalTest, LeavesAWorkingLauncherAndEveryByte) {
    PatchedProject project;
    // A share mode of 0 refuses other opens of the file while this handle lives, among them the
    // one a rename needs.
    UniqueHandle lock(CreateFileW(Widen(project.folder.File(GetParam())).c_str(), GENERIC_READ,
                                  0, nullptr, OPEN_EXISTING, 0, nullptr));
    // Without a valid handle nothing would be locked and the test would try an ordinary removal.
    ASSERT_TRUE(lock.valid());
    ScriptedMessageBoxes boxes({MessageAnswer::Yes});
    project.wizard.AcceptFolder(project.folder.path(), kPatchedProject);
    maus(project.wizard, boxes);
    // Must come before the checks: the lock would keep the test itself from reading the file.
    lock.reset();
    EXPECT_EQ(project.folder.Names(), (Names{"RPG.ini", "RPG.res", "RPG_RT.exe"}));
    EXPECT_EQ(project.folder.Read("RPG_RT.exe"), "launcher");
    EXPECT_EQ(project.folder.Read("RPG.res"), "runtime");
    EXPECT_EQ(project.folder.Read("RPG.ini"), "ini");
    EXPECT_EQ(boxes.shown.back().title, " Fehler");
    EXPECT_TRUE(testing::TellsOfFailedStep(boxes.shown.back().text, GetParam(), "umbenannt",
                                           "Das Projekt bleibt unverändert."));
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedFileRemovalTest,
                         ::testing::Values("RPG_RT.exe", "RPG.res", "RPG.ini"),
                         [](const auto& info) {
                             // GoogleTest allows no dots in test names, so "RPG_RT.exe" becomes
                             // "RPG_RT_exe".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });
#endif

}  // namespace
}  // namespace qm::wizard
