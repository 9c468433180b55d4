#include "translator/mouse_translator.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qm::translator {
namespace {

constexpr MouseFlags kAllOn{1, 1, 1, 1, 1, 1};
constexpr MouseFlags kOnlyHorizontal{1, 1, 0, 0, 1, 1};
constexpr MouseFlags kNoneOn{};

// Failures name the actions, not their bytes.
}  // namespace
void PrintTo(const Action& action, std::ostream* out) {
    static const char* const kinds[] = {"down", "up", "press"};
    *out << kinds[static_cast<int>(action.kind)] << " " << action.key;
}
namespace {

Action Down(int key) { return {Action::Kind::KeyDown, key}; }
Action Up(int key) { return {Action::Kind::KeyUp, key}; }
Action Press(int key) { return {Action::Kind::Press, key}; }

// The actions one or more ticks carried out, in order.
using Actions = std::vector<Action>;

const Actions kReleaseAll = {Up(37), Up(39), Up(38), Up(40)};

// A full-screen game: its client area starts at the screen's corner.
constexpr GameWindow kFullScreen{true, {0, 0}};
constexpr GameWindow kBehind{false, {0, 0}};

Actions Join(std::initializer_list<Actions> parts) {
    Actions all;
    for (const Actions& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---- SampleTick -------------------------------------------------------------------

struct SampleCase {
    std::string name;
    MouseFlags flags;
    int power;
    CursorPosition last;
    int codeBefore;
    CursorPosition cursor;
    int expectedCode;
    CursorPosition expectedLast;
    std::optional<CursorPosition> expectedMove;
};

class SampleTickTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleTickTest, ClassifiesAndConfines) {
    const SampleCase& c = GetParam();
    const MouseTranslator before{c.last, c.codeBefore, 0};
    const SampleResult result = SampleTick(before, {c.flags, c.power}, c.cursor, kFullScreen);
    EXPECT_EQ(result.translator.directionCode, c.expectedCode);
    EXPECT_EQ(result.translator.lastPosition, c.expectedLast);
    EXPECT_EQ(result.moveCursorTo, c.expectedMove);
    EXPECT_EQ(result.translator.previousDirection, 0) << "only ActionTick writes it";
}

constexpr CursorPosition kCentre{100, 100};
constexpr std::nullopt_t kStay = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleTickTest,
    ::testing::Values(
        SampleCase{"LeftJustPastDeadZone", kAllOn, 6, kCentre, 0, {93, 100}, kLeft, {93, 100}, kStay},
        SampleCase{"LeftOnDeadZoneEdgeKeepsCode", kAllOn, 6, kCentre, kRight, {94, 100}, kRight, {94, 100}, kStay},
        SampleCase{"RightJustPastDeadZone", kAllOn, 6, kCentre, 0, {107, 100}, kRight, {107, 100}, kStay},
        SampleCase{"RightOnDeadZoneEdgeKeepsCode", kAllOn, 6, kCentre, kLeft, {106, 100}, kLeft, {106, 100}, kStay},
        SampleCase{"DownJustPastDeadZone", kAllOn, 6, kCentre, 0, {100, 107}, kDown, {100, 107}, kStay},
        SampleCase{"UpJustPastDeadZone", kAllOn, 6, kCentre, 0, {100, 93}, kUp, {100, 93}, kStay},
        SampleCase{"UpLeftGivesUpTestedLast", kAllOn, 6, kCentre, 0, {93, 93}, kUp, {93, 93}, kStay},
        SampleCase{"DownRightGivesDown", kAllOn, 6, kCentre, 0, {110, 110}, kDown, {110, 110}, kStay},
        SampleCase{"SmallMoveKeepsHeldArrow", kAllOn, 6, kCentre, kLeft, {103, 98}, kLeft, {103, 98}, kStay},
        SampleCase{"StillGivesFive", kAllOn, 6, kCentre, kLeft, {100, 100}, kStill, {100, 100}, kStay},
        SampleCase{"StillGivesFiveWithEveryFlagOff", kNoneOn, 6, kCentre, kDown, {100, 100}, kStill, {100, 100}, kStay},
        // Without a dead zone a straight move gives its arrow, as at every other power.
        SampleCase{"PowerZeroStraightLeft", kAllOn, 0, kCentre, kDown, {99, 100}, kLeft, {99, 100}, kStay},
        SampleCase{"PowerZeroStraightRight", kAllOn, 0, kCentre, kDown, {101, 100}, kRight, {101, 100}, kStay},
        SampleCase{"PowerZeroStraightUp", kAllOn, 0, kCentre, kLeft, {100, 99}, kUp, {100, 99}, kStay},
        SampleCase{"PowerZeroStraightDown", kAllOn, 0, kCentre, kLeft, {100, 101}, kDown, {100, 101}, kStay},
        SampleCase{"PowerZeroDiagonalGivesDown", kAllOn, 0, kCentre, 0, {90, 110}, kDown, {90, 110}, kStay},
        SampleCase{"PowerZeroDiagonalGivesUp", kAllOn, 0, kCentre, 0, {110, 90}, kUp, {110, 90}, kStay},
        SampleCase{"PowerZeroOnePixelLeftUp", kAllOn, 0, kCentre, 0, {99, 99}, kUp, {99, 99}, kStay},
        SampleCase{"VerticalOffKeepsCode", kOnlyHorizontal, 6, kCentre, kLeft, {100, 130}, kLeft, {100, 130}, kStay},
        SampleCase{"VerticalOffLeavesHorizontal", kOnlyHorizontal, 6, kCentre, 0, {80, 80}, kLeft, {80, 80}, kStay},
        SampleCase{"FlagOfTwoCountsAsOff", {1, 1, 1, 1, 2, 1}, 6, kCentre, kUp, {80, 100}, kUp, {80, 100}, kStay},
        SampleCase{"LowXEdgeStaysInside", kAllOn, 6, {20, 100}, 0, {8, 100}, kLeft, {8, 100}, kStay},
        SampleCase{"HighXEdgeStaysInside", kAllOn, 6, {180, 100}, 0, {192, 100}, kRight, {192, 100}, kStay},
        SampleCase{"LowYEdgeStaysInside", kAllOn, 6, {100, 20}, 0, {100, 8}, kUp, {100, 8}, kStay},
        SampleCase{"HighYEdgeStaysInside", kAllOn, 6, {100, 180}, 0, {100, 192}, kDown, {100, 192}, kStay},
        SampleCase{"BelowLowXRecentres", kAllOn, 6, {20, 100}, 0, {7, 100}, kLeft, kCentre, kCentre},
        SampleCase{"AboveHighXRecentres", kAllOn, 6, {180, 100}, 0, {193, 100}, kRight, kCentre, kCentre},
        SampleCase{"BelowLowYRecentres", kAllOn, 6, {100, 20}, 0, {100, 7}, kUp, kCentre, kCentre},
        SampleCase{"AboveHighYRecentres", kAllOn, 6, {100, 180}, 0, {100, 193}, kDown, kCentre, kCentre},
        SampleCase{"FirstSampleFromOrigin", kAllOn, 6, {0, 0}, 0, {500, 400}, kDown, kCentre, kCentre},
        SampleCase{"StillOutsideBoxRecentres", kNoneOn, 6, {300, 300}, 0, {300, 300}, kStill, kCentre, kCentre}),
    [](const auto& info) { return info.param.name; });

TEST(SampleTickSequenceTest, NextSampleComparesAgainstTheRecentrePoint) {
    const MouseSettings settings{kAllOn, 6};
    const SampleResult away = SampleTick({}, settings, {7, 150}, kFullScreen);
    ASSERT_EQ(away.moveCursorTo, kCentre);
    // The cursor went where it was moved: the next sample sees no motion at all.
    const SampleResult back = SampleTick(away.translator, settings, kCentre, kFullScreen);
    EXPECT_EQ(back.translator.directionCode, kStill);
    EXPECT_EQ(back.moveCursorTo, std::nullopt);
}

// The host moved the cursor back, but the move did not take (the pointer over a window the
// system does not own): the next sample counts from where the cursor really stands, so the
// game gets no arrow for a move the player never made.
TEST(SampleTickSequenceTest, AReCentreThatDidNotTakeGivesNoMotion) {
    const MouseSettings settings{kAllOn, 6};
    const CursorPosition stuck{900, 700};
    const SampleResult away = SampleTick({kCentre, kStill, kStill}, settings, stuck, kFullScreen);
    ASSERT_EQ(away.moveCursorTo, kCentre);
    const MouseTranslator noted = NoteCursorAfterMove(away.translator, stuck);
    for (int sample = 0; sample < 3; ++sample) {
        const SampleResult again = SampleTick(noted, settings, stuck, kFullScreen);
        EXPECT_EQ(again.translator.directionCode, kStill);
        EXPECT_EQ(again.moveCursorTo, kCentre) << "the layer stops trying to bring it back";
    }
}

// ---- ActionTick -------------------------------------------------------------------

// Answers from a set of pressed buttons and records every query, in order.
struct RecordingButtons {
    std::set<int> pressed;
    std::vector<int> asked;
    ButtonQuery Query() {
        return [this](int button) {
            asked.push_back(button);
            return pressed.count(button) > 0;
        };
    }
};

// One action tick whose buttons answer from `buttons`, with what it carried out.
struct TickResult {
    MouseTranslator translator;
    Actions actions;
};

TickResult Act(const MouseTranslator& translator, const MouseSettings& settings,
               const GameWindow& game, RecordingButtons& buttons) {
    TickResult result;
    result.translator = ActionTick(translator, settings, game, buttons.Query(),
                                   [&](const Action& action) { result.actions.push_back(action); });
    return result;
}

struct ActionCase {
    std::string name;
    int code;
    int previous;
    bool windowFound;
    Actions expected;
    int expectedPrevious;
};

class ActionTickArrowTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionTickArrowTest, SendsTheKeyPatternOfItsCode) {
    const ActionCase& c = GetParam();
    RecordingButtons buttons;
    const MouseTranslator before{kCentre, c.code, c.previous};
    const TickResult result =
        Act(before, {kAllOn, 6}, {c.windowFound, {0, 0}}, buttons);
    EXPECT_EQ(result.actions, c.expected);
    EXPECT_EQ(result.translator.previousDirection, c.expectedPrevious);
    EXPECT_EQ(result.translator.directionCode, c.code) << "only SampleTick writes it";
    EXPECT_EQ(result.translator.lastPosition, kCentre);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTickArrowTest,
    ::testing::Values(
        ActionCase{"NoWindowSendsNothing", kLeft, kNoDirection, false, {}, kNoDirection},
        ActionCase{"NoneYetSendsNothing", kNoDirection, kNoDirection, true, {}, kNoDirection},
        ActionCase{"LeftNewReleasesTwice", kLeft, kNoDirection, true, Join({kReleaseAll, kReleaseAll, {Down(37)}}), kLeft},
        ActionCase{"LeftHeldReleasesEachTick", kLeft, kLeft, true, Join({kReleaseAll, {Down(37)}}), kLeft},
        ActionCase{"RightHeldReleasesEachTick", kRight, kRight, true, Join({kReleaseAll, {Down(39)}}), kRight},
        ActionCase{"UpHeldReleasesEachTick", kUp, kUp, true, Join({kReleaseAll, {Down(38)}}), kUp},
        ActionCase{"DownHeldOnlyPresses", kDown, kDown, true, {Down(40)}, kDown},
        ActionCase{"DownNewReleasesOnce", kDown, kUp, true, Join({kReleaseAll, {Down(40)}}), kDown},
        ActionCase{"UpAfterDownReleasesTwice", kUp, kDown, true, Join({kReleaseAll, kReleaseAll, {Down(38)}}), kUp},
        ActionCase{"StillReleasesAndKeepsPrevious", kStill, kRight, true, kReleaseAll, kRight},
        ActionCase{"StillWithoutWindowSendsNothing", kStill, kRight, false, {}, kRight}),
    [](const auto& info) { return info.param.name; });

