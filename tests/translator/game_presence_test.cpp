#include "translator/game_presence.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::translator {
namespace {

constexpr std::uint32_t kGame = 4242;
constexpr std::uint32_t kOther = 777;

struct FrontCase {
    std::string name;
    std::uint32_t gameProcess;
    ForegroundWindow foreground;
    bool inFront;
};

class GameInFrontTest : public ::testing::TestWithParam<FrontCase> {};

TEST_P(GameInFrontTest, OnlyAWindowOfTheStartedProcessCounts) {
    EXPECT_EQ(GameInFront(GetParam().gameProcess, GetParam().foreground), GetParam().inFront);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameInFrontTest,
    ::testing::Values(
        FrontCase{"TheGamesWindow", kGame, {kGame, false}, true},
        // A file window of the game's folder carries the game's caption: it is not the game.
        FrontCase{"AnotherProcessWhateverItsCaption", kGame, {kOther, false}, false},
        FrontCase{"NoForegroundWindow", kGame, {0, false}, false},
        // Minimised by Alt+Space, N, the game may keep the front: it is behind.
        FrontCase{"TheGameMinimised", kGame, {kGame, true}, false},
        // Before the game has started, no window is the game, not even one of no process.
        FrontCase{"NoGameStartedYet", 0, {0, false}, false},
        FrontCase{"NoGameStartedYetAnyWindow", 0, {kOther, false}, false}),
    [](const auto& info) { return info.param.name; });

struct SendCase {
    std::string name;
    Action action;
    bool needsTheFront;
};

class NeedsTheFrontTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(NeedsTheFrontTest, OnlyAReleaseGoesOutWithoutAskingAgain) {
    EXPECT_EQ(NeedsTheFront(GetParam().action), GetParam().needsTheFront);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeedsTheFrontTest,
    ::testing::Values(SendCase{"Arrow", {Action::Kind::KeyDown, kLeftKey}, true},
                      SendCase{"Enter", {Action::Kind::Press, kEnterKey}, true},
                      SendCase{"Escape", {Action::Kind::Press, kEscapeKey}, true},
                      SendCase{"Release", {Action::Kind::KeyUp, kDownKey}, false}),
    [](const auto& info) { return info.param.name; });

TEST(CadenceTest, TicksInFrontAndRestsBehind) {
    const Cadence ticking = CadenceFor(true);
    EXPECT_EQ(ticking.sampleMilliseconds, kTickMilliseconds);
    EXPECT_EQ(ticking.actionMilliseconds, kTickMilliseconds);
    EXPECT_EQ(ticking.lookMilliseconds, 0u);
    EXPECT_FALSE(ticking.watchesForeground);

    const Cadence resting = CadenceFor(false);
    EXPECT_EQ(resting.sampleMilliseconds, 0u);
    EXPECT_EQ(resting.actionMilliseconds, 0u);
    EXPECT_TRUE(resting.watchesForeground) << "the system tells of the game's return";
    // Otherwise at most four looks a second.
    EXPECT_GE(resting.lookMilliseconds, 250u);
}

// The layer rests only after the action tick that saw the game go: that tick lets go of the
// arrows, so no key stays held while the game is behind.
TEST(CadenceTest, TheTickThatSeesTheGameGoReleasesBeforeTheRest) {
    const MouseTranslator holding{{100, 100}, kDown, kDown, false, true};
    const GameWindow behind{false, {0, 0}};
    int releases = 0;
    ActionTick(holding, {{1, 1, 1, 1, 1, 1}, 6}, behind, [](int) { return false; },
               [&](const Action& action) { releases += action.kind == Action::Kind::KeyUp; });
    EXPECT_EQ(releases, 4);
    EXPECT_EQ(CadenceFor(behind.inFront), CadenceFor(false));
}

}  // namespace
}  // namespace qm::translator
