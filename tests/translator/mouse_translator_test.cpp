#include "translator/mouse_translator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qm::translator {
namespace {

constexpr MouseFlags kAllOn{1, 1, 1, 1, 1, 1};
constexpr MouseFlags kOnlyHorizontal{1, 1, 0, 0, 1, 1};
constexpr MouseFlags kNoneOn{};

Action Down(int key) { return {Action::Kind::KeyDown, key}; }
Action Up(int key) { return {Action::Kind::KeyUp, key}; }
Action Press(int key) { return {Action::Kind::Press, key}; }

const Actions kReleaseAll = {Up(37), Up(39), Up(38), Up(40)};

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
    const SampleResult result = SampleTick(before, {c.flags, c.power}, c.cursor);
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
        SampleCase{"PowerZeroHorizontalKeepsCode", kAllOn, 0, kCentre, kDown, {90, 100}, kDown, {90, 100}, kStay},
        SampleCase{"PowerZeroVerticalKeepsCode", kAllOn, 0, kCentre, kLeft, {100, 90}, kLeft, {100, 90}, kStay},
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
    const SampleResult away = SampleTick({}, settings, {7, 150});
    ASSERT_EQ(away.moveCursorTo, kCentre);
    // The cursor went where it was moved: the next sample sees no motion at all.
    const SampleResult back = SampleTick(away.translator, settings, kCentre);
    EXPECT_EQ(back.translator.directionCode, kStill);
    EXPECT_EQ(back.moveCursorTo, std::nullopt);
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
    const ActionResult result = ActionTick(before, {kAllOn, 6}, c.windowFound, buttons.Query());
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
    translator = ActionTick(translator, settings, true, buttons.Query()).translator;
    translator.directionCode = kStill;
    translator = ActionTick(translator, settings, true, buttons.Query()).translator;
    translator.directionCode = kDown;
    EXPECT_EQ(ActionTick(translator, settings, true, buttons.Query()).actions,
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
    const ActionResult result =
        ActionTick({kCentre, kNoDirection, kNoDirection}, {flags, 6}, true, buttons.Query());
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

TEST(ActionTickButtonOrderTest, ArrowsComeBeforeTheButtonAndNoWindowAsksNothing) {
    RecordingButtons buttons{{1}, {}};
    const MouseTranslator still{kCentre, kStill, kUp};
    EXPECT_EQ(ActionTick(still, {kAllOn, 6}, true, buttons.Query()).actions,
              Join({kReleaseAll, {Press(13)}}));
    buttons.asked.clear();
    EXPECT_TRUE(ActionTick(still, {kAllOn, 6}, false, buttons.Query()).actions.empty());
    EXPECT_TRUE(buttons.asked.empty());
}

}  // namespace
}  // namespace qm::translator