TEST(ActionTickSequenceTest, DownAfterStillIsPressedWithoutRelease) {
    const MouseSettings settings{kAllOn, 6};
    RecordingButtons buttons;
    MouseTranslator translator{kCentre, kDown, kNoDirection};
    translator = Act(translator, settings, kFullScreen, buttons).translator;
    translator.directionCode = kStill;
    translator = Act(translator, settings, kFullScreen, buttons).translator;
    translator.directionCode = kDown;
    EXPECT_EQ(Act(translator, settings, kFullScreen, buttons).actions,
              Actions{Down(40)});
}

struct ButtonCase {
    std::string name;
    std::set<int> pressed;
    int enterOnLeft;
    int escapeOnRight;
    Actions expected;
    std::vector<int> expectedQueries;
};

class ActionTickButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ActionTickButtonTest, QueriesRightOnlyWhenLeftIsUp) {
    const ButtonCase& c = GetParam();
    MouseFlags flags = kAllOn;
    flags.enterOnLeft = c.enterOnLeft;
    flags.escapeOnRight = c.escapeOnRight;
    RecordingButtons buttons{c.pressed, {}};
    const MouseTranslator acting{kCentre, kNoDirection, kNoDirection, false, true};
    const TickResult result = Act(acting, {flags, 6}, kFullScreen, buttons);
    EXPECT_EQ(result.actions, c.expected);
    EXPECT_EQ(buttons.asked, c.expectedQueries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTickButtonTest,
    ::testing::Values(
        ButtonCase{"LeftGivesEnter", {1}, 1, 1, {Press(13)}, {1}},
        ButtonCase{"LeftAndRightGivesOnlyEnter", {1, 2}, 1, 1, {Press(13)}, {1}},
        ButtonCase{"LeftOffHidesRight", {1, 2}, 0, 1, {}, {1}},
        ButtonCase{"RightGivesEscape", {2}, 1, 1, {Press(27)}, {1, 2}},
        ButtonCase{"RightOffSendsNothing", {2}, 1, 0, {}, {1, 2}},
        ButtonCase{"NeitherSendsNothing", {}, 1, 1, {}, {1, 2}}),
    [](const auto& info) { return info.param.name; });

// A turn to the left and a click: both release passes and the key-down go out before the
// left button is asked.
TEST(ActionTickButtonOrderTest, ArrowsGoOutBeforeTheButtonsAreAsked) {
    std::vector<std::string> steps;
    const MouseTranslator turning{kCentre, kLeft, kDown, false, true};
    ActionTick(
        turning, {kAllOn, 6}, kFullScreen,
        [&](int button) {
            steps.push_back("ask " + std::to_string(button));
            return button == kLeftButton;
        },
        [&](const Action& action) {
            std::ostringstream step;
            PrintTo(action, &step);
            steps.push_back(step.str());
        });
    const std::vector<std::string> expected{"up 37", "up 39", "up 38", "up 40",   "up 37", "up 39",
                                            "up 38", "up 40", "down 37", "ask 1", "press 13"};
    EXPECT_EQ(steps, expected);
}

TEST(ActionTickButtonOrderTest, ArrowsComeBeforeTheButtonAndNoWindowAsksNothing) {
    RecordingButtons buttons{{1}, {}};
    const MouseTranslator still{kCentre, kStill, kUp, false, true};
    EXPECT_EQ(Act(still, {kAllOn, 6}, kFullScreen, buttons).actions,
              Join({kReleaseAll, {Press(13)}}));
    buttons.asked.clear();
    const MouseTranslator notActing{kCentre, kStill, kUp};
    EXPECT_TRUE(Act(notActing, {kAllOn, 6}, kBehind, buttons).actions.empty());
    EXPECT_TRUE(buttons.asked.empty());
}

// ---- The wheel -------------------------------------------------------------------

struct WheelCase {
    std::string name;
    MouseFlags flags;
    int code;       // the motion in force
    int previous;   // the code last acted on
    std::vector<int> turns;  // noted before the first tick
    std::vector<Actions> ticks;
};

class WheelTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelTest, GivesOnePressANotchAfterTheTicksArrows) {
    const WheelCase& c = GetParam();
    RecordingButtons buttons;
    MouseTranslator translator{kCentre, c.code, c.previous, false, true};
    for (const int turn : c.turns) translator = NoteWheel(translator, turn);
    for (std::size_t tick = 0; tick < c.ticks.size(); ++tick) {
        SCOPED_TRACE(tick);
        const TickResult result = Act(translator, {c.flags, 6}, kFullScreen, buttons);
        EXPECT_EQ(result.actions, c.ticks[tick]);
        translator = result.translator;
    }
}

