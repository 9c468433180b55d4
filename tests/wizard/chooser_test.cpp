/*
 * Picks temporary folders in the wizard's folder chooser and checks what the wizard model then
 * holds and which message boxes were shown. A test writes files into a TempFolder, chooses it
 * through the fixture, then reads install mode, project folder and forward button from the shared
 * wizard and the texts from the recorded boxes. Accepted and refused folders, the length limit and
 * unreadable drives run as parameter tables. Several other tests put a second chooser on the same
 * wizard, to show which state belongs to the wizard and outlives the chooser that set it.
 */
#include "wizard/chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#endif

#include "tests/support/choosing_wizard.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temp_folder.h"

namespace qm::wizard {
namespace {

using testing::ScriptedMessageBoxes;
using testing::TempFolder;

// The wizard and the browser come from the base class, so they exist before the members below are
// built and the chooser can be handed both.
struct ChooserFixture : testing::ChoosingWizard {
    void Choose(const std::string& folder) { testing::ChooseFolder(chooser, folder); }
    // The one scripted answer declines the removal offer that a patched folder brings up. The
    // tests can then look at the accepted patched project instead of one that was just taken
    // apart.
    ScriptedMessageBoxes boxes{{MessageAnswer::No}};
    // Has to stay below boxes: members are initialised in the order they are declared, and the
    // chooser is given boxes in its constructor.
    Chooser chooser{wizard, boxes, browser};
};

// A project never patched: its runtime and the runtime's ini.
void WriteFreshProject(const TempFolder& folder) {
    // One byte of content is enough, as the verdict on these folders follows from the names found
    // in them.
    folder.Write("RPG_RT.exe", "x");
    folder.Write("RPG_RT.ini", "x");
}

struct ClassifyCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string message;  // empty: accepted
    // Compared for accepted rows. The branch for refused rows checks for kNoFolder itself and does
    // not read this field.
    InstallMode mode;
    bool recovered = false;  // a cut-off run's state, which the recovery first tells of
};

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, FirstMatchingRowDecides) {
    // The blank and the umlaut make each row carry such a path from the chooser into the wizard,
    // where it must come out equal to project.path().
    TempFolder project("Spiel Ä");
    for (const std::string& name : GetParam().files) project.Write(name, "x");
    for (const std::string& name : GetParam().folders) project.MakeFolder(name);
    ChooserFixture f;
    f.Choose(project.path());
    // The recovery runs before the folder is judged, so its box is the first one. It is checked
    // and then erased, which lets the counts below deal with the chooser's own boxes:
    // moved_runtime_without_any_ini shows two boxes, and one is left for the size check of 1.
    if (GetParam().recovered) {
        ASSERT_FALSE(f.boxes.shown.empty());
        EXPECT_EQ(f.boxes.shown[0].title, "Q-K");
        EXPECT_EQ(f.boxes.shown[0].icon, MessageIcon::Information);
        // Searching backwards from position 0 can match at the very start alone, so a result of 0
        // means that the text begins with these words.
        EXPECT_EQ(f.boxes.shown[0].text.rfind("Eine frühere Installation oder Deinstallation", 0), 0u);
        f.boxes.shown.erase(f.boxes.shown.begin());
    }

    if (GetParam().message.empty()) {
        EXPECT_FALSE(f.chooser.open());
        EXPECT_EQ(f.wizard.installMode(), GetParam().mode);
        EXPECT_EQ(f.wizard.ProjectFolder(), project.path());
        EXPECT_TRUE(f.wizard[Control::forw].enabled);  // the removal offer was declined
        // In a patched project RPG_RT.exe is the Launcher. The runtime and its ini stand under
        // RPG.res and RPG.ini, and the wizard has to point at those.
        const bool patched = GetParam().mode == kPatchedProject;
        EXPECT_EQ(f.wizard.TargetRuntimePath(),
                  project.path() + (patched ? "\\RPG.res" : "\\RPG_RT.exe"));
        EXPECT_EQ(f.wizard.GameIniPath(),
                  project.path() + (patched ? "\\RPG.ini" : "\\RPG_RT.ini"));
        // The single box of a patched project is the removal offer; a fresh one is accepted
        // without a word.
        ASSERT_EQ(f.boxes.shown.size(), patched ? 1u : 0u);
    } else {
        // After a refusal the chooser stays open on the refused folder, so the user can pick
        // another, while the wizard still has no folder at all.
        EXPECT_TRUE(f.chooser.open());
        EXPECT_EQ(f.chooser.folder(), project.path());
        EXPECT_EQ(f.wizard.installMode(), kNoFolder);
        EXPECT_EQ(f.wizard.ProjectFolder(), "");
        EXPECT_FALSE(f.wizard[Control::forw].enabled);
        ASSERT_EQ(f.boxes.shown.size(), 1u);
        EXPECT_EQ(f.boxes.shown[0].text, GetParam().message);
        EXPECT_EQ(f.boxes.shown[0].title, " Fehler");
        EXPECT_EQ(f.boxes.shown[0].icon, MessageIcon::Critical);
        EXPECT_EQ(f.boxes.shown[0].buttons, MessageButtons::Ok);
    }
}

