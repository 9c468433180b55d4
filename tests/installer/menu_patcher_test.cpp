#include "installer/menu_patcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/support/menu_runtimes.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using namespace testing;

struct DetectCase {
    const char* name;
    Bytes runtime;
    MenuFlags flags;
};

class DetectMenuFlagsTest : public ::testing::TestWithParam<DetectCase> {};

// Only shipped bytes clear a flag, so a runtime without a pattern, even an empty one, reads as all
// set. A set flag therefore does not prove that the patched bytes are there.
TEST_P(DetectMenuFlagsTest, AFlagIsClearedExactlyWhenItsShippedBytesStand) {
    EXPECT_EQ(DetectMenuFlags(GetParam().runtime), GetParam().flags);
}

// In BothPatternsOfARow the patched bytes come first, yet the later shipped ones clear the fourth
// flag: one shipped occurrence is enough. LastByteCutOff ends on 75 0D, which must not count as a
// match.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectMenuFlagsTest,
    ::testing::Values(
        DetectCase{"Shipped", kShippedRuntime, kNoFlags},
        DetectCase{"AllPatched", kPatchedRuntime, kAllFlags},
        DetectCase{"Empty", {}, kAllFlags},
        DetectCase{"NoPatternAtAll", Join({kCode, kCode}), kAllFlags},
        DetectCase{"BothPatternsOfARow", Join({kLoadPatched, kCode, kLoadShipped}), {true, true, true, false}},
        DetectCase{"ShippedBytesAtTheVeryEnd", Join({kCode, kLoadShipped}), {true, true, true, false}},
        DetectCase{"ShippedBytesAtTheVeryStart", Join({kSwapShipped, kCode}), {true, false, true, true}},
        DetectCase{"LastByteCutOff", Join({kCode, Bytes{0x75, 0x0D}}), kAllFlags},
        DetectCase{"RuntimeIsOnePattern", kCentredShipped, {false, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PatchCase {
    const char* name;
    Bytes runtime;
    MenuFlags flags;
    Bytes patched;
};

class PatchMenusTest : public ::testing::TestWithParam<PatchCase> {};

TEST_P(PatchMenusTest, FlipsEveryOccurrenceTheWayTheFlagsSay) {
    Bytes runtime = GetParam().runtime;
    PatchMenus(runtime, GetParam().flags);
    EXPECT_EQ(runtime, GetParam().patched);
}

// A false flag means that the shipped bytes are restored, not that the row is left alone: ClearAll
// turns patched rows back, while SetOnlyOne keeps three rows only because they were shipped
// before.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatchMenusTest,
    ::testing::Values(
        PatchCase{"SetAll", kShippedRuntime, kAllFlags, kPatchedRuntime},
        PatchCase{"ClearAll", kPatchedRuntime, kNoFlags, kShippedRuntime},
        PatchCase{"SetOnlyOne", kShippedRuntime, {false, false, true, false},
                  Join({kCode, kCentredShipped, kCode, kSwapShipped, kSkipPatched, kCode, kLoadShipped, kCode})},
        PatchCase{"AlreadyAsWanted", kPatchedRuntime, kAllFlags, kPatchedRuntime},
        PatchCase{"SetEveryOccurrence", Join({kLoadShipped, kCode, kLoadShipped, kLoadShipped, kCode, kLoadShipped}),
                  {false, false, false, true},
                  Join({kLoadPatched, kCode, kLoadPatched, kLoadPatched, kCode, kLoadPatched})},
        PatchCase{"ClearEveryOccurrence", Join({kSwapPatched, kCode, kSwapPatched, kSwapPatched}), kNoFlags,
                  Join({kSwapShipped, kCode, kSwapShipped, kSwapShipped})},
        PatchCase{"BothPatternsSet", Join({kCentredPatched, kCentredShipped}), kAllFlags,
                  Join({kCentredPatched, kCentredPatched})},
        PatchCase{"BothPatternsCleared", Join({kCentredPatched, kCentredShipped}), kNoFlags,
                  Join({kCentredShipped, kCentredShipped})},
        PatchCase{"AtTheVeryEnd", Join({kCode, kSkipShipped}), kAllFlags, Join({kCode, kSkipPatched})},
        PatchCase{"LastByteCutOff", Join({kCode, Bytes{0x74, 0x0D}}), kNoFlags, Join({kCode, Bytes{0x74, 0x0D}})},
        PatchCase{"Empty", {}, kAllFlags, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule as the runtime patcher states it: row by row, each from the start to the end,
// the search resuming after every replaced occurrence.
void PatchRowByRow(Bytes& runtime, const MenuFlags& flags) {
    for (const Row& row : kRows) {
        const bool set = flags.*row.flag;
        // Bytes already in the wanted state do not match from, so they stay as they are.
        const Bytes& from = set ? *row.shipped : *row.patched;
        const Bytes& to = set ? *row.patched : *row.shipped;
        // std::copy returns the position after the written bytes, so the search goes on behind the
        // replacement and never meets it again. The copy overwrites in place, so both patterns of
        // a row must be equally long.
        for (auto at = runtime.begin();
             (at = std::search(at, runtime.end(), from.begin(), from.end())) != runtime.end();)
            at = std::copy(to.begin(), to.end(), at);
    }
}

// Bit 0 gives the first member and bit 3 the fourth, so 0 to 15 runs through every combination: 5,
// binary 0101, gives {true, false, true, false}.
MenuFlags FlagsNumbered(int bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

// Every pattern at every offset of a buffer several scan blocks long, amid filler that
// holds no pattern: plain bytes, or jump bytes with the bytes that follow them in rows.
struct FillerCase {
    const char* name;
    Bytes filler;
};

class PatternOffsetTest : public ::testing::TestWithParam<FillerCase> {};

TEST_P(PatternOffsetTest, APatternIsFoundAtEveryOffset) {
    const Bytes& filler = GetParam().filler;
    for (const Row& row : kRows) {
        for (const Bytes* pattern : {row.shipped, row.patched}) {
            // The last offset puts the pattern's final byte on the buffer's final byte.
            for (std::size_t offset = 0; offset + pattern->size() <= 200; ++offset) {
                Bytes runtime(200);
                // The filler counts from the buffer's start, not from the pattern, so with the
                // ten-byte filler the bytes around the pattern change as the offset moves.
                for (std::size_t i = 0; i < runtime.size(); ++i) runtime[i] = filler[i % filler.size()];
                std::copy(pattern->begin(), pattern->end(), runtime.begin() + static_cast<std::ptrdiff_t>(offset));
                for (int bits = 0; bits < 16; ++bits) {
                    Bytes expected = runtime;
                    PatchRowByRow(expected, FlagsNumbered(bits));
                    Bytes patched = runtime;
                    PatchMenus(patched, FlagsNumbered(bits));
                    ASSERT_EQ(patched, expected) << "offset " << offset << ", flags " << bits;
                }
                // The filler clears nothing, so only a shipped pattern turns off a flag, and only
                // its own row's; a patched pattern reads the same as no pattern.
                MenuFlags detected{true, true, true, true};
                if (pattern == row.shipped) detected.*row.flag = false;
                ASSERT_EQ(DetectMenuFlags(runtime), detected) << "offset " << offset;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fillers, PatternOffsetTest,
                         ::testing::Values(FillerCase{"Plain", {0x90}},
                                           FillerCase{"JumpBytes", {0x75, 0x74, 0x48, 0x74, 0x5B, 0x75,
                                                                    0x0D, 0x74, 0x75, 0x74}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runtimes made of patterns, their fragments and stray bytes, of many lengths.
TEST(PatchMenusTest, OnePassLeavesWhatRowByRowLeaves) {
    // The fixed seed, with plain remainders in place of library distributions whose results differ
    // between implementations, gives the same runtimes on each run, so a reported round can be
    // repeated.
    std::mt19937 random(2000);
    const Bytes pieces[] = {kCentredShipped, kCentredPatched, kSwapShipped, kSwapPatched,
                            kSkipShipped,    kSkipPatched,    kLoadShipped, kLoadPatched,
                            {0x74},          {0x75},          {0x48},       {0x0D, 0xBA}};
    for (int round = 0; round < 400; ++round) {
        Bytes runtime;
        // From 0 to 299. Whole pieces are added until the length is reached, so a runtime may
        // overshoot it, and 0 leaves it empty.
        const std::size_t length = random() % 300;
        while (runtime.size() < length) {
            const Bytes& piece = pieces[random() % std::size(pieces)];
            runtime.insert(runtime.end(), piece.begin(), piece.end());
            if (random() % 3 == 0) runtime.push_back(static_cast<std::uint8_t>(random()));
        }
        // 400 rounds over 16 flag sets give each set 25 runtimes.
        const MenuFlags flags = FlagsNumbered(round % 16);
        Bytes expected = runtime;
        PatchRowByRow(expected, flags);
        Bytes patched = runtime;
        PatchMenus(patched, flags);
        ASSERT_EQ(patched, expected) << "round " << round;
    }
}

// A project folder whose runtime holds the given bytes.
struct RuntimeFile {
    explicit RuntimeFile(const Bytes& runtime) { project.WriteBytes("RPG_RT.exe", runtime); }
    std::string Path() const { return project.File("RPG_RT.exe"); }
    Bytes Runtime() const {
        Bytes content;
        EXPECT_TRUE(ReadWholeFile(Path(), content));
        return content;
    }
    TempFolder project;
};

class OtherVersionTest : public ::testing::TestWithParam<OtherVersion> {};

TEST_P(OtherVersionTest, ReadingTellsWhichRowsAreThere) {
    RuntimeFile project(GetParam().runtime);
    RuntimeMenus menus;
    EXPECT_EQ(ReadRuntimeMenus(project.Path(), menus), MenuOutcome::SpotsMissing);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(menus.found.*kRows[row].flag, !GetParam().Lacks(row)) << row;
        // The flag is checked only for a row that was found; for a missing row the test leaves its
        // value open.
        if (!GetParam().Lacks(row)) {
            EXPECT_TRUE(menus.flags.*kRows[row].flag) << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runtimes, OtherVersionTest, ::testing::ValuesIn(kOtherVersions),
                         [](const auto& info) { return std::string(info.param.name); });

// Both results are MenuFlags but mean different things: flags tells how each row is set, found
// whether it is there at all.
TEST(ReadRuntimeMenusTest, AWholeRuntimeHoldsEveryRow) {
    RuntimeFile project(kShippedRuntime);
    RuntimeMenus menus;
    EXPECT_EQ(ReadRuntimeMenus(project.Path(), menus), MenuOutcome::Done);
    EXPECT_EQ(menus.flags, kNoFlags);
    EXPECT_EQ(menus.found, kAllFlags);
}

// Which rows the patch found, whichever way each row stood before it and after.
TEST(PatchMenusTest, TellsWhichRowsWereThereInEitherState) {
    struct Case {
        Bytes runtime;
        MenuFlags found;
    };
    const Case cases[] = {{kShippedRuntime, kAllFlags},
                          {kPatchedRuntime, kAllFlags},
                          {Join({kCentredShipped, kSwapPatched, kSkipShipped, kLoadPatched}), kAllFlags},
                          {Join({kCentredShipped, kSwapPatched, kSkipShipped, kCode}),
                           {true, true, true, false}},
                          {{}, kNoFlags}};
    for (const Case& c : cases)
        for (const MenuFlags& flags : {kNoFlags, kAllFlags}) {
            Bytes runtime = c.runtime;
            EXPECT_EQ(PatchMenus(runtime, flags), c.found)
                << ::testing::PrintToString(c.runtime) << (flags == kAllFlags ? " set" : " cleared");
        }
}

// A row the runtime lacks stands in the way only of a flag that wants it changed.
TEST(HasTheRowsToChangeTest, OnlyASetFlagNeedsItsRow) {
    struct Case {
        MenuFlags found;
        MenuFlags flags;
        bool has;
    };
    const Case cases[] = {{kAllFlags, kAllFlags, true},
                          {kAllFlags, kNoFlags, true},
                          {kNoFlags, kNoFlags, true},
                          {kNoFlags, {.loadAsStart = true}, false},
                          {{true, false, true, true}, {.centeredMenu = true, .skipLogos = true}, true},
                          {{true, false, true, true}, {.swapLoadExit = true}, false},
                          {{false, true, true, true}, {.centeredMenu = true}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(HasTheRowsToChange(c.found, c.flags), c.has)
            << ::testing::PrintToString(c.found) << " " << ::testing::PrintToString(c.flags);
}

}  // namespace
}  // namespace qm
