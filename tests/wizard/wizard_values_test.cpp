#include "wizard/wizard_values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <optional>

#include "tests/support/menu_runtimes.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#endif

namespace qm::wizard {
namespace {

using namespace qm::testing;

// A wizard with a fresh project whose runtime holds the given bytes.
struct WizardWithRuntime {
    // The runtime is written before AcceptFolder, so the file is already there when the model
    // takes the folder. Detection later reads it through the model, not through this fixture.
    explicit WizardWithRuntime(const Bytes& runtime) {
        project.WriteBytes("RPG_RT.exe", runtime);
        model.Load();
        model.AcceptFolder(project.path(), kFreshProject);
    }
    // Reads the file afresh on each call, so a test sees what is on disk now. A gtest ASSERT
    // cannot be used in a function that returns a value, hence EXPECT; after a failed read the
    // test goes on with whatever content holds.
    Bytes Runtime() const {
        Bytes content;
        EXPECT_TRUE(ReadWholeFile(project.File("RPG_RT.exe"), content));
        return content;
    }
    TempFolder project;
    WizardModel model;
};

// The index is the menu group, and it must agree across this array, kClearingOptions and
// kUpperPictures. Group 1, for example, is Option3 against Option4, with Image99 as its upper
// preview. SelectedMenuFlags gives its flags in the same order.
constexpr Control kSettingOptions[] = {Control::Option1, Control::Option3, Control::Option8, Control::Option12};
constexpr Control kClearingOptions[] = {Control::Option2, Control::Option4, Control::Option5, Control::Option13};
// The upper preview picture of each group, shown while its clearing option is selected.
constexpr Control kUpperPictures[] = {Control::Image12, Control::Image99, Control::Image9, Control::Image6};

// Takes one option from each group, so no selection here undoes another. The array reference makes
// a list of any length but four a compile error.
void Select(WizardModel& model, const Control (&options)[4]) {
    for (Control option : options) model.SelectOption(option);
}

struct OptionsCase {
    const char* name;
    Bytes runtime;
    // True when the runtime should lead to the setting option in all four groups, false when it
    // should lead to the clearing ones.
    bool selectsSetting;
};

class DetectMenuOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(DetectMenuOptionsTest, SelectsOneOptionPerGroupAndItsPreview) {
    const OptionsCase& c = GetParam();
    WizardWithRuntime project(c.runtime);
    // Start from the opposite selection, so that each group has to change.
    Select(project.model, c.selectsSetting ? kClearingOptions : kSettingOptions);
    ASSERT_EQ(DetectMenuOptions(project.model), MenuOutcome::Done);
    for (int group = 0; group < 4; ++group) {
        EXPECT_EQ(project.model[kSettingOptions[group]].value, c.selectsSetting ? 1 : 0) << group;
        // Both halves of the pair are checked, since a group with two selected options or none
        // would pass a check of one half.
        EXPECT_EQ(project.model[kClearingOptions[group]].value, c.selectsSetting ? 0 : 1) << group;
        EXPECT_EQ(project.model[kUpperPictures[group]].visible, !c.selectsSetting) << group;
    }
    // Detection only reads: the runtime must come out byte for byte as it went in.
    EXPECT_EQ(project.Runtime(), c.runtime);
}

INSTANTIATE_TEST_SUITE_P(Cases, DetectMenuOptionsTest,
                         ::testing::Values(OptionsCase{"Shipped", kShippedRuntime, false},
                                           OptionsCase{"AllPatched", kPatchedRuntime, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameterised tests are registered with the prefix "Cases/", so this plain test can share
// their suite name without sharing their fixture.
TEST(DetectMenuOptionsTest, SelectsEvenWhileNoMenuOptionsIsTicked) {
    WizardWithRuntime project(kPatchedRuntime);
    project.model.SetCheck(Control::Check11, 1);
    ASSERT_EQ(DetectMenuOptions(project.model), MenuOutcome::Done);
    for (Control option : kSettingOptions) {
        EXPECT_EQ(project.model[option].value, 1);
        // Ticking Check11 disables the options, and detection must set their values without
        // enabling them again.
        EXPECT_FALSE(project.model[option].enabled);
    }
    EXPECT_TRUE(project.model.IsTicked(Control::Check11));
}

TEST(DetectMenuOptionsTest, AMissingRuntimeIsReportedAndSelectsNothing) {
    WizardWithRuntime project(kPatchedRuntime);
    // The inner project is the temporary folder. Nothing was written at "elsewhere", so no runtime
    // can be read there.
    project.model.AcceptFolder(project.project.File("elsewhere"), kFreshProject);
    FileError error;
    EXPECT_EQ(DetectMenuOptions(project.model, &error), MenuOutcome::Failed);
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(error.description.empty());
    // The clearing options are the initial selection. The first folder holds a patched runtime, so
    // reading it by mistake would select the setting options and fail here.
    for (Control option : kClearingOptions) EXPECT_EQ(project.model[option].value, 1);
}

// Another version of the runtime: the groups whose rows are there show them; the others
// keep what they showed, and detection says so.
class OtherVersionDetectionTest : public ::testing::TestWithParam<OtherVersion> {};

TEST_P(OtherVersionDetectionTest, LeavesTheMissingGroupAsItIs) {
    WizardWithRuntime project(GetParam().runtime);
    // This result is expected for every runtime in the list, so an entry added to kOtherVersions
    // has to lack at least one group.
    EXPECT_EQ(DetectMenuOptions(project.model), MenuOutcome::SpotsMissing);
    for (int group = 0; group < 4; ++group) {
        // Found rows stand patched; a missing one keeps its initial selection.
        const bool missing = GetParam().Lacks(group);
        // If group 2 is missing, Option8 is expected at 0 and Option5 at 1, while a group that was
        // found has the values the other way round.
        EXPECT_EQ(project.model[kSettingOptions[group]].value, missing ? 0 : 1) << group;
        EXPECT_EQ(project.model[kClearingOptions[group]].value, missing ? 1 : 0) << group;
    }
}

INSTANTIATE_TEST_SUITE_P(Runtimes, OtherVersionDetectionTest, ::testing::ValuesIn(kOtherVersions),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder taken, then forward from step 1: step 4 opens on what an installed folder's
// runtime, or a runtime with patched bytes, holds; otherwise on what it showed.
struct OpeningCase {
    const char* name;
    InstallMode mode;
    std::optional<Bytes> runtime;  // none: the runtime file is missing
    MenuFlags shownBefore;
    MenuFlags opensOn;
};

class StepFourOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

void SelectFlags(WizardModel& model, const MenuFlags& flags) {
    const bool MenuFlags::*rows[] = {&MenuFlags::centeredMenu, &MenuFlags::swapLoadExit,
                                     &MenuFlags::skipLogos, &MenuFlags::loadAsStart};
    for (int group = 0; group < 4; ++group)
        model.SelectOption(flags.*rows[group] ? kSettingOptions[group] : kClearingOptions[group]);
}

TEST_P(StepFourOpeningTest, OpensOnWhatTheRuntimeHolds) {
    const OpeningCase& c = GetParam();
    TempFolder project;
    project.Write("RPG_RT.ini", "[RPG_RT]\r\nGameTitle=Demo\r\n");
    project.Write("RPG.ini", "[RPG_RT]\r\nGameTitle=Demo\r\n");
    const bool installed = c.mode == kPatchedProject;
    project.WriteBytes("RPG_RT.exe", installed ? Bytes{'L'} : c.runtime.value_or(Bytes{}));
    if (!installed && !c.runtime) std::remove(project.File("RPG_RT.exe").c_str());
    if (installed && c.runtime) project.WriteBytes("RPG.res", *c.runtime);
    WizardModel model;
    model.Load();
    SelectFlags(model, c.shownBefore);
    model.AcceptFolder(project.path(), c.mode);
    model.EnableForward();
    model.Forward();
    EXPECT_EQ(SelectedMenuFlags(model), c.opensOn);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StepFourOpeningTest,
    ::testing::Values(
        OpeningCase{"FreshShippedKeepsTheOptions", kFreshProject, kShippedRuntime,
                    {.swapLoadExit = true}, {.swapLoadExit = true}},
        OpeningCase{"FreshPatched", kFreshProject, kPatchedRuntime, kNoFlags, kAllFlags},
        OpeningCase{"FreshWithOneRowPatched", kFreshProject,
                    Join({kCentredPatched, kSwapShipped, kSkipShipped, kLoadShipped}),
                    {.swapLoadExit = true}, {.centeredMenu = true}},
        OpeningCase{"FreshWithoutPatternsKeepsTheOptions", kFreshProject, kCode,
                    {.swapLoadExit = true}, {.swapLoadExit = true}},
        OpeningCase{"FreshMissingRuntimeKeepsTheOptions", kFreshProject, std::nullopt,
                    {.swapLoadExit = true}, {.swapLoadExit = true}},
        OpeningCase{"InstalledShipped", kPatchedProject, kShippedRuntime,
                    {.swapLoadExit = true}, kNoFlags},
        OpeningCase{"InstalledPatched", kPatchedProject, kPatchedRuntime, kNoFlags, kAllFlags},
        OpeningCase{"InstalledWithoutOneRowKeepsThatGroup", kPatchedProject, PatchedWithoutRow(1),
                    kNoFlags, {.centeredMenu = true, .skipLogos = true, .loadAsStart = true}},
        OpeningCase{"InstalledUnreadableKeepsTheOptions", kPatchedProject, std::nullopt,
                    {.swapLoadExit = true}, {.swapLoadExit = true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The runtime is read once for each folder taken: step 4's own choice outlives a walk
// back to step 1, and taking the folder again shows the runtime anew.
TEST(StepFourOpeningTest, ReadsTheRuntimeOnceForEachFolderTaken) {
    WizardWithRuntime project(kPatchedRuntime);
    project.project.Write("RPG_RT.ini", "[RPG_RT]\r\nGameTitle=Demo\r\n");
    project.model.EnableForward();
    project.model.Forward();
    ASSERT_EQ(SelectedMenuFlags(project.model), kAllFlags);
    project.model.SelectOption(Control::Option2);
    project.model.Back();
    project.model.Forward();
    EXPECT_EQ(SelectedMenuFlags(project.model), (MenuFlags{false, true, true, true}));
    project.model.Back();
    project.model.AcceptFolder(project.project.path(), kFreshProject);
    project.model.Forward();
    EXPECT_EQ(SelectedMenuFlags(project.model), kAllFlags);
}

TEST(SelectedMenuFlagsTest, ReadsTheSettingOptionOfEachGroup) {
    WizardModel model;
    EXPECT_EQ(SelectedMenuFlags(model), kNoFlags);
    model.SelectOption(Control::Option3);
    model.SelectOption(Control::Option12);
    // Option3 and Option12 stand at indexes 1 and 3 of kSettingOptions, so the second and fourth
    // flags are set.
    EXPECT_EQ(SelectedMenuFlags(model), (MenuFlags{false, true, false, true}));
}

// The wizard on step 2 of a fresh project whose ini names the game "Demo".
struct WizardOnStepTwo {
    WizardOnStepTwo() {
        project.Write("RPG_RT.exe", "runtime");
        project.Write("RPG_RT.ini", "[RPG_RT]\r\nGameTitle=Demo\r\nrest");
        model.Load();
        model.AcceptFolder(project.path(), kFreshProject);
        model.EnableForward();
        model.Forward();
    }
    TempFolder project;
    WizardModel model;
};

struct BagCase {
    const char* name;
    std::function<void(WizardModel&)> choose;  // starts on step 2
    // Compared as a list, so the order of the entries counts as well as which ones are there.
    std::vector<std::string> keys;
    std::string maus;
    // No value means that the bag must have no Picture entry; 0 and 1 are the values without and
    // with the frame ticked in Check10.
    std::optional<std::int16_t> picture;
};

class SettingsBagTest : public ::testing::TestWithParam<BagCase> {};

TEST_P(SettingsBagTest, TheBlockCarriesTheEntriesTheWizardCallsFor) {
    const BagCase& c = GetParam();
    WizardOnStepTwo wizard;
    c.choose(wizard.model);
    // Eight different bytes, so that one lost or swapped on the way through the block breaks the
    // comparison at the end.
    const Picture logo{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};

    // Set in every case, even those that expect no logo. A missing Picture or Image entry
    // therefore comes from the wizard's choices and not from the lack of a picture.
    wizard.model.SetLogoPicture(logo);

    Bytes launcher(64, 0x4C);  // the last byte is the spare one the block goes over
    AppendSettingsBlock(launcher, BuildSettingsBag(LauncherSettingsOf(wizard.model)));
    const PropertyBag bag = ParseSettingsBlock(launcher);

    std::vector<std::string> keys;
    for (const auto& entry : bag.entries()) keys.push_back(entry.first);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(bag.ReadText("Maus"), c.maus);
    EXPECT_EQ(bag.ReadText("Title"), "Demo");
    EXPECT_EQ(bag.ReadInteger("Picture"), c.picture);
    if (c.picture) {
        // Stops the test when the entry is absent, because the next line dereferences the pointer.
        ASSERT_NE(bag.ReadPicture("Image"), nullptr);
        EXPECT_EQ(*bag.ReadPicture("Image"), logo);
    }
}

// Both steps are needed for a logo to reach the bag: the cases that afterwards empty the choice or
// tick Check9 again expect neither Picture nor Image.
void PickLogo(WizardModel& model) {
    model.SetLogoChoice("C:\\Logo.gif");
    model.SetCheck(Control::Check9, 0);
}

// The Maus text is six flag digits followed by the power: "1111116" is 111111 and power 6. Check8
// is ticked before Forward in the case that expects no Maus entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBagTest,
    ::testing::Values(
        BagCase{"MouseWithoutLogo", [](WizardModel& m) { m.Forward(); },
                {"Maus", "Title"}, "1111116", std::nullopt},
        BagCase{"LogoWithoutMouse",
                [](WizardModel& m) { m.SetCheck(Control::Check8, 1); m.Forward(); PickLogo(m); },
                {"Title", "Picture", "Image"}, "", std::int16_t{0}},
        BagCase{"MouseAndFramedLogo",
                [](WizardModel& m) { m.Forward(); PickLogo(m); m.SetCheck(Control::Check10, 1); },
                {"Maus", "Title", "Picture", "Image"}, "1111116", std::int16_t{1}},
        BagCase{"LogoDialogCancelled",
                [](WizardModel& m) { m.Forward(); PickLogo(m); m.SetLogoChoice(""); },
                {"Maus", "Title"}, "1111116", std::nullopt},
        BagCase{"NoLogoTickedAgain",
                [](WizardModel& m) { m.Forward(); PickLogo(m); m.SetCheck(Control::Check9, 1); },
                {"Maus", "Title"}, "1111116", std::nullopt},
        // The flags are those captured on leaving step 2, the power is today's.
        BagCase{"CapturedFlagsAndCurrentPower",
                [](WizardModel& m) {
                    m.ToggleCheck(Control::Check2);
                    m.ToggleCheck(Control::Check6);
                    m.Forward();
                    // Comes after Forward, so it must not change the captured flags, while the new
                    // power must count. "10110112" thus reads as 101101, with the zeros left by
                    // the two earlier toggles, and then 12.
                    m.ToggleCheck(Control::Check2);
                    m.SetPower(12);
                },
                {"Maus", "Title"}, "10110112", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers each dialog run from a script and records where it was opened.
class ScriptedDialog : public FileDialog {
public:
    explicit ScriptedDialog(std::deque<std::string> answers) : answers_(std::move(answers)) {}
    std::string Choose(const std::string& filter, const std::string& folder) override {
        filters.push_back(filter);
        folders.push_back(folder);
        // A run past the end of the script counts as cancelled, which also ends a chooser that
        // keeps asking. The run has been recorded by then, so tests can still count it.
        if (answers_.empty()) return "";
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::vector<std::string> filters;
    std::vector<std::string> folders;

private:
    std::deque<std::string> answers_;
};

// A 2 x 1 BMP, 24 bits: one red pixel, one blue.
std::string TinyBmp() {
    // The sizes agree: 14 + 40 bytes of headers put the pixels at offset 54, and one row of 2 x 3
    // bytes is padded to 8, which makes 62 in all. Pixels are stored blue first, so 0, 0, 255 is
    // red.
    const unsigned char bytes[] = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,       // file header
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,     // info header
        0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 255, 0, 0, 0, 0};                          // red, blue, row padding
    // The length is passed because the data holds zero bytes; without it the string would end
    // after three characters.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

struct LogoPage {
    LogoPage() {
        wizard.Load();
        folder.Write("logo.bmp", TinyBmp());
        // Begins with the BMP signature but has no valid header after it, so the content has to be
        // judged beyond its first two bytes.
        folder.Write("broken.bmp", "BM not a picture");
    }
    TempFolder folder;
    WizardModel wizard;
    ScriptedMessageBoxes boxes;
    int pumped = 0;
    // Captures this, so a LogoPage must not be copied or moved: the copy's pump would count in the
    // original.
    EventPump pump = [this] { ++pumped; };
};

TEST(LogoChooserTest, AValidPictureUnticksNoLogoAndBecomesTheLogo) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("logo.bmp")});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    // Guards the indexing below; the dialog records a filter and a folder together, so one size
    // check covers both.
    ASSERT_EQ(dialog.folders.size(), 1u);
    EXPECT_EQ(dialog.folders[0], "C:\\");
    EXPECT_EQ(dialog.filters[0], PrepareFilter(kLogoFilter));
    EXPECT_FALSE(page.wizard.IsTicked(Control::Check9));
    EXPECT_TRUE(page.wizard[Control::Check10].enabled);
    EXPECT_TRUE(page.wizard[Control::Label17].enabled);
    EXPECT_TRUE(page.wizard[Control::Label19].enabled);
    EXPECT_TRUE(page.wizard[Control::Image4].visible);
    EXPECT_EQ(page.wizard.LogoPath(), page.folder.File("logo.bmp"));
    EXPECT_EQ(page.wizard.LogoChoice(), page.folder.File("logo.bmp"));
    EXPECT_EQ(page.wizard.LogoPicture().width, 2);
    EXPECT_EQ(page.wizard.LogoPicture().height, 1);
    EXPECT_TRUE(page.boxes.shown.empty());
}

TEST(LogoChooserTest, TheNextDialogOpensAtTheLastPicture) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("logo.bmp"), ""});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ASSERT_EQ(dialog.folders.size(), 2u);
    // The whole path of the picture is passed on, not just its folder.
    EXPECT_EQ(dialog.folders[1], page.folder.File("logo.bmp"));
}

TEST(LogoChooserTest, CancellingEmptiesTheChoiceAndKeepsThePreviousLogo) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("logo.bmp"), ""});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    // Choice and path part here: the choice follows the last dialog, while the path and picture
    // stay with the last valid file.
    EXPECT_EQ(page.wizard.LogoChoice(), "");
    EXPECT_EQ(page.wizard.LogoPath(), page.folder.File("logo.bmp"));
    EXPECT_EQ(page.wizard.LogoPicture().width, 2);
}

TEST(LogoChooserTest, AnInvalidFileIsReportedAndTheDialogOpensAgain) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("broken.bmp"), ""});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ASSERT_EQ(page.boxes.shown.size(), 1u);
    EXPECT_EQ(page.boxes.shown[0].text, "Ungültiges Format");
    EXPECT_EQ(page.boxes.shown[0].title, " Fehler");
    EXPECT_EQ(page.boxes.shown[0].icon, MessageIcon::Critical);
    // One pump for the one message box. The second dialog then gets the scripted empty answer,
    // which ends the call.
    EXPECT_EQ(page.pumped, 1);
    EXPECT_EQ(dialog.folders.size(), 2u);
    EXPECT_EQ(page.wizard.LogoChoice(), "");
    // The rejected file must not become the next starting place, so the path keeps its initial
    // value.
    EXPECT_EQ(page.wizard.LogoPath(), "C:\\");
    EXPECT_TRUE(page.wizard.IsTicked(Control::Check9));
    EXPECT_FALSE(page.wizard[Control::Check10].enabled);
    EXPECT_TRUE(page.wizard.LogoPicture().empty());
}

// Both answers are used up by a single ChooseLogo call, since the retry happens inside it.
TEST(LogoChooserTest, AnInvalidFileThenAValidOneEndsWithTheValidOne) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("broken.bmp"), page.folder.File("logo.bmp")});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    EXPECT_EQ(page.boxes.shown.size(), 1u);
    EXPECT_EQ(page.wizard.LogoPath(), page.folder.File("logo.bmp"));
    EXPECT_FALSE(page.wizard.IsTicked(Control::Check9));
}

