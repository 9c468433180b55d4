#include "translator/mouse_translator.h"

#include "translator/game_presence.h"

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

// A full-screen game: its client area starts at the screen's corner.
constexpr GameWindow kFullScreen{true, {0, 0}};
constexpr GameWindow kBehind{false, {0, 0}};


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

// The host moved the cursor back, but the move did not take (refused, or read back as done
// before the pointer got there): a cursor found again where it was put away from made no
// motion, and is put back again, however often.
TEST(SampleTickSequenceTest, AReCentreThatDidNotTakeGivesNoMotion) {
    const MouseSettings settings{kAllOn, 6};
    const CursorPosition stuck{900, 700};
    MouseTranslator translator =
        SampleTick({kCentre, kStill, kStill}, settings, stuck, kFullScreen).translator;
    for (const CursorPosition read : {kCentre, kCentre, stuck, stuck, kCentre, stuck}) {
        const SampleResult sample = SampleTick(translator, settings, read, kFullScreen);
        EXPECT_EQ(sample.translator.directionCode, kStill) << read.x;
        EXPECT_EQ(sample.moveCursorTo, read == stuck ? std::optional(kCentre) : kStay);
        translator = sample.translator;
    }
}

// Once the cursor has left the spot it was put on, the player moves it: a move back to
// where it was put away from is motion again.
TEST(SampleTickSequenceTest, AfterTheMoveTookMotionCountsFromThere) {
    const MouseSettings settings{kAllOn, 6};
    const CursorPosition away{150, 193};
    MouseTranslator translator = SampleTick({kCentre, kStill, kStill}, settings, away, kFullScreen).translator;
    translator = SampleTick(translator, settings, {80, 100}, kFullScreen).translator;
    EXPECT_EQ(translator.directionCode, kLeft);
    translator = SampleTick(translator, settings, away, kFullScreen).translator;
    EXPECT_EQ(translator.directionCode, kDown);
}

// A window partly off the screen: the box is clipped to the screen, short of its edges, so
// a cursor stopped by an edge has left it and every direction still comes.
struct ClippedCase {
    std::string name;
    CursorPosition origin;
    CursorPosition last;
    CursorPosition cursor;
    int expectedCode;
    std::optional<CursorPosition> expectedMove;
};

class ClippedBoxTest : public ::testing::TestWithParam<ClippedCase> {};

TEST_P(ClippedBoxTest, AnEdgeOfTheScreenEndsTheBox) {
    const ClippedCase& c = GetParam();
    const GameWindow game{true, c.origin, {0, 0, 1024, 768}};
    const SampleResult result =
        SampleTick({c.last, kNoDirection, kNoDirection}, {kAllOn, 6}, c.cursor, game);
    EXPECT_EQ(result.translator.directionCode, c.expectedCode);
    EXPECT_EQ(result.moveCursorTo, c.expectedMove);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClippedBoxTest,
    ::testing::Values(
        // Client area at x = -147: the box runs from 8 to 45 on the screen.
        ClippedCase{"LeftEdgeLeavesTheBox", {-147, 300}, {26, 400}, {0, 400}, kLeft, CursorPosition{26, 400}},
        ClippedCase{"InsideTheClippedBox", {-147, 300}, {26, 400}, {8, 400}, kLeft, kStay},
        ClippedCase{"RightOfTheClippedBox", {-147, 300}, {26, 400}, {46, 400}, kRight, CursorPosition{26, 400}},
        // Client area at (803, 623): the box ends 9 pixels short of the screen's bottom.
        ClippedCase{"BottomEdgeLeavesTheBox", {803, 623}, {903, 695}, {903, 767}, kDown, CursorPosition{903, 695}},
        ClippedCase{"AboveTheBottomMargin", {803, 623}, {903, 695}, {903, 759}, kDown, kStay},
        // Wholly off the screen on one axis: the cursor is held on the other alone.
        ClippedCase{"OffTheScreenOnOneAxis", {-400, 300}, {0, 400}, {0, 300}, kUp, CursorPosition{0, 400}}),
    [](const auto& info) { return info.param.name; });

// ---- ActionTick -------------------------------------------------------------------

// Answers from a set of pressed buttons and of keys held on the keyboard, and records
// every button query, in order.
struct RecordingButtons {
    std::set<int> pressed;
    std::vector<int> asked;
    std::set<int> keysDown;
    ButtonQuery Query() {
        return [this](int button) {
            asked.push_back(button);
            return pressed.count(button) > 0;
        };
    }
    KeyQuery Keys() {
        return [this](int key) { return keysDown.count(key) > 0; };
    }
};

