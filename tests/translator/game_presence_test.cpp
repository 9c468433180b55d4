#include "translator/game_presence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::translator {
namespace {

constexpr std::uint32_t kGame = 4242;
constexpr std::uint32_t kChild = 4300;       // the runtime started again by itself
constexpr std::uint32_t kGrandchild = 4400;
constexpr std::uint32_t kOther = 777;
constexpr std::uint32_t kExplorer = 100;     // the game's own parent

const std::vector<ProcessEntry> kProcesses = {
    {kExplorer, 4}, {kGame, kExplorer}, {kChild, kGame}, {kGrandchild, kChild},
    {kOther, kExplorer}, {900, 901}, {901, 900}};  // two whose parent ids close a loop

struct OwnerCase {
    std::string name;
    std::uint32_t started;
    std::uint32_t process;
    bool owned;
};

class GameProcessesTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(GameProcessesTest, TheStartedProcessAndAllItStartsAreTheGame) {
    GameProcesses game;
    game.Follow(GetParam().started);
    EXPECT_EQ(game.Owns(GetParam().process, [] { return kProcesses; }), GetParam().owned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameProcessesTest,
    ::testing::Values(
        OwnerCase{"TheStartedProcess", kGame, kGame, true},
        OwnerCase{"ItsChild", kGame, kChild, true},
        OwnerCase{"ItsGrandchild", kGame, kGrandchild, true},
        // A file window of the game's folder carries the game's caption: it is not the game.
        OwnerCase{"AnotherProcess", kGame, kOther, false},
        OwnerCase{"ItsParent", kGame, kExplorer, false},
        OwnerCase{"AProcessNotListed", kGame, 5555, false},
        OwnerCase{"ALoopOfParents", kGame, 900, false},
        OwnerCase{"NoWindowsProcess", kGame, 0, false},
        // Before the game has started, no window is the game.
        OwnerCase{"NoGameStartedYet", 0, kGame, false}),
    [](const auto& info) { return info.param.name; });

// The process list is dear: it is taken once for each process not answered before.
TEST(GameProcessesTest, TheListIsTakenOnlyForANewProcess) {
    GameProcesses game;
    game.Follow(kGame);
    int lists = 0;
    const ProcessList list = [&] {
        ++lists;
        return kProcesses;
    };
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_TRUE(game.Owns(kGame, list));
        EXPECT_TRUE(game.Owns(kGrandchild, list));
        EXPECT_FALSE(game.Owns(kOther, list));
    }
    EXPECT_EQ(lists, 1) << "one list answers for every process in it";
    EXPECT_FALSE(game.Owns(5555, list));
    EXPECT_EQ(lists, 2) << "a process not in the last list is new";
    game.Follow(kOther);
    EXPECT_FALSE(game.Owns(kGame, list)) << "a game followed before still counts";
}

struct ForegroundCase {
    std::string name;
    ForegroundWindow foreground;
    bool inForeground;
};

class GameInForegroundTest : public ::testing::TestWithParam<ForegroundCase> {};

TEST_P(GameInForegroundTest, OnlyAShownWindowOfTheGameCounts) {
    EXPECT_EQ(GameInForeground(GetParam().foreground), GetParam().inForeground);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameInForegroundTest,
    ::testing::Values(
        ForegroundCase{"TheGamesWindow", {true, false}, true},
        ForegroundCase{"AnotherProgramsWindow", {false, false}, false},
        // Minimised by Alt+Space, N, the game may keep the foreground: it is behind.
        ForegroundCase{"TheGameMinimised", {true, true}, false}),
    [](const auto& info) { return info.param.name; });

// The foreground window may change between a tick's poll and its keys: each key-down and
// each press asks again at the moment it goes out, and so does the modifier check.
struct GuardCase {
    std::string name;
    bool gameInForeground;
    bool altHeld;
    std::vector<Action> delivered;
};

class GuardedSinkTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardedSinkTest, OnlyAReleaseGoesOutWithoutTheGameInForeground) {
    const GuardCase& c = GetParam();
    std::vector<Action> delivered;
    int asked = 0;
    const ActionSink sink = GuardedSink(
        [&](const Action& action) { delivered.push_back(action); },
        [&] {
            ++asked;
            return c.gameInForeground;
        },
        [&](int key) { return c.altHeld && key == kAltKey; });
    const std::vector<Action> tick = {{Action::Kind::KeyUp, kDownKey},
                                      {Action::Kind::KeyDown, kLeftKey},
                                      {Action::Kind::Press, kEnterKey},
                                      {Action::Kind::Press, kEscapeKey}};
    for (const Action& action : tick) sink(action);
    EXPECT_EQ(delivered, c.delivered);
    if (!c.altHeld) {
        EXPECT_EQ(asked, 3) << "the foreground window is asked before each key-down and press";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedSinkTest,
    ::testing::Values(
        GuardCase{"GameInForeground", true, false,
                  {{Action::Kind::KeyUp, kDownKey}, {Action::Kind::KeyDown, kLeftKey},
                   {Action::Kind::Press, kEnterKey}, {Action::Kind::Press, kEscapeKey}}},
        GuardCase{"AnotherProgramInForeground", false, false, {{Action::Kind::KeyUp, kDownKey}}},
        GuardCase{"AltHeld", true, true, {{Action::Kind::KeyUp, kDownKey}}}),
    [](const auto& info) { return info.param.name; });

// The foreground window changes in the middle of a tick: what follows the change stays
// with the layer.
TEST(GuardedSinkTest, AKeyAfterTheForegroundChangedStaysBack) {
    bool inForeground = true;
    std::vector<Action> delivered;
    const ActionSink sink = GuardedSink([&](const Action& a) { delivered.push_back(a); },
                                        [&] { return inForeground; }, [](int) { return false; });
    sink({Action::Kind::KeyDown, kLeftKey});
    inForeground = false;
    sink({Action::Kind::KeyUp, kLeftKey});
    sink({Action::Kind::KeyDown, kUpKey});
    sink({Action::Kind::Press, kEnterKey});
    const std::vector<Action> expected = {{Action::Kind::KeyDown, kLeftKey},
                                          {Action::Kind::KeyUp, kLeftKey}};
    EXPECT_EQ(delivered, expected);
}

TEST(CadenceTest, TicksInTheForegroundAndIdlesBehind) {
    const Cadence ticking = CadenceFor(true);
    EXPECT_EQ(ticking.tickMilliseconds, kTickMilliseconds);
    EXPECT_EQ(ticking.pollMilliseconds, 0u);
    EXPECT_FALSE(ticking.watchesForeground);

    const Cadence idle = CadenceFor(false);
    EXPECT_EQ(idle.tickMilliseconds, 0u);
    EXPECT_TRUE(idle.watchesForeground) << "a WinEvent hook tells of the game's return";
    // Otherwise at most four polls a second.
    EXPECT_GE(idle.pollMilliseconds, 250u);
}

// The layer idles only after the tick that saw the game go: that tick lets go of the
// arrow, so no key stays held while the game is behind.
TEST(CadenceTest, TheTickThatSeesTheGameGoReleasesBeforeItIdles) {
    const MouseTranslator holding{{100, 100}, kDown, kDown, false, true, 0, kDownKey};
    const GameWindow behind{false, {0, 0}};
    std::vector<Action> sent;
    ActionTick(holding, {{1, 1, 1, 1, 1, 1}, 6}, behind, [](int) { return false; },
               [](int) { return false; }, [&](const Action& action) { sent.push_back(action); });
    EXPECT_EQ(sent, (std::vector<Action>{{Action::Kind::KeyUp, kDownKey}}));
    EXPECT_EQ(CadenceFor(behind.inForeground), CadenceFor(false));
}

}  // namespace
}  // namespace qm::translator
