#include "installer/menu_patcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::TempFolder;
using wizard::Control;
using wizard::WizardModel;

// The four rows: each behaviour as the runtime ships it and as patched.
const Bytes kCentredShipped{0x74, 0x24, 0x53, 0x6A, 0x40};
const Bytes kCentredPatched{0x75, 0x24, 0x53, 0x6A, 0x40};
const Bytes kSwapShipped{0x48, 0x75, 0x5B, 0x80, 0x7B};
const Bytes kSwapPatched{0x48, 0x74, 0x5B, 0x80, 0x7B};
const Bytes kSkipShipped{0x74, 0x75, 0xA1, 0xF0, 0xA9};
const Bytes kSkipPatched{0x75, 0x75, 0xA1, 0xF0, 0xA9};
const Bytes kLoadShipped{0x75, 0x0D, 0xBA};
const Bytes kLoadPatched{0x74, 0x0D, 0xBA};

struct Row {
    const Bytes* shipped;
    const Bytes* patched;
    bool MenuFlags::*flag;
};
const Row kRows[] = {{&kCentredShipped, &kCentredPatched, &MenuFlags::centeredMenu},
                     {&kSwapShipped, &kSwapPatched, &MenuFlags::swapLoadExit},
                     {&kSkipShipped, &kSkipPatched, &MenuFlags::skipLogos},
                     {&kLoadShipped, &kLoadPatched, &MenuFlags::loadAsStart}};

const Bytes kCode{0x55, 0x8B, 0xEC, 0x74, 0x02, 0x75, 0x24};  // jump bytes, no pattern

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

constexpr MenuFlags kNoFlags{};
constexpr MenuFlags kAllFlags{true, true, true, true};

const Bytes kShippedRuntime =
    Join({kCode, kCentredShipped, kCode, kSwapShipped, kSkipShipped, kCode, kLoadShipped, kCode});
const Bytes kPatchedRuntime =
    Join({kCode, kCentredPatched, kCode, kSwapPatched, kSkipPatched, kCode, kLoadPatched, kCode});

struct DetectCase {
    const char* name;
    Bytes runtime;
    MenuFlags flags;
};

class DetectMenuFlagsTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectMenuFlagsTest, AFlagIsClearedExactlyWhenItsShippedBytesStand) {
    EXPECT_EQ(DetectMenuFlags(GetParam().runtime), GetParam().flags);
}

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
        const Bytes& from = set ? *row.shipped : *row.patched;
        const Bytes& to = set ? *row.patched : *row.shipped;
        for (auto at = runtime.begin();
             (at = std::search(at, runtime.end(), from.begin(), from.end())) != runtime.end();)
            at = std::copy(to.begin(), to.end(), at);
    }
}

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
            for (std::size_t offset = 0; offset + pattern->size() <= 200; ++offset) {
                Bytes runtime(200);
                for (std::size_t i = 0; i < runtime.size(); ++i) runtime[i] = filler[i % filler.size()];
                std::copy(pattern->begin(), pattern->end(), runtime.begin() + static_cast<std::ptrdiff_t>(offset));
                for (int bits = 0; bits < 16; ++bits) {
                    Bytes expected = runtime;
                    PatchRowByRow(expected, FlagsNumbered(bits));
                    Bytes patched = runtime;
                    PatchMenus(patched, FlagsNumbered(bits));
                    ASSERT_EQ(patched, expected) << "offset " << offset << ", flags " << bits;
                }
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
    std::mt19937 random(2000);
    const Bytes pieces[] = {kCentredShipped, kCentredPatched, kSwapShipped, kSwapPatched,
                            kSkipShipped,    kSkipPatched,    kLoadShipped, kLoadPatched,
                            {0x74},          {0x75},          {0x48},       {0x0D, 0xBA}};
    for (int round = 0; round < 400; ++round) {
        Bytes runtime;
        const std::size_t length = random() % 300;
        while (runtime.size() < length) {
            const Bytes& piece = pieces[random() % std::size(pieces)];
            runtime.insert(runtime.end(), piece.begin(), piece.end());
            if (random() % 3 == 0) runtime.push_back(static_cast<std::uint8_t>(random()));
        }
        const MenuFlags flags = FlagsNumbered(round % 16);
        Bytes expected = runtime;
        PatchRowByRow(expected, flags);
        Bytes patched = runtime;
        PatchMenus(patched, flags);
        ASSERT_EQ(patched, expected) << "round " << round;
    }
}

// A wizard with a fresh project whose runtime holds the given bytes.
struct WizardWithRuntime {
    explicit WizardWithRuntime(const Bytes& runtime) {
        project.WriteBytes("RPG_RT.exe", runtime);
        model.Load();
        model.AcceptFolder(project.path(), wizard::kFreshProject);
    }
    Bytes Runtime() const {
        Bytes content;
        EXPECT_TRUE(ReadWholeFile(project.File("RPG_RT.exe"), content));
        return content;
    }
    TempFolder project;
    WizardModel model;
};