constexpr MouseFlags kNoVertical{1, 1, 0, 0, 1, 1};
const Actions kUpNotch = Join({kReleaseAll, {Down(38)}});
const Actions kDownNotch = Join({kReleaseAll, {Down(40)}});

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTest,
    ::testing::Values(
        WheelCase{"AwayIsUp", kAllOn, kStill, kStill, {120}, {Join({kReleaseAll, kUpNotch}), kReleaseAll}},
        WheelCase{"TowardsIsDown", kAllOn, kStill, kStill, {-120}, {Join({kReleaseAll, kDownNotch}), kReleaseAll}},
        WheelCase{"TwoNotchesTwoTicks", kAllOn, kStill, kStill, {240},
                  {Join({kReleaseAll, kUpNotch}), Join({kReleaseAll, kUpNotch}), kReleaseAll}},
        // A fine wheel's small steps add up to a notch.
        WheelCase{"SmallStepsAddUp", kAllOn, kStill, kStill, {40, 40},
                  {kReleaseAll, kReleaseAll}},
        WheelCase{"SmallStepsMakeANotch", kAllOn, kStill, kStill, {40, 40, 40},
                  {Join({kReleaseAll, kUpNotch}), kReleaseAll}},
        WheelCase{"UpOffGivesNothing", kNoVertical, kStill, kStill, {120}, {kReleaseAll, kReleaseAll}},
        WheelCase{"NoneYetStillPresses", kAllOn, kNoDirection, kNoDirection, {-120}, {kDownNotch, kReleaseAll}},
        // The notch counts as the code last acted on: the held down arrow that comes next is
        // a change, so the notch's key is let go before it.
        WheelCase{"AHeldDownAfterAnUpNotch", kAllOn, kDown, kDown, {120},
                  {Join({{Down(40)}, kUpNotch}), Join({kReleaseAll, {Down(40)}}), {Down(40)}}},
        WheelCase{"AMotionLeftThenANotch", kAllOn, kLeft, kLeft, {-120},
                  {Join({kReleaseAll, {Down(37)}, kDownNotch}),
                   Join({kReleaseAll, kReleaseAll, {Down(37)}})}}),
    [](const auto& info) { return info.param.name; });

