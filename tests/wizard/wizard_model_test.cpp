/*
 * Exercises the six-step wizard model without a window, by calling what the buttons, boxes and
 * scroll bar would call and then reading back the step, the visible page and the state of the
 * controls. Tests that go forward past step 1 start from a fixture that writes a small project to
 * a temporary folder, because the game title is read from the ini on disk. Tests of a single rule,
 * such as options, power or paths, build a bare model and mostly skip loading. Step walks, picture
 * pairs and power limits are tables run through parameterised tests, so a new case there is a new
 * row. Each test builds its own model, so no state passes from one to another.
 */
#include "wizard/wizard_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/support/temp_folder.h"

namespace qm::wizard {
namespace {

using testing::TempFolder;

// A model as the window has it after loading, with a fresh project accepted.
struct LoadedWizard {
    // The title begins after 20 characters and ends at the line break, so the default file yields
    // "Demo". The filler is as long as a real header: "[RPG_RT]" with CR LF is 10 characters and
    // "GameTitle=" is another 10.
    explicit LoadedWizard(const std::string& ini = std::string(20, 'x') + "Demo\r\n") {
        project.Write("RPG_RT.exe", "runtime");
        // The file name has to match the install mode passed below: for kFreshProject the model
        // looks for RPG_RT.ini, for kPatchedProject it would look for RPG.ini.
        project.Write("RPG_RT.ini", ini);
        model.Load();
        model.AcceptFolder(project.path(), kFreshProject);
        // Load leaves the forw button disabled and Forward does nothing in that state, so without
        // this call after Load every walk would stay on step 1.
        model.EnableForward();
    }
    // Declared before the model, so the folder is constructed first and destroyed last and
    // outlives the model that reads from it.
    TempFolder project;
    WizardModel model;
};

TEST(WizardModelTest, StartsOnStepOneWithTheWindowsInitialStates) {
    WizardModel model;
    model.Load();
    EXPECT_EQ(model.step(), 1);
    EXPECT_EQ(model.LogoPath(), "C:\\");
    EXPECT_EQ(model.VisiblePage(), Control::Frame1);
    EXPECT_EQ(model.installMode(), kNoFolder);
    EXPECT_EQ(model.Power(), 6);
    EXPECT_EQ(model[Control::tol].text, "6");

    // The value is 1 for a ticked box or a selected option and 0 otherwise; the buttons in the
    // table simply stay at 0.
    struct Expected {
        Control control;
        bool enabled;
        int value;
    };
    // The options form the pairs 1/2, 3/4, 5/8 and 12/13, and exactly one of each pair starts
    // selected. Check10 starts disabled because Check9 starts ticked, the same rule the logo box
    // test walks through.
    const std::vector<Expected> table = {
        {Control::Check1, true, 1},  {Control::Check2, true, 1},   {Control::Check3, false, 0},
        {Control::Check4, true, 1},  {Control::Check5, true, 1},   {Control::Check6, true, 1},
        {Control::Check7, true, 1},  {Control::Check8, true, 0},   {Control::Check9, true, 1},
        {Control::Check10, false, 0}, {Control::Check11, true, 0}, {Control::Option1, true, 0},
        {Control::Option2, true, 1}, {Control::Option3, true, 0},  {Control::Option4, true, 1},
        {Control::Option5, true, 1}, {Control::Option8, true, 0},  {Control::Option12, true, 0},
        {Control::Option13, true, 1}, {Control::back, false, 0},   {Control::forw, false, 0},
        {Control::exit, true, 0},
    };
    for (const Expected& row : table) {
        // Adds the control's name to a failure of either expectation below, which would otherwise
        // not tell which row was at fault.
        SCOPED_TRACE(NameOf(row.control));
        EXPECT_EQ(model[row.control].enabled, row.enabled);
        EXPECT_EQ(model[row.control].value, row.value);
    }
    for (Control page : {Control::Frame2, Control::Frame3, Control::Frame4, Control::Frame9,
                         Control::Frame10})
        EXPECT_FALSE(model[page].visible) << NameOf(page);
    // These are the upper pictures of the four preview groups, and their being shown fits the
    // options selected at the start: 2, 4, 5 and 13.
    for (Control upper : {Control::Image12, Control::Image99, Control::Image9, Control::Image6})
        EXPECT_TRUE(model[upper].visible) << NameOf(upper);
}

TEST(WizardModelTest, ForwardFromStepOneReadsTheTitleFromTheIni) {
    LoadedWizard wizard;
    wizard.model.Forward();
    EXPECT_EQ(wizard.model.step(), 2);
    EXPECT_EQ(wizard.model.VisiblePage(), Control::Frame2);
    EXPECT_TRUE(wizard.model[Control::back].enabled);
    EXPECT_EQ(wizard.model.GameTitle(), "Demo");
    EXPECT_TRUE(wizard.model.GameTitleRead());
}

TEST(WizardModelTest, AFailedTitleReadShowsLesefehlerAndStillReachesStepTwo) {
    // Two ways to have no title: an empty file, and one that ends exactly after the 20 characters
    // that come before it. The step still changes, so callers must ask GameTitleRead instead of
    // judging by the step.
    for (const std::string& ini : {std::string(), std::string(20, 'x')}) {
        LoadedWizard wizard(ini);
        wizard.model.Forward();
        EXPECT_EQ(wizard.model.GameTitle(), "Lesefehler");
        EXPECT_FALSE(wizard.model.GameTitleRead());
        EXPECT_EQ(wizard.model.step(), 2);
        EXPECT_TRUE(wizard.model[Control::back].enabled);
    }
    LoadedWizard missing;
    // Accepting a second folder replaces the first, so the ini path now points into a folder that
    // does not exist and the file cannot be opened. The forw button stays enabled from the
    // fixture.
    missing.model.AcceptFolder(missing.project.path() + "-gone", kFreshProject);
    missing.model.Forward();
    EXPECT_EQ(missing.model.GameTitle(), "Lesefehler");
    EXPECT_FALSE(missing.model.GameTitleRead());
    EXPECT_EQ(missing.model.VisiblePage(), Control::Frame2);
}

TEST(WizardModelTest, TheTitleIsReadAnewOnEveryForwardFromStepOne) {
    LoadedWizard wizard;
    wizard.model.Forward();
    wizard.model.Back();
    EXPECT_FALSE(wizard.model[Control::back].enabled);
    EXPECT_EQ(wizard.model.step(), 1);
    // The file changes while the wizard is back on step 1, so a title kept from the first read
    // would still be "Demo" and fail here.
    wizard.project.Write("RPG_RT.ini", std::string(20, 'x') + "Second\r\n");
    wizard.model.Forward();
    EXPECT_EQ(wizard.model.GameTitle(), "Second");
    // A failed read counts until a later read succeeds.
    wizard.model.Back();
    wizard.project.Write("RPG_RT.ini", "");
    wizard.model.Forward();
    EXPECT_FALSE(wizard.model.GameTitleRead());
    wizard.model.Back();
    wizard.project.Write("RPG_RT.ini", "[RPG_RT]\nGameTitle=Third\n");
    wizard.model.Forward();
    EXPECT_EQ(wizard.model.GameTitle(), "Third");
    EXPECT_TRUE(wizard.model.GameTitleRead());
}

// The two mouse events set Check8 to a fixed value instead of toggling it, so their effect does
// not depend on the events before them.
enum class Event { Forward, Back, TickNoMouse, ClearNoMouse };

struct WalkCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    std::vector<Event> events;
    int step;
    Control page;
    bool backEnabled;
    bool forwEnabled;
};

class StepWalkTest : public ::testing::TestWithParam<WalkCase> {};

// Replays the events on a fresh wizard and compares only the state after the last one. To check a
// state in the middle of a walk, add a shorter walk that ends there.
TEST_P(StepWalkTest, FollowsTheTransitionTables) {
    LoadedWizard wizard;
    for (Event event : GetParam().events) {
        switch (event) {
            case Event::Forward: wizard.model.Forward(); break;
            case Event::Back: wizard.model.Back(); break;
            case Event::TickNoMouse: wizard.model.SetCheck(Control::Check8, 1); break;
            case Event::ClearNoMouse: wizard.model.SetCheck(Control::Check8, 0); break;
        }
    }
    EXPECT_EQ(wizard.model.step(), GetParam().step);
    EXPECT_EQ(wizard.model.VisiblePage(), GetParam().page);
    EXPECT_EQ(wizard.model[Control::back].enabled, GetParam().backEnabled);
    EXPECT_EQ(wizard.model[Control::forw].enabled, GetParam().forwEnabled);
}

using E = Event;
// Whether step 3 is skipped depends on Check8 at the moment of the move, not on the way taken
// before. Ticked at four, the walk is 1, 2, 3, 4 and then back to 2; cleared at four, it is 1, 2,
// 4 and then back to 3, a step it never visited on the way up.
INSTANTIATE_TEST_SUITE_P(
    Walks, StepWalkTest,
    ::testing::Values(
        WalkCase{"back_at_step_one_changes_nothing", {E::Back}, 1, Control::Frame1, false, true},
        WalkCase{"two", {E::Forward}, 2, Control::Frame2, true, true},
        WalkCase{"three", {E::Forward, E::Forward}, 3, Control::Frame3, true, true},
        WalkCase{"four", {E::Forward, E::Forward, E::Forward}, 4, Control::Frame4, true, true},
        WalkCase{"six_disables_forward",
                 {E::Forward, E::Forward, E::Forward, E::Forward, E::Forward},
                 6, Control::Frame10, true, false},
        WalkCase{"forward_at_six_changes_nothing",
                 {E::Forward, E::Forward, E::Forward, E::Forward, E::Forward, E::Forward},
                 6, Control::Frame10, true, false},
        WalkCase{"back_from_six_enables_forward",
                 {E::Forward, E::Forward, E::Forward, E::Forward, E::Forward, E::Back},
                 5, Control::Frame9, true, true},
        WalkCase{"back_from_five", {E::Forward, E::Forward, E::Forward, E::Forward, E::Back},
                 4, Control::Frame4, true, true},
        WalkCase{"back_from_four_to_three", {E::Forward, E::Forward, E::Forward, E::Back},
                 3, Control::Frame3, true, true},
        WalkCase{"back_from_three", {E::Forward, E::Forward, E::Back}, 2, Control::Frame2,
                 true, true},
        WalkCase{"no_mouse_skips_three", {E::Forward, E::TickNoMouse, E::Forward}, 4,
                 Control::Frame4, true, true},
        WalkCase{"no_mouse_back_skips_three",
                 {E::Forward, E::TickNoMouse, E::Forward, E::Back}, 2, Control::Frame2, true,
                 true},
        WalkCase{"ticked_at_four_backs_to_two",
                 {E::Forward, E::Forward, E::Forward, E::TickNoMouse, E::Back}, 2,
                 Control::Frame2, true, true},
        WalkCase{"cleared_at_four_backs_to_three",
                 {E::Forward, E::TickNoMouse, E::Forward, E::ClearNoMouse, E::Back}, 3,
                 Control::Frame3, true, true},
        WalkCase{"back_to_one_disables_back", {E::Forward, E::Back}, 1, Control::Frame1,
                 false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The empty title shows that the refused call did not even try to read the ini, since a failed
// read would have left "Lesefehler".
TEST(WizardModelTest, ForwardNeedsAnEnabledButton) {
    WizardModel model;
    model.Load();
    model.Forward();
    EXPECT_EQ(model.step(), 1);
    EXPECT_EQ(model.GameTitle(), "");
}

TEST(WizardModelTest, AllMouseBoxesClearedTicksNoMouseAndSkipsStepThree) {
    LoadedWizard wizard;
    wizard.model.Forward();
    // These six boxes start ticked, so one toggle clears each. Check3 is left out because it
    // starts disabled and unticked.
    for (Control box : {Control::Check1, Control::Check2, Control::Check4, Control::Check5,
                        Control::Check6, Control::Check7})
        wizard.model.ToggleCheck(box);
    // With no box left ticked, Forward ticks Check8 itself before choosing the next step, so this
    // same call already goes from 2 to 4.
    wizard.model.Forward();
    EXPECT_TRUE(wizard.model.IsTicked(Control::Check8));
    for (Control box : {Control::Check1, Control::Check2, Control::Check4, Control::Check5,
                        Control::Check6, Control::Check7})
        EXPECT_FALSE(wizard.model[box].enabled) << NameOf(box);
    const MouseFlags& flags = wizard.model.mouseFlags();
    // Adding the six flags checks them all at once: the sum is 0 when none of them is set.
    EXPECT_EQ(flags.enterOnLeft + flags.escapeOnRight + flags.moveUp + flags.moveDown +
                  flags.moveLeft + flags.moveRight,
              0);
    EXPECT_EQ(wizard.model.step(), 4);
    // A Check8 ticked by the model steers Back just like one ticked by the user.
    wizard.model.Back();
    EXPECT_EQ(wizard.model.step(), 2);
}

TEST(WizardModelTest, NoMouseTickedByTheUserKeepsTheCapturedTicks) {
    LoadedWizard wizard;
    wizard.model.Forward();
    wizard.model.ToggleCheck(Control::Check2);
    // Ticking Check8 disables the mouse boxes but leaves their ticks alone. The flags follow the
    // ticks and not the enabled state, so only escapeOnRight, cleared through Check2, ends up 0.
    wizard.model.ToggleCheck(Control::Check8);
    EXPECT_FALSE(wizard.model[Control::Check1].enabled);
    EXPECT_FALSE(wizard.model[Control::Check3].enabled);
    wizard.model.Forward();
    const MouseFlags& flags = wizard.model.mouseFlags();
    EXPECT_EQ(flags.enterOnLeft, 1);
    EXPECT_EQ(flags.escapeOnRight, 0);
    EXPECT_EQ(flags.moveUp, 1);
    EXPECT_EQ(flags.moveDown, 1);
    EXPECT_EQ(flags.moveLeft, 1);
    EXPECT_EQ(flags.moveRight, 1);
    EXPECT_EQ(wizard.model.step(), 4);
    wizard.model.ToggleCheck(Control::Check8);
    EXPECT_TRUE(wizard.model[Control::Check1].enabled);
    EXPECT_TRUE(wizard.model.IsTicked(Control::Check1));
    // Clearing Check8 gives the other boxes back but must not enable Check3, which is disabled
    // from the start.
    EXPECT_FALSE(wizard.model[Control::Check3].enabled);
}

TEST(WizardModelTest, NoMenuOptionsDisablesTheEightOptionsAndKeepsTheirSelection) {
    WizardModel model;
    model.SelectOption(Control::Option1);
    // The first toggle ticks Check11 and disables the options, the second one clears it and
    // enables them again. Option1 is chosen beforehand because it is not the initial choice, so a
    // reset to the defaults would be noticed.
    model.ToggleCheck(Control::Check11);
    for (Control option : {Control::Option1, Control::Option2, Control::Option3,
                           Control::Option4, Control::Option5, Control::Option8,
                           Control::Option12, Control::Option13})
        EXPECT_FALSE(model[option].enabled) << NameOf(option);
    EXPECT_EQ(model[Control::Option1].value, 1);
    EXPECT_EQ(model[Control::Option2].value, 0);
    model.ToggleCheck(Control::Check11);
    EXPECT_TRUE(model[Control::Option13].enabled);
    EXPECT_EQ(model[Control::Option1].value, 1);
}

// Each group of step 4 stacks two pictures in its frame; the user sees the upper one while
// it is shown, else the one beneath it.
struct PreviewGroup {
    const char* name;
    // The upper picture covers the lower one, so the lower one's own visibility matters only while
    // the upper one is hidden.
    Control upper, lower;
    Control first, second;  // the group's two options
    // The picture expected for each option. It is listed per option because the groups differ in
    // which option shows the upper picture.
    Control seenWithFirst, seenWithSecond;
};

// If both pictures are hidden, this records a failure naming the group and still returns the lower
// one, so the caller's comparison goes on.
Control PictureInView(const WizardModel& model, const PreviewGroup& group) {
    if (model[group.upper].visible) return group.upper;
    EXPECT_TRUE(model[group.lower].visible) << group.name << ": no picture in view";
    return group.lower;
}

class PreviewRuleTest : public ::testing::TestWithParam<PreviewGroup> {};

TEST_P(PreviewRuleTest, EachOptionShowsItsOwnPicture) {
    const PreviewGroup& group = GetParam();
    WizardModel model;
    // The second round selects the first option again after the second one, so each switch is
    // tested in both directions whatever the model started with. For Menu the view goes Image11,
    // Image12, Image11, Image12.
    for (int round = 0; round < 2; ++round) {
        model.SelectOption(group.first);
        EXPECT_EQ(model[group.first].value, 1);
        EXPECT_EQ(model[group.second].value, 0);
        EXPECT_EQ(PictureInView(model, group), group.seenWithFirst) << NameOf(group.first);
        model.SelectOption(group.second);
        EXPECT_EQ(model[group.second].value, 1);
        EXPECT_EQ(model[group.first].value, 0);
        EXPECT_EQ(PictureInView(model, group), group.seenWithSecond) << NameOf(group.second);
    }
}

// In three groups the second option shows the upper picture; in Logo it is the first, so Option5
// gives Image9 and Option8 uncovers Image8.
INSTANTIATE_TEST_SUITE_P(
    Groups, PreviewRuleTest,
    ::testing::Values(
        // "Menù:": "Al centro   " and "Sotto".
        PreviewGroup{"Menu", Control::Image12, Control::Image11, Control::Option1,
                     Control::Option2, Control::Image11, Control::Image12},
        // "Scelte: ": "Scambiare Load con Exit  " and "Non Scambiare    ".
        PreviewGroup{"Scelte", Control::Image99, Control::Image10, Control::Option3,
                     Control::Option4, Control::Image10, Control::Image99},
        // "Logo: ": "Tutte le 3 img " and "Saltare     ".
        PreviewGroup{"Logo", Control::Image9, Control::Image8, Control::Option5,
                     Control::Option8, Control::Image9, Control::Image8},
        // "Load: ": "Load come lo Start    " and "Normal".
        PreviewGroup{"Load", Control::Image6, Control::Image7, Control::Option12,
                     Control::Option13, Control::Image7, Control::Image6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WizardModelTest, PowerDisplayFollowsTheScrollBarToBothEnds) {
    WizardModel model;
    model.SetPower(0);
    EXPECT_EQ(model[Control::tol].text, "0");
    model.SetPower(12);
    EXPECT_EQ(model[Control::tol].text, "12");
    EXPECT_EQ(model.Power(), 12);
}

// The scroll bar's ends are the power's limits: a value beyond them stops at the end.
struct PowerCase {
    const char* name;
    // Passed through SetPower as well, so a start outside the range is itself limited before the
    // requested value arrives.
    int start;
    int requested;
    int power;
};

class PowerLimitTest : public ::testing::TestWithParam<PowerCase> {};

// The power, the scroll bar's value and the displayed text have to agree after limiting; a text
// built from the raw request would show "13" beside a power of 12.
TEST_P(PowerLimitTest, StopsAtZeroAndTwelve) {
    const PowerCase& c = GetParam();
    WizardModel model;
    model.SetPower(c.start);
    model.SetPower(c.requested);
    EXPECT_EQ(model.Power(), c.power);
    EXPECT_EQ(model[Control::HScroll1].value, c.power);
    EXPECT_EQ(model[Control::tol].text, std::to_string(c.power));
    EXPECT_EQ(WizardModel::MinimumPower(), 0);
    EXPECT_EQ(WizardModel::MaximumPower(), 12);
}

// INT_MIN and INT_MAX would expose a limit worked out by adding or subtracting first, which could
// overflow. BackInsideFromBelow shows that an overshoot is not remembered: -5 stops at 0, and the
// following 1 gives 1, not a value still counted from -5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerLimitTest,
    ::testing::Values(PowerCase{"OneBelowZero", 0, -1, 0},
                      PowerCase{"FarBelowZero", 6, INT_MIN, 0},
                      PowerCase{"OneAboveTwelve", 12, 13, 12},
                      PowerCase{"FarAboveTwelve", 6, INT_MAX, 12},
                      PowerCase{"ZeroItself", 6, 0, 0},
                      PowerCase{"TwelveItself", 6, 12, 12},
                      PowerCase{"BackInsideFromBelow", -5, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WizardModelTest, BrowseTurnsDarkRedUnderThePointerAndBlackAround) {
    WizardModel model;
    model.PointerOverBrowse();
    // Windows colour values keep red in the lowest byte, so 192 is a medium-strength red with no
    // green or blue, and 0 is black.
    EXPECT_EQ(model[Control::browse].textColour, 192u);
    model.PointerOverBrowsePanel();
    EXPECT_EQ(model[Control::browse].textColour, 0u);
}

TEST(WizardModelTest, LogoBoxesRunTheirRulesOnEveryChangeOfValue) {
    WizardModel model;
    model.SetCheck(Control::Check9, 0);
    EXPECT_TRUE(model[Control::Label17].enabled);
    EXPECT_TRUE(model[Control::Label19].enabled);
    EXPECT_TRUE(model[Control::Check10].enabled);
    EXPECT_TRUE(model[Control::Image4].visible);
    // Check10 can be toggled here only because clearing Check9 has just enabled it; its tick puts
    // the border on Image4.
    model.ToggleCheck(Control::Check10);
    EXPECT_TRUE(model[Control::Image4].border);
    // Ticking Check9 disables Check10 and hides the picture but keeps Check10's tick, so clearing
    // Check9 again brings the user's earlier choice back.
    model.SetCheck(Control::Check9, 1);
    EXPECT_FALSE(model[Control::Check10].enabled);
    EXPECT_TRUE(model.IsTicked(Control::Check10));
    EXPECT_FALSE(model[Control::Image4].visible);
    EXPECT_FALSE(model[Control::Label17].enabled);
    model.SetCheck(Control::Check9, 0);
    EXPECT_TRUE(model[Control::Check10].enabled);
    EXPECT_TRUE(model.IsTicked(Control::Check10));
}

TEST(WizardModelTest, AcceptedFolderFormsBothPathsByAppendingTheFixedNames) {
    WizardModel model;
    model.AcceptFolder("C:\\", kFreshProject);
    // A backslash is put between folder and name even if the folder already ends in one, so the
    // root "C:\" gives two in a row. Windows accepts the doubled separator, and code that compares
    // these paths as text has to expect it.
    EXPECT_EQ(model.TargetRuntimePath(), "C:\\\\RPG_RT.exe");
    EXPECT_EQ(model.GameIniPath(), "C:\\\\RPG_RT.ini");
    // A second accepted folder replaces the folder, the mode and both paths together. The patched
    // mode selects RPG.res and RPG.ini in place of RPG_RT.exe and RPG_RT.ini.
    model.AcceptFolder("D:\\Spiel", kPatchedProject);
    EXPECT_EQ(model.ProjectFolder(), "D:\\Spiel");
    EXPECT_EQ(model.TargetRuntimePath(), "D:\\Spiel\\RPG.res");
    EXPECT_EQ(model.GameIniPath(), "D:\\Spiel\\RPG.ini");
    EXPECT_EQ(model.installMode(), kPatchedProject);
}

}  // namespace
}  // namespace qm::wizard