// One action tick whose buttons and keys answer from `buttons`, with what it carried out.
struct TickResult {
    MouseTranslator translator;
    Actions actions;
};

TickResult Act(const MouseTranslator& translator, const MouseSettings& settings,
               const GameWindow& game, RecordingButtons& buttons) {
    TickResult result;
    result.translator =
        ActionTick(translator, settings, game, buttons.Query(), buttons.Keys(),
                   [&](const Action& action) { result.actions.push_back(action); });
    return result;
}

struct ActionCase {
    std::string name;
    int code;
    int previous;
    int held;  // the arrow the layer holds
    bool windowFound;
    Actions expected;
    int expectedPrevious;
    int expectedHeld;
};

class ActionTickArrowTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionTickArrowTest, SendsTheKeyPatternOfItsCode) {
    const ActionCase& c = GetParam();
    RecordingButtons buttons;
    const MouseTranslator before{kCentre, c.code, c.previous, false, false, 0, c.held};
    const TickResult result =
        Act(before, {kAllOn, 6}, {c.windowFound, {0, 0}}, buttons);
    EXPECT_EQ(result.actions, c.expected);
    EXPECT_EQ(result.translator.previousDirection, c.expectedPrevious);
    EXPECT_EQ(result.translator.heldArrow, c.expectedHeld);
    EXPECT_EQ(result.translator.directionCode, c.code) << "only SampleTick writes it";
    EXPECT_EQ(result.translator.lastPosition, kCentre);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTickArrowTest,
    ::testing::Values(
        ActionCase{"NoWindowSendsNothing", kLeft, kNoDirection, 0, false, {}, kNoDirection, 0},
        ActionCase{"NoWindowReleasesTheHeldArrow", kLeft, kLeft, 37, false, {Up(37)}, kLeft, 0},
        ActionCase{"NoneYetSendsNothing", kNoDirection, kNoDirection, 0, true, {}, kNoDirection, 0},
        ActionCase{"LeftNewPresses", kLeft, kNoDirection, 0, true, {Down(37)}, kLeft, 37},
        ActionCase{"LeftHeldIsPressedAfreshEachTick", kLeft, kLeft, 37, true, {Up(37), Down(37)}, kLeft, 37},
        ActionCase{"RightHeldIsPressedAfreshEachTick", kRight, kRight, 39, true, {Up(39), Down(39)}, kRight, 39},
        ActionCase{"UpHeldIsPressedAfreshEachTick", kUp, kUp, 38, true, {Up(38), Down(38)}, kUp, 38},
        ActionCase{"DownHeldOnlyPresses", kDown, kDown, 40, true, {Down(40)}, kDown, 40},
        ActionCase{"DownAfterUpReleasesUp", kDown, kUp, 38, true, {Up(38), Down(40)}, kDown, 40},
        ActionCase{"UpAfterDownReleasesDown", kUp, kDown, 40, true, {Up(40), Down(38)}, kUp, 38},
        ActionCase{"StillReleasesTheHeldArrow", kStill, kRight, 39, true, {Up(39)}, kRight, 0},
        // Nothing of the layer's is down: a still cursor sends nothing at all.
        ActionCase{"StillHoldingNothingSendsNothing", kStill, kRight, 0, true, {}, kRight, 0},
        ActionCase{"StillWithoutWindowSendsNothing", kStill, kRight, 0, false, {}, kRight, 0}),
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

// An arrow held on the keyboard is the player's: the layer neither presses it too nor ever
// releases it, and the other arrows go on as before.
struct PlayersKeyCase {
    std::string name;
    int code;
    int previous;
    int held;
    std::set<int> keysDown;
    Actions expected;
    int expectedHeld;
};

class PlayersKeyTest : public ::testing::TestWithParam<PlayersKeyCase> {};

TEST_P(PlayersKeyTest, TheLayerLeavesThePlayersArrowAlone) {
    const PlayersKeyCase& c = GetParam();
    RecordingButtons buttons{{}, {}, c.keysDown};
    const MouseTranslator before{kCentre, c.code, c.previous, false, true, 0, c.held};
    const TickResult result = Act(before, {kAllOn, 6}, kFullScreen, buttons);
    EXPECT_EQ(result.actions, c.expected);
    EXPECT_EQ(result.translator.heldArrow, c.expectedHeld);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayersKeyTest,
    ::testing::Values(
        PlayersKeyCase{"StillCursorPlayerHoldsDown", kStill, kStill, 0, {40}, {}, 0},
        PlayersKeyCase{"SameArrowAsThePlayersIsNotPressed", kDown, kNoDirection, 0, {40}, {}, 0},
        PlayersKeyCase{"LayersHeldDownIsItsOwn", kDown, kDown, 40, {40}, {Down(40)}, 40},
        PlayersKeyCase{"AnotherArrowGoesOn", kLeft, kNoDirection, 0, {40}, {Down(37)}, 37},
        PlayersKeyCase{"TheLayersOwnArrowIsReleased", kStill, kLeft, 37, {37, 40}, {Up(37)}, 0}),
    [](const auto& info) { return info.param.name; });

// Alt, Ctrl or a Windows key held: the layer lets go of its arrow and presses nothing, so
// that no shortcut (Alt+Enter, Alt+Escape, Alt+Down) reaches the game. A click meanwhile,
// and the wheel's notch, wait until the modifier is let go.
class ModifierTest : public ::testing::TestWithParam<int> {};

TEST_P(ModifierTest, NoKeyGoesDownWhileTheModifierIsHeld) {
    RecordingButtons buttons{{kLeftButton}, {}, {GetParam()}};
    MouseTranslator translator = NoteWheel({kCentre, kLeft, kLeft, false, true, 0, 37}, 120);
    TickResult result = Act(translator, {kAllOn, 6}, kFullScreen, buttons);
    EXPECT_EQ(result.actions, Actions{Up(37)});
    result = Act(result.translator, {kAllOn, 6}, kFullScreen, buttons);
    EXPECT_TRUE(result.actions.empty()) << "a held button pressed again";
    // Let go, the notch and the click that waited come, the click once.
    buttons.keysDown.clear();
    buttons.pressed.clear();
    result = Act(result.translator, {kAllOn, 6}, kFullScreen, buttons);
    EXPECT_EQ(result.actions, (Actions{Down(37), Up(37), Down(38), Press(13)}));
    EXPECT_EQ(Act(result.translator, {kAllOn, 6}, kFullScreen, buttons).actions,
              (Actions{Up(38), Down(37)}));
}

// A click that waits for the modifier is dropped when the game leaves the foreground (the
// modifier was Alt of Alt+Tab): coming back gives no Enter.
TEST(ModifierTest, AWaitingClickIsForgottenBehind) {
    RecordingButtons buttons{{kLeftButton}, {}, {kAltKey}};
    MouseTranslator translator{kCentre, kStill, kStill, false, true};
    translator = Act(translator, {kAllOn, 6}, kFullScreen, buttons).translator;
    translator = Act(translator, {kAllOn, 6}, kBehind, buttons).translator;
    buttons = {};
    translator = Act(translator, {kAllOn, 6}, kFullScreen, buttons).translator;
    EXPECT_EQ(Act(translator, {kAllOn, 6}, kFullScreen, buttons).actions, Actions{});
}

INSTANTIATE_TEST_SUITE_P(Keys, ModifierTest,
                         ::testing::Values(kAltKey, kControlKey, kLeftWindowsKey, kRightWindowsKey));

TEST(ModifierTest, ShiftIsNoModifier) {
    RecordingButtons buttons{{}, {}, {16}};
    const MouseTranslator translator{kCentre, kLeft, kNoDirection, false, true};
    EXPECT_EQ(Act(translator, {kAllOn, 6}, kFullScreen, buttons).actions, Actions{Down(37)});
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

// A turn to the left and a click: the release and the key-down go out before the left
// button is asked.
TEST(ActionTickButtonOrderTest, ArrowsGoOutBeforeTheButtonsAreAsked) {
    std::vector<std::string> steps;
    const MouseTranslator turning{kCentre, kLeft, kDown, false, true, 0, kDownKey};
    ActionTick(
        turning, {kAllOn, 6}, kFullScreen,
        [&](int button) {
            steps.push_back("ask " + std::to_string(button));
            return button == kLeftButton;
        },
        [](int) { return false; },
        [&](const Action& action) {
            std::ostringstream step;
            PrintTo(action, &step);
            steps.push_back(step.str());
        });
    const std::vector<std::string> expected{"up 40", "down 37", "ask 1", "press 13"};
    EXPECT_EQ(steps, expected);
}

TEST(ActionTickButtonOrderTest, ArrowsComeBeforeTheButtonAndNoWindowAsksNothing) {
    RecordingButtons buttons{{1}, {}};
    const MouseTranslator still{kCentre, kStill, kUp, false, true, 0, kUpKey};
    EXPECT_EQ(Act(still, {kAllOn, 6}, kFullScreen, buttons).actions,
              (Actions{Up(38), Press(13)}));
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
    int held;       // the arrow the layer holds
    std::vector<int> turns;  // noted before the first tick
    std::vector<Actions> ticks;
};

class WheelTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelTest, GivesOnePressANotchAfterTheTicksArrows) {
    const WheelCase& c = GetParam();
    RecordingButtons buttons;
    MouseTranslator translator{kCentre, c.code, c.previous, false, true, 0, c.held};
    for (const int turn : c.turns) translator = NoteWheel(translator, turn);
    for (std::size_t tick = 0; tick < c.ticks.size(); ++tick) {
        SCOPED_TRACE(tick);
        const TickResult result = Act(translator, {c.flags, 6}, kFullScreen, buttons);
        EXPECT_EQ(result.actions, c.ticks[tick]);
        translator = result.translator;
    }
}

constexpr MouseFlags kNoVertical{1, 1, 0, 0, 1, 1};
constexpr MouseFlags kOnlyDown{1, 1, 0, 1, 1, 1};
constexpr MouseFlags kOnlyUp{1, 1, 1, 0, 1, 1};
const std::vector<int> kSpun(20, 120);  // 20 notches in a tenth of a second

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTest,
    ::testing::Values(
        WheelCase{"AwayIsUp", kAllOn, kStill, kStill, 0, {120}, {{Down(38)}, {Up(38)}}},
        WheelCase{"TowardsIsDown", kAllOn, kStill, kStill, 0, {-120}, {{Down(40)}, {Up(40)}}},
        WheelCase{"TwoNotchesTwoTicks", kAllOn, kStill, kStill, 0, {240},
                  {{Down(38)}, {Up(38), Down(38)}, {Up(38)}}},
        WheelCase{"TwoNotchesDownInARow", kAllOn, kStill, kStill, 0, {-120, -120},
                  {{Down(40)}, {Up(40), Down(40)}, {Up(40)}}},
        // A spun wheel stops walking soon after it stopped.
        WheelCase{"ASpunWheelLeavesThreeNotches", kAllOn, kStill, kStill, 0, kSpun,
                  {{Down(38)}, {Up(38), Down(38)}, {Up(38), Down(38)}, {Up(38)}, {}}},
        // A fine wheel's small steps add up to a notch.
        WheelCase{"SmallStepsAddUp", kAllOn, kStill, kStill, 0, {40, 40}, {{}, {}}},
        WheelCase{"SmallStepsMakeANotch", kAllOn, kStill, kStill, 0, {40, 40, 40}, {{Down(38)}, {Up(38)}}},
        WheelCase{"UpOffGivesNothing", kNoVertical, kStill, kStill, 0, {120}, {{}, {}}},
        WheelCase{"OnlyDownTickedUpGivesNothing", kOnlyDown, kStill, kStill, 0, {120}, {{}, {}}},
        WheelCase{"OnlyDownTickedDownGivesDown", kOnlyDown, kStill, kStill, 0, {-120}, {{Down(40)}, {Up(40)}}},
        WheelCase{"OnlyUpTickedDownGivesNothing", kOnlyUp, kStill, kStill, 0, {-120}, {{}, {}}},
        WheelCase{"OnlyUpTickedUpGivesUp", kOnlyUp, kStill, kStill, 0, {120}, {{Down(38)}, {Up(38)}}},
        WheelCase{"NoneYetStillPresses", kAllOn, kNoDirection, kNoDirection, 0, {-120}, {{Down(40)}, {Up(40)}}},
        // The notch counts as the code last acted on: the held down arrow that comes next is
        // a change, so the notch's key is let go before it.
        WheelCase{"AHeldDownAfterAnUpNotch", kAllOn, kDown, kDown, 40, {120},
                  {{Down(40), Up(40), Down(38)}, {Up(38), Down(40)}, {Down(40)}}},
        WheelCase{"AMotionLeftThenANotch", kAllOn, kLeft, kLeft, 37, {-120},
                  {{Up(37), Down(37), Up(37), Down(40)}, {Up(40), Down(37)}}}),
    [](const auto& info) { return info.param.name; });