TEST(WheelTest, BehindTheTurnIsForgotten) {
    RecordingButtons buttons;
    MouseTranslator translator = NoteWheel({kCentre, kStill, kStill, false, true}, 360);
    EXPECT_EQ(Act(translator, {kAllOn, 6}, kBehind, buttons).actions, kReleaseAll);
    translator = Act(translator, {kAllOn, 6}, kBehind, buttons).translator;
    EXPECT_EQ(Act(translator, {kAllOn, 6}, kFullScreen, buttons).actions, kReleaseAll)
        << "a turn made while another program was in front became a key";
}

// ---- The game window away from the screen's corner, and behind other programs ------

// A windowed game whose client area starts at (400, 300).
constexpr GameWindow kWindowed{true, {400, 300}};
constexpr CursorPosition kWindowedCentre{500, 400};

struct WindowedSampleCase {
    std::string name;
    CursorPosition last;
    CursorPosition cursor;
    int expectedCode;
    CursorPosition expectedLast;
    std::optional<CursorPosition> expectedMove;
};

class WindowedSampleTest : public ::testing::TestWithParam<WindowedSampleCase> {};

TEST_P(WindowedSampleTest, HoldsTheCursorInsideTheGame) {
    const WindowedSampleCase& c = GetParam();
    const SampleResult result =
        SampleTick({c.last, kNoDirection, 0}, {kAllOn, 6}, c.cursor, kWindowed);
    EXPECT_EQ(result.translator.directionCode, c.expectedCode);
    EXPECT_EQ(result.translator.lastPosition, c.expectedLast);
    EXPECT_EQ(result.moveCursorTo, c.expectedMove);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowedSampleTest,
    ::testing::Values(
        WindowedSampleCase{"LowEdgesStayInside", {420, 320}, {408, 308}, kUp, {408, 308}, kStay},
        WindowedSampleCase{"HighEdgesStayInside", {580, 480}, {592, 492}, kDown, {592, 492}, kStay},
        WindowedSampleCase{"BelowLowXRecentresInTheGame", {420, 400}, {407, 400}, kLeft, kWindowedCentre, kWindowedCentre},
        WindowedSampleCase{"AboveHighXRecentresInTheGame", {580, 400}, {593, 400}, kRight, kWindowedCentre, kWindowedCentre},
        WindowedSampleCase{"BelowLowYRecentresInTheGame", {500, 320}, {500, 307}, kUp, kWindowedCentre, kWindowedCentre},
        WindowedSampleCase{"AboveHighYRecentresInTheGame", {500, 480}, {500, 493}, kDown, kWindowedCentre, kWindowedCentre},
        // Inside the screen's own box, yet over the desktop beside the game.
        WindowedSampleCase{"ScreenCornerIsOutside", kWindowedCentre, {100, 100}, kUp, kWindowedCentre, kWindowedCentre},
        WindowedSampleCase{"StillAtTheGamesCentre", kWindowedCentre, kWindowedCentre, kStill, kWindowedCentre, kStay}),
    [](const auto& info) { return info.param.name; });