TEST(LogoChooserTest, WithNoLogoAlreadyClearedNoRuleRunsButTheFrameBoxIsEnabled) {
    LogoPage page;
    page.wizard.SetCheck(Control::Check9, 0);
    // Follows the unticking, which may itself enable the frame box. Check9 then has nothing left
    // to change, so the chooser has to enable Check10 on its own.
    page.wizard.SetEnabled(Control::Check10, false);
    ScriptedDialog dialog({page.folder.File("logo.bmp")});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    EXPECT_TRUE(page.wizard[Control::Check10].enabled);
    EXPECT_FALSE(page.wizard.IsTicked(Control::Check9));
}

#ifdef _WIN32
// Share mode 0 makes any other attempt to open the file fail with a sharing violation. The lock is
// declared after the fixture and so is released before the temporary folder is destroyed.
TEST(HeldRuntimeTest, DetectionOfALockedRuntimeFailsAndSelectsNothing) {
    WizardWithRuntime runtime(kShippedRuntime);
    // Held as another program holds it, without sharing.
    UniqueHandle lock(CreateFileW(Widen(runtime.project.File("RPG_RT.exe")).c_str(), GENERIC_READ,
                                  0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock.valid());
    // A shipped runtime would lead to the clearing option, so Option1 still being selected at the
    // end shows that the failed detection changed nothing.
    runtime.model.SelectOption(Control::Option1);
    FileError error;
    EXPECT_EQ(DetectMenuOptions(runtime.model, &error), MenuOutcome::Failed);
    EXPECT_EQ(error.code, static_cast<int>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(runtime.model[Control::Option1].value, 1);
}
#endif

}  // namespace
}  // namespace qm::wizard