TEST(WheelTest, BehindTheTurnIsForgotten) {
    RecordingButtons buttons;
    MouseTranslator translator = NoteWheel({kCentre, kStill, kStill, false, true}, 360);
    translator = Act(translator, {kAllOn, 6}, kBehind, buttons).translator;
    EXPECT_EQ(Act(translator, {kAllOn, 6}, kFullScreen, buttons).actions, Actions{})
        << "a turn made while another program was in the foreground became a key";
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
    const MouseTranslator holdingLeft{kWindowedCentre, kLeft, kLeft, false, true, 0, 37};
    // Far outside the game, moved a long way: no move, no code.
    const SampleResult result = SampleTick(holdingLeft, {kAllOn, 6}, {900, 700}, kBehind);
    EXPECT_EQ(result.moveCursorTo, std::nullopt);
    EXPECT_EQ(result.translator.directionCode, kNoDirection);
    EXPECT_TRUE(result.translator.sampledBehind);
    EXPECT_EQ(result.translator.lastPosition, kWindowedCentre);
    EXPECT_EQ(result.translator.previousDirection, kLeft) << "only ActionTick writes it";
    EXPECT_EQ(result.translator.heldArrow, 37) << "only ActionTick writes it";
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
    // A re-centre is judged on the next sample: the cursor read where it was put, or
    // where it was put away from, is no motion.
    for (const CursorPosition read : {c.expectedLast, c.cursor})
        EXPECT_EQ(SampleTick(back.translator, {kAllOn, 6}, read, kWindowed).translator.directionCode,
                  kStill);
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

struct ForegroundCase {
    std::string name;
    bool acting;
    bool inForeground;
    std::set<int> pressed;
    Actions expected;
    std::vector<int> expectedQueries;
    bool expectedActing;
};

class ActionTickForegroundTest : public ::testing::TestWithParam<ForegroundCase> {};

TEST_P(ActionTickForegroundTest, ActsOnlyWhileTheGameIsInTheForeground) {
    const ForegroundCase& c = GetParam();
    RecordingButtons buttons{c.pressed, {}};
    const MouseTranslator before{kWindowedCentre, kLeft, kLeft, false, c.acting, 0,
                                 c.acting ? kLeftKey : 0};
    const TickResult result =
        Act(before, {kAllOn, 6}, {c.inForeground, {400, 300}}, buttons);
    EXPECT_EQ(result.actions, c.expected);
    EXPECT_EQ(buttons.asked, c.expectedQueries);
    EXPECT_EQ(result.translator.acting, c.expectedActing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTickForegroundTest,
    ::testing::Values(
        ForegroundCase{"LeavingTheForegroundReleasesOnce", true, false, {1}, {Up(37)}, {}, false},
        ForegroundCase{"StayingBehindSendsNothing", false, false, {1}, {}, {}, false},
        // The first tick in the foreground reads both buttons and forgets them, whatever they say.
        ForegroundCase{"FirstTickInTheForegroundForgetsTheLeftClick", false, true, {1}, {Down(37)}, {1, 2}, true},
        ForegroundCase{"FirstTickInTheForegroundForgetsTheRightClick", false, true, {2}, {Down(37)}, {1, 2}, true},
        ForegroundCase{"ActingInTheForegroundPressesEnter", true, true, {1}, {Up(37), Down(37), Press(13)}, {1}, true}),
    [](const auto& info) { return info.param.name; });

// The host's cadence, driven as it runs: one tick samples and then acts on one poll of the
// foreground window; the tick that finds the game behind is the last until the game comes
// back. The player holds an arrow of the mouse, switches to another program, moves the
// mouse about, clicks there and comes back with the click.
TEST(TranslatorRunTest, AnotherForegroundProgramGetsNoKeyAndTheGameNoTravel) {
    const MouseSettings settings{kAllOn, 6};
    RecordingButtons buttons;
    MouseTranslator translator{kWindowedCentre, kNoDirection, kNoDirection, false, true};
    Actions sent;
    bool idle = false;
    auto tick = [&](CursorPosition cursor, const GameWindow& game) {
        ASSERT_FALSE(idle) << "an idle host ticks";
        translator = SampleTick(translator, settings, cursor, game).translator;
        const TickResult result = Act(translator, settings, game, buttons);
        translator = result.translator;
        sent.insert(sent.end(), result.actions.begin(), result.actions.end());
        idle = CadenceFor(game.inForeground).tickMilliseconds == 0;
    };
    tick({480, 400}, kWindowed);
    ASSERT_EQ(sent, Actions{Down(37)});

    sent.clear();
    tick({480, 400}, kBehind);
    EXPECT_EQ(sent, Actions{Up(37)}) << "leaving the foreground lets go of the arrow once";
    // The host idles: the player moves over the other program and clicks there; no tick runs.
    buttons.pressed = {kLeftButton};

    // The WinEvent hook wakes the host; the first tick only notes where the cursor is and
    // forgets the click.
    idle = false;
    sent.clear();
    tick({300, 200}, kWindowed);
    buttons.pressed.clear();
    tick(kWindowedCentre, kWindowed);  // where the first tick put it
    EXPECT_EQ(sent, Actions{}) << "the travel or the click became a key";

    tick({500, 430}, kWindowed);
    EXPECT_EQ(sent, Actions{Down(40)}) << "the arrows come back";
}

}  // namespace
}  // namespace qm::translator