constexpr Control kSettingOptions[] = {Control::Option1, Control::Option3, Control::Option8, Control::Option12};
constexpr Control kClearingOptions[] = {Control::Option2, Control::Option4, Control::Option5, Control::Option13};
// The upper preview picture of each group, shown while its clearing option is selected.
constexpr Control kUpperPictures[] = {Control::Image12, Control::Image99, Control::Image9, Control::Image6};

void Select(WizardModel& model, const Control (&options)[4]) {
    for (Control option : options) model.SelectOption(option);
}

struct OptionsCase {
    const char* name;
    Bytes runtime;
    bool selectsSetting;
};

class DetectMenuOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(DetectMenuOptionsTest, SelectsOneOptionPerGroupAndItsPreview) {
    const OptionsCase& c = GetParam();
    WizardWithRuntime project(c.runtime);
    // Start from the opposite selection, so that each group has to change.
    Select(project.model, c.selectsSetting ? kClearingOptions : kSettingOptions);
    ASSERT_TRUE(DetectMenuOptions(project.model));
    for (int group = 0; group < 4; ++group) {
        EXPECT_EQ(project.model[kSettingOptions[group]].value, c.selectsSetting ? 1 : 0) << group;
        EXPECT_EQ(project.model[kClearingOptions[group]].value, c.selectsSetting ? 0 : 1) << group;
        EXPECT_EQ(project.model[kUpperPictures[group]].visible, !c.selectsSetting) << group;
    }
    EXPECT_EQ(project.Runtime(), c.runtime);
}

INSTANTIATE_TEST_SUITE_P(Cases, DetectMenuOptionsTest,
                         ::testing::Values(OptionsCase{"Shipped", kShippedRuntime, false},
                                           OptionsCase{"AllPatched", kPatchedRuntime, true},
                                           OptionsCase{"Empty", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DetectMenuOptionsTest, SelectsEvenWhileNoMenuOptionsIsTicked) {
    WizardWithRuntime project(kPatchedRuntime);
    project.model.SetCheck(Control::Check11, 1);
    ASSERT_TRUE(DetectMenuOptions(project.model));
    for (Control option : kSettingOptions) {
        EXPECT_EQ(project.model[option].value, 1);
        EXPECT_FALSE(project.model[option].enabled);
    }
    EXPECT_TRUE(project.model.IsTicked(Control::Check11));
}

TEST(DetectMenuOptionsTest, AMissingRuntimeIsReportedAndSelectsNothing) {
    WizardWithRuntime project(kPatchedRuntime);
    project.model.AcceptFolder(project.project.File("elsewhere"), wizard::kFreshProject);
    FileError error;
    EXPECT_FALSE(DetectMenuOptions(project.model, &error));
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(error.description.empty());
    for (Control option : kClearingOptions) EXPECT_EQ(project.model[option].value, 1);
}

TEST(PatchRuntimeMenusTest, WritesTheChosenBehavioursAndTakesThemBackAgain) {
    WizardWithRuntime project(kShippedRuntime);
    Select(project.model, kSettingOptions);
    FileError error;
    ASSERT_TRUE(PatchRuntimeMenus(project.model, &error)) << error.description;
    // No line break or anything else is added: the length stays.
    EXPECT_EQ(project.Runtime(), kPatchedRuntime);

    Select(project.model, kClearingOptions);
    ASSERT_TRUE(PatchRuntimeMenus(project.model, &error)) << error.description;
    EXPECT_EQ(project.Runtime(), kShippedRuntime);
    EXPECT_EQ(project.project.Names(), std::vector<std::string>{"RPG_RT.exe"});
}

TEST(PatchRuntimeMenusTest, AnEmptyRuntimeStaysEmpty) {
    WizardWithRuntime project({});
    Select(project.model, kSettingOptions);
    ASSERT_TRUE(PatchRuntimeMenus(project.model));
    EXPECT_TRUE(project.Runtime().empty());
}

TEST(PatchRuntimeMenusTest, AMissingRuntimeIsReportedAndNothingIsWritten) {
    TempFolder project;
    WizardModel model;
    model.AcceptFolder(project.path(), wizard::kFreshProject);
    FileError error;
    EXPECT_FALSE(PatchRuntimeMenus(model, &error));
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(error.description.empty());
    EXPECT_TRUE(project.Names().empty());
}

TEST(SelectedMenuFlagsTest, ReadsTheSettingOptionOfEachGroup) {
    WizardModel model;
    EXPECT_EQ(SelectedMenuFlags(model), kNoFlags);
    model.SelectOption(Control::Option3);
    model.SelectOption(Control::Option12);
    EXPECT_EQ(SelectedMenuFlags(model), (MenuFlags{false, true, false, true}));
}

}  // namespace
}  // namespace qm