// The runtime is looked for before the ini: empty_folder lacks both, and its message names
// RPG_RT.exe. RPG.res decides before RPG_RT.ini does, so patched_wins_over_ini is no fresh
// project. A folder that bears a file's name does not count as that file.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"fresh", {"RPG_RT.exe", "RPG_RT.ini"}, {}, "", kFreshProject},
        ClassifyCase{"patched_wins_over_ini", {"RPG_RT.exe", "RPG.res", "RPG_RT.ini"}, {}, "",
                     kPatchedProject},
        ClassifyCase{"patched_without_ini", {"RPG_RT.exe", "RPG.res"}, {}, "", kPatchedProject},
        // Whatever left the runtime without its name, every byte is there: it gets it back.
        ClassifyCase{"moved_files_without_runtime", {"RPG.res", "RPG.ini"}, {}, "",
                     kFreshProject, true},
        ClassifyCase{"moved_runtime_without_any_ini", {"RPG.res"}, {},
                     "RPG_RT.ini wurde nicht gefunden", kNoFolder, true},
        ClassifyCase{"runtime_only", {"RPG_RT.exe"}, {}, "RPG_RT.ini wurde nicht gefunden",
                     kNoFolder},
        ClassifyCase{"empty_folder", {}, {}, "RPG_RT.exe wurde nicht gefunden", kNoFolder},
        ClassifyCase{"folder_named_like_the_runtime", {"RPG_RT.ini"}, {"RPG_RT.exe"},
                     "RPG_RT.exe wurde nicht gefunden", kNoFolder},
        ClassifyCase{"folder_named_like_the_ini", {"RPG_RT.exe"}, {"RPG_RT.ini"},
                     "RPG_RT.ini wurde nicht gefunden", kNoFolder}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest names a run writes in the folder are as long as the game's own
// "\RPG_RT.exe", 11 characters, and Windows takes names of up to 259: a folder of 248
// characters is the longest from which the game starts, and the longest we take. Windows
// counts UTF-16 characters, not bytes.
struct LengthCase {
    const char* name;
    std::size_t characters;  // the folder text's, in UTF-16
    std::string last;        // the folder's last character, UTF-8
    // Given by hand because last.size() counts bytes: the umlaut row has 2 bytes but 1 UTF-16
    // character, the rows beyond 16 bits have 4 bytes and 2 characters.
    std::size_t lastCharacters;
    bool accepted;
};

// A folder under `top` whose text is `characters` long and ends with `last`.
std::string FolderOfLength(const TempFolder& top, const LengthCase& c) {
    std::filesystem::path folder = top.fs();
    // What is still to be filled between the top folder and the last character, separators
    // included. The subtraction is unsigned, so the top folder's path must be well short of
    // c.characters, and it must be ASCII, as size() counts bytes.
    std::size_t left = c.characters - top.path().size() - c.lastCharacters;
    // Each pass adds a separator and 99 letters, 100 characters. With a top path of 40, a length
    // of 248 and one last character, left goes 207, 107, 7. The last segment is then a separator,
    // 6 letters and the last character: 40 + 200 + 1 + 6 + 1 = 248. Stopping at 101 or less leaves
    // at least 2 after a pass, so the last segment has a letter before its final character.
    while (left > 101) {  // short segments: file systems limit each name
        folder /= std::string(99, 'a');
        left -= 100;
    }
    folder /= testing::FromUtf8(std::string(left - 1, 'b') + c.last);
    std::filesystem::create_directories(folder);
    return testing::Utf8(folder);
}

class FolderLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(FolderLengthTest, AFolderTooLongToStartTheGameFromIsRefused) {
    TempFolder top;
    const std::string folder = FolderOfLength(top, GetParam());
    // Both files are there in every row, so the length is the one thing that can get the folder
    // refused.
    for (const char* name : {"/RPG_RT.exe", "/RPG_RT.ini"})
        std::ofstream(testing::FromUtf8(folder + name)) << "x";
    ChooserFixture f;
    f.Choose(folder);
    if (GetParam().accepted) {
        EXPECT_TRUE(f.boxes.shown.empty());
        EXPECT_EQ(f.wizard.installMode(), kFreshProject);
        EXPECT_EQ(f.wizard.ProjectFolder(), folder);
        return;
    }
    EXPECT_TRUE(f.chooser.open());
    EXPECT_EQ(f.wizard.installMode(), kNoFolder);
    EXPECT_FALSE(f.wizard[Control::forw].enabled);
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].text,
              "Der Ordnerpfad ist zu lang. Von dort lässt sich das Spiel nicht starten.");
    EXPECT_EQ(f.boxes.shown[0].title, " Fehler");
    EXPECT_EQ(f.boxes.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(f.boxes.shown[0].buttons, MessageButtons::Ok);
}

// The rows tell three ways of counting apart. The umlaut row at 248 has 249 bytes, so counting
// bytes would refuse it; the last row has 249 UTF-16 characters but 248 code points, so counting
// code points would accept it.
INSTANTIATE_TEST_SUITE_P(
    Edge, FolderLengthTest,
    ::testing::Values(LengthCase{"at_the_limit", 248, "c", 1, true},
                      LengthCase{"one_past_it", 249, "c", 1, false},
                      // Two bytes in UTF-8, one character in UTF-16.
                      LengthCase{"umlaut_at_the_limit", 248, "\xC3\xA4", 1, true},
                      // One code point, two UTF-16 characters.
                      LengthCase{"beyond_16_bits_at_the_limit", 248, "\xF0\x9F\x8E\xAE", 2, true},
                      LengthCase{"beyond_16_bits_past_it", 249, "\xF0\x9F\x8E\xAE", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
TEST(ChooserTest, AHiddenRuntimeCountsAsMissing) {
    TempFolder project;
    WriteFreshProject(project);
    // The file exists and the ini is visible, so the attribute alone brings about the refusal.
    SetFileAttributesW(Widen(project.File("RPG_RT.exe")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    ChooserFixture f;
    f.Choose(project.path());
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].text, "RPG_RT.exe wurde nicht gefunden");
    EXPECT_EQ(f.wizard.installMode(), kNoFolder);
}
#endif

TEST(ChooserTest, ARefusedFolderLeavesAnEarlierAcceptanceInForce) {
    TempFolder good;
    WriteFreshProject(good);
    TempFolder bad;
    ChooserFixture f;
    f.Choose(good.path());
    // A second chooser on the same wizard. The empty folder it offers is refused, and the refusal
    // must not clear what the first chooser had accepted.
    Chooser second(f.wizard, f.boxes, f.browser);
    second.Load();
    second.OpenFolder(bad.path());
    second.ClickOk();
    EXPECT_TRUE(second.open());
    EXPECT_EQ(f.wizard.ProjectFolder(), good.path());
    EXPECT_EQ(f.wizard.installMode(), kFreshProject);
    EXPECT_TRUE(f.wizard[Control::forw].enabled);
}

// Once past step 1 the title is read and the later steps go by it: a chooser still open
// then takes no folder, so a patched one is neither offered for removal nor recorded.
TEST(ChooserTest, AfterStepOneItTakesNoFolderAndCloses) {
    TempFolder fresh;
    WriteFreshProject(fresh);
    TempFolder patched;
    for (const char* name : {"RPG_RT.exe", "RPG.res", "RPG.ini"}) patched.Write(name, name);
    ChooserFixture f;
    f.Choose(fresh.path());
    Chooser late(f.wizard, f.boxes, f.browser);
    // Loaded while the wizard is still on step 1, so that this chooser is already open when the
    // wizard moves on.
    late.Load();
    f.wizard.Forward();
    ASSERT_EQ(f.wizard.step(), 2);
    late.OpenFolder(patched.path());
    late.ClickOk();
    EXPECT_FALSE(late.open());
    // The streamed text is evaluated when the check fails, and then there is at least one box to
    // index.
    EXPECT_TRUE(f.boxes.shown.empty()) << f.boxes.shown[0].text;
    EXPECT_EQ(f.wizard.ProjectFolder(), fresh.path());
    EXPECT_EQ(f.wizard.installMode(), kFreshProject);
    EXPECT_EQ(f.wizard.TargetRuntimePath(), fresh.path() + "\\RPG_RT.exe");
    EXPECT_TRUE(std::filesystem::exists(testing::FromUtf8(patched.File("RPG.res"))));

    f.wizard.Back();  // on step 1 again a folder is taken
    // The late chooser has closed itself, so the way back to step 1 needs a new one. Its removal
    // offer gets the scripted No, which is why the patched folder ends up recorded.
    Chooser again(f.wizard, f.boxes, f.browser);
    again.Load();
    again.OpenFolder(patched.path());
    again.ClickOk();
    EXPECT_EQ(f.wizard.ProjectFolder(), patched.path());
    EXPECT_EQ(f.boxes.shown.size(), 1u) << "the removal offer";
}

TEST(ChooserTest, StartsOnDriveCAtTheRootBeforeAnyFolderWasAccepted) {
    ChooserFixture f;
    f.chooser.Load();
    EXPECT_EQ(f.chooser.drive(), "c: [system]");
    EXPECT_EQ(f.chooser.folder(), "C:\\");
}

TEST(ChooserTest, StartsAtTheAcceptedFolderAndSurvivesItsRemoval) {
    // Held by pointer so that reset() can end the folder's life in the middle of the test; its
    // path is copied first because it is needed afterwards.
    auto project = std::make_unique<TempFolder>();
    const std::string folder = project->path();
    ChooserFixture f;
    // Tells the wizard directly, without a chooser, so the folder needs no project files.
    f.wizard.AcceptFolder(folder, kFreshProject);
    f.chooser.Load();
    EXPECT_EQ(f.chooser.folder(), folder);
    project.reset();
    Chooser again(f.wizard, f.boxes, f.browser);
    again.Load();
    EXPECT_EQ(again.folder(), "C:\\");
}

#ifndef _WIN32
// The default folder is a Windows path; natively it resolves below the current folder,
// so a test can make it exist.
TEST(ChooserTest, TheDefaultFolderWinsOverAnAcceptedOne) {
    TempFolder here;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(here.fs());
    here.MakeFolder("C:/Programme/ASCII/RPG2000/Project");
    ChooserFixture f;
    f.wizard.AcceptFolder(here.path(), kFreshProject);
    f.chooser.Load();
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder goes and before other tests run.
    std::filesystem::current_path(previous);
    EXPECT_EQ(f.chooser.folder(), kDefaultProjectFolder);
}
#endif

struct DriveCase {
    const char* name;
    std::string entry;
    std::string message;
};

class DriveChangeTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveChangeTest, AnUnreadableDriveWarnsAndEndsOnDriveC) {
    ChooserFixture f;
    // An entry without a value is a drive that cannot be read. The row with "a:" sets nothing here
    // and relies on how the browser is set up to begin with.
    f.browser.drives["A:"] = std::nullopt;
    f.browser.drives["d: [CD]"] = std::nullopt;
    f.chooser.Load();
    f.chooser.ChangeDrive(GetParam().entry);
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].text, GetParam().message);
    EXPECT_EQ(f.boxes.shown[0].title, "Lesefehler");
    EXPECT_EQ(f.boxes.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(f.chooser.drive(), "c: [system]");
    // The fallback shows the folder the browser gives for drive C, not the root at which Load
    // starts.
    EXPECT_EQ(f.chooser.folder(), "C:\\Windows");
}

// Entries are compared with their letter case: "a:" gets the message about the missing disk, "A:"
// the general one.
INSTANTIATE_TEST_SUITE_P(
    Drives, DriveChangeTest,
    ::testing::Values(DriveCase{"floppy", "a:", "Keine Diskette im Laufwerk!"},
                      DriveCase{"floppy_upper_case_is_another_drive", "A:",
                                "Auf das Laufwerk kann nicht zugegriffen werden!"},
                      DriveCase{"cd", "d: [CD]",
                                "Auf das Laufwerk kann nicht zugegriffen werden!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChooserTest, AReadableDriveShowsItsCurrentFolder) {
    ChooserFixture f;
    f.chooser.Load();
    f.chooser.ChangeDrive("z:");
    EXPECT_TRUE(f.boxes.shown.empty());
    EXPECT_EQ(f.chooser.folder(), "Z:\\");
}

TEST(ChooserTest, AnUnreadableDriveCEndsAfterOneWarning) {
    ChooserFixture f;
    // The drive to fall back on is itself unreadable here. The chooser must stop after one warning
    // instead of falling back to it again and again.
    f.browser.drives["c: [system]"] = std::nullopt;
    f.chooser.Load();
    EXPECT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.chooser.drive(), "c: [system]");
}

TEST(ChooserTest, ClosingChangesNothing) {
    ChooserFixture f;
    f.chooser.Load();
    f.chooser.ClickClose();
    EXPECT_FALSE(f.chooser.open());
    EXPECT_EQ(f.wizard.installMode(), kNoFolder);
    EXPECT_FALSE(f.wizard[Control::forw].enabled);
}

}  // namespace
}  // namespace qm::wizard