TEST(SampleTickBehindTest, LeavesTheCursorAloneAndHoldsNoArrow) {
    const MouseTranslator holdingLeft{kWindowedCentre, kLeft, kLeft, false, true};
    // Far outside the game, moved a long way: no move, no code.
    const SampleResult result = SampleTick(holdingLeft, {kAllOn, 6}, {900, 700}, kBehind);
    EXPECT_EQ(result.moveCursorTo, std::nullopt);
    EXPECT_EQ(result.translator.directionCode, kNoDirection);
    EXPECT_TRUE(result.translator.sampledBehind);
    EXPECT_EQ(result.translator.lastPosition, kWindowedCentre);
    EXPECT_EQ(result.translator.previousDirection, kLeft) << "only ActionTick writes it";
    EXPECT_TRUE(result.translator.acting) << "only ActionTick writes it";
}

struct ResumeCase {
    std::string name;
    CursorPosition cursor;  // where the player left the cursor when the game came back
    CursorPosition expectedLast;
    std::optional<CursorPosition> expectedMove;
};

class SampleTickResumeTest : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(SampleTickResumeTest, StartsFromWhereTheCursorStands) {
    const ResumeCase& c = GetParam();
    const MouseTranslator behind{kWindowedCentre, kNoDirection, kLeft, true, false};
    const SampleResult back = SampleTick(behind, {kAllOn, 6}, c.cursor, kWindowed);
    EXPECT_EQ(back.translator.directionCode, kNoDirection) << "the travel gave a code";
    EXPECT_FALSE(back.translator.sampledBehind);
    EXPECT_EQ(back.translator.lastPosition, c.expectedLast);
    EXPECT_EQ(back.moveCursorTo, c.expectedMove);
    // From there on motion counts again, from the position just noted.
    const CursorPosition left{c.expectedLast.x - 20, c.expectedLast.y};
    EXPECT_EQ(SampleTick(back.translator, {kAllOn, 6}, left, kWindowed).translator.directionCode,
              kLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleTickResumeTest,
    ::testing::Values(
        ResumeCase{"InsideTheBox", {560, 330}, {560, 330}, kStay},
        ResumeCase{"OutsideTheBoxIsRecentred", {900, 700}, kWindowedCentre, kWindowedCentre}),
    [](const auto& info) { return info.param.name; });

struct FrontCase {
    std::string name;
    bool acting;
    bool inFront;
    std::set<int> pressed;
    Actions expected;
    std::vector<int> expectedQueries;
    bool expectedActing;
};

class ActionTickFrontTest : public ::testing::TestWithParam<FrontCase> {};

TEST_P(ActionTickFrontTest, ActsOnlyWhileTheGameIsInFront) {
    const FrontCase& c = GetParam();
    RecordingButtons buttons{c.pressed, {}};
    const MouseTranslator before{kWindowedCentre, kLeft, kLeft, false, c.acting};
    const TickResult result =
        Act(before, {kAllOn, 6}, {c.inFront, {400, 300}}, buttons);
    EXPECT_EQ(result.actions, c.expected);
    EXPECT_EQ(buttons.asked, c.expectedQueries);
    EXPECT_EQ(result.translator.acting, c.expectedActing);
}

const Actions kLeftHeld = Join({kReleaseAll, {Down(37)}});

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTickFrontTest,
    ::testing::Values(
        FrontCase{"LeavingTheFrontReleasesOnce", true, false, {1}, kReleaseAll, {}, false},
        FrontCase{"StayingBehindSendsNothing", false, false, {1}, {}, {}, false},
        // The first tick in front reads both buttons and forgets them, whatever they say.
        FrontCase{"FirstTickInFrontForgetsTheLeftClick", false, true, {1}, kLeftHeld, {1, 2}, true},
        FrontCase{"FirstTickInFrontForgetsTheRightClick", false, true, {2}, kLeftHeld, {1, 2}, true},
        FrontCase{"ActingInFrontPressesEnter", true, true, {1}, Join({kLeftHeld, {Press(13)}}), {1}, true}),
    [](const auto& info) { return info.param.name; });

