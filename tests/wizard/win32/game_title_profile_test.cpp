// The title the wizard reads from an ini that is not in the editor's layout must be the
// caption the runtime gives its window, which it reads with the profile functions:
// otherwise the mouse layer never finds the game's window.
#include <gtest/gtest.h>

#include <optional>

#include "platform/os/windows.h"
#include "tests/support/temp_folder.h"
#include "wizard/game_title.h"

namespace qm::wizard {
namespace {

struct ProfileCase {
    const char* name;
    std::string ini;
};

// What GetPrivateProfileStringA gives for GameTitle in [RPG_RT], or nothing without it.
std::optional<std::string> RuntimeCaption(const testing::TempFolder& folder,
                                          const std::string& ini) {
    folder.Write("RPG_RT.ini", ini);
    constexpr char kAbsent[] = "\x7f absent \x7f";
    char caption[512] = {};
    GetPrivateProfileStringA("RPG_RT", "GameTitle", kAbsent, caption, sizeof caption,
                             folder.File("RPG_RT.ini").c_str());
    if (std::string(caption) == kAbsent) return std::nullopt;
    return std::string(caption);
}

class GameTitleProfileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(GameTitleProfileTest, AKeyTheRuntimeFindsGivesItsCaption) {
    const testing::TempFolder folder;
    const std::optional<std::string> caption = RuntimeCaption(folder, GetParam().ini);
    ASSERT_TRUE(caption) << "the runtime finds no title here";
    std::string title;
    ASSERT_TRUE(ExtractGameTitle(GetParam().ini, title));
    EXPECT_EQ(title, *caption);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GameTitleProfileTest,
    ::testing::Values(
        ProfileCase{"lf_line_ends", "[RPG_RT]\nGameTitle=Demo\nMapEditMode=1\n"},
        ProfileCase{"cr_line_ends", "[RPG_RT]\rGameTitle=Demo\rMapEditMode=1\r"},
        ProfileCase{"another_key_first", "[RPG_RT]\r\nMapEditMode=1\r\nGameTitle=Demo\r\n"},
        ProfileCase{"another_section_first",
                    "[Editor]\r\nGameTitle=Not this\r\n[RPG_RT]\r\nGameTitle=Demo\r\n"},
        ProfileCase{"any_letter_case", "[rpg_rt]\r\nGAMETITLE=Demo\r\n"},
        ProfileCase{"blanks", "[RPG_RT]\r\n  GameTitle \t=  Demo Quest \r\n"},
        ProfileCase{"double_quotes", "[RPG_RT]\nGameTitle=\"Demo\"\n"},
        ProfileCase{"single_quotes", "[RPG_RT]\nGameTitle='Demo'\n"},
        ProfileCase{"unpaired_quote", "[RPG_RT]\nGameTitle=\"Demo\n"},
        ProfileCase{"first_key_wins", "[RPG_RT]\nGameTitle=First\nGameTitle=Second\n"},
        ProfileCase{"equals_sign_inside", "[RPG_RT]\nGameTitle=A=B\n"},
        ProfileCase{"empty_value", "[RPG_RT]\nGameTitle=\nMapEditMode=1\n"},
        ProfileCase{"high_bytes", "[RPG_RT]\n GameTitle=\xc4\xe9mo \xe0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the runtime finds no key, the wizard falls back to the editor's layout; the key
// must be absent for the runtime as well.
class NoTitleKeyTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(NoTitleKeyTest, TheRuntimeFindsNoKeyEither) {
    const testing::TempFolder folder;
    EXPECT_FALSE(RuntimeCaption(folder, GetParam().ini));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NoTitleKeyTest,
    ::testing::Values(
        ProfileCase{"no_rpg_rt_section", "01234567890123456789Demo\r\n[Editor]\r\nGameTitle=X\r\n"},
        ProfileCase{"no_gametitle_key", "[RPG_RT]\r\nMapEditMode=1\r\nFullPackageFlag=1\r\n"},
        ProfileCase{"key_without_equals_sign", "[RPG_RT]\nGameTitle\nMapEditMode=1\n"},
        ProfileCase{"key_outside_any_section", "GameTitle=Loose\r\n[RPG_RT]\r\nX=1\r\n"},
        ProfileCase{"key_in_a_later_section", "[RPG_RT]\nMapEditMode=1\n[Editor]\nGameTitle=No\n"},
        ProfileCase{"key_only_in_a_second_rpg_rt_section",
                    "[RPG_RT]\nA=1\n[Editor]\n[RPG_RT]\nGameTitle=No\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::wizard