// The player switches to another program while an arrow is held, moves the mouse about,
// clicks there, and comes back; the ticks run in either order.
TEST(TranslatorRunTest, AnotherProgramInFrontGetsNoKeyAndTheGameNoTravel) {
    const MouseSettings settings{kAllOn, 6};
    RecordingButtons buttons;
    MouseTranslator translator{kWindowedCentre, kNoDirection, kNoDirection, false, true};
    Actions sent;
    auto sample = [&](CursorPosition cursor, const GameWindow& game) {
        translator = SampleTick(translator, settings, cursor, game).translator;
    };
    auto act = [&](const GameWindow& game) {
        const TickResult result = Act(translator, settings, game, buttons);
        translator = result.translator;
        sent.insert(sent.end(), result.actions.begin(), result.actions.end());
    };
    sample({480, 400}, kWindowed);
    act(kWindowed);
    ASSERT_EQ(sent.back(), Down(37));

    sent.clear();
    act(kBehind);
    sample({800, 650}, kBehind);
    act(kBehind);
    buttons.pressed = {1};  // a click on the other program
    sample({300, 200}, kBehind);
    act(kBehind);
    EXPECT_EQ(sent, kReleaseAll) << "behind, only the one release";

    sent.clear();
    act(kWindowed);  // the action tick may come first; it reads the click and forgets it
    buttons.pressed.clear();
    sample({450, 350}, kWindowed);
    act(kWindowed);
    for (const Action& action : sent) EXPECT_NE(action.kind, Action::Kind::KeyDown);
    for (const Action& action : sent) EXPECT_NE(action.kind, Action::Kind::Press);

    sent.clear();
    sample({450, 380}, kWindowed);
    act(kWindowed);
    EXPECT_EQ(sent, Join({kReleaseAll, {Down(40)}})) << "the arrows come back";
}

}  // namespace
}  // namespace qm::translator
