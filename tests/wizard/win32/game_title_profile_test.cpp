// The title the wizard reads, in every layout, must be the caption the runtime gives its
// window, which it reads with the profile functions: the wizard shows it on step 2 and the
// Launcher carries it.
#include <gtest/gtest.h>

#include <optional>

#include "platform/os/windows.h"
#include "tests/support/temp_folder.h"
#include "wizard/game_title.h"

namespace qm::wizard {
namespace {

// One ini file as raw bytes. It carries no expected title: the profile function is asked for that
// when the test runs.
struct ProfileCase {
    const char* name;
    std::string ini;
};

// What GetPrivateProfileStringA gives for GameTitle in [RPG_RT], or nothing without it.
std::optional<std::string> RuntimeCaption(const testing::TempFolder& folder,
                                          const std::string& ini) {
    // The profile function reads only from a file, so the bytes go to disk first. It gets the full
    // path below, since a bare name would be looked up in the Windows folder.
    folder.Write("RPG_RT.ini", ini);
    // Handed over as the default, so that a missing key can be told from an empty value. The
    // function strips trailing blanks from a default, so a 0x7f closes the text; otherwise the
    // comparison below could fail. The blank after the first 0x7f also ends the hex escape, which
    // would else take in the 'a' of "absent".
    constexpr char kAbsent[] = "\x7f absent \x7f";
    // Room for 511 characters and the closing NUL. A longer value would come back cut, so the
    // titles in the cases must stay shorter.
    char caption[512] = {};
    GetPrivateProfileStringA("RPG_RT", "GameTitle", kAbsent, caption, sizeof caption,
                             folder.File("RPG_RT.ini").c_str());
    // An empty value is not the default and comes back as an empty caption, which still counts as
    // found.
    if (std::string(caption) == kAbsent) return std::nullopt;
    return std::string(caption);
}

class GameTitleProfileTest : public ::testing::TestWithParam<ProfileCase> {};

// Where the runtime finds a caption the wizard reads the same bytes; where it finds no key,
// the wizard finds no title either.
TEST_P(GameTitleProfileTest, TheWizardReadsWhatTheRuntimeFinds) {
    const testing::TempFolder folder;
    // Both readers get the same bytes, the profile function through the file and ExtractGameTitle
    // from memory.
    const std::optional<std::string> caption = RuntimeCaption(folder, GetParam().ini);
    std::string title;
    const bool read = ExtractGameTitle(GetParam().ini, title);
    // Stops here when only one of the two found a title, and prints the one that was found.
    ASSERT_EQ(read, caption.has_value()) << (caption ? *caption : title);
    if (caption) {
        EXPECT_EQ(title, *caption);
    }
}

// Ends right behind the equals sign, so whatever a case appends is the value. Used alone it gives
// a file that ends there.
const std::string kEditor = "[RPG_RT]\r\nGameTitle=";

// The text as UTF-16 bytes after their byte-order mark, little- or big-endian.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    // The mark is U+FEFF in the chosen byte order: FE FF for big-endian, FF FE for little-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Goes by 16-bit units, not characters. A surrogate pair is written as its two units, and a
    // lone surrogate passes through unchanged, which the cases rely on.
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        // U+30C6 has the low byte C6 and the high byte 30, so it becomes 30 C6 big-endian and C6
        // 30 little-endian. The braces build a string of exactly two bytes, so the zero high byte
        // of a plain letter is kept.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The ANSI profile function returns titles in the machine's code page, one more reason why no
// expected bytes stand here. Two literals need care. The NUL case gives its length of 23 units, 20
// up to the 'A' and then the NUL, 'B' and line feed; without it the text would end at the 'A'. The
// lone surrogate is split into two literals because the 'B' after it would be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GameTitleProfileTest,
    ::testing::Values(
        ProfileCase{"editor_layout", kEditor + "Demo\r\nMapEditMode=1\r\n"},
        ProfileCase{"editor_layout_blank_after", kEditor + "Demo \r\n"},
        ProfileCase{"editor_layout_blanks_before", kEditor + "  Demo\r\n"},
        ProfileCase{"editor_layout_quotes", kEditor + "\"Demo\"\r\n"},
        ProfileCase{"editor_layout_blanks_in_quotes", kEditor + "\" Demo \"\r\n"},
        ProfileCase{"editor_layout_lf_inside", kEditor + "A\nB\r\nC"},
        ProfileCase{"editor_layout_nothing_after", kEditor},
        ProfileCase{"editor_layout_no_line_end", kEditor + "Whole rest"},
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
        ProfileCase{"high_bytes", "[RPG_RT]\n GameTitle=\xc4\xe9mo \xe0\n"},
        ProfileCase{"utf8_mark", "\xEF\xBB\xBF" + kEditor + "Demo\r\n"},
        ProfileCase{"utf8_mark_and_title", "\xEF\xBB\xBF" + kEditor + "D\xC3\xA9mo\r\n"},
        ProfileCase{"utf8_mark_without_key", "\xEF\xBB\xBF[RPG_RT]\r\nMapEditMode=1\r\n"},
        ProfileCase{"no_rpg_rt_section", "01234567890123456789Demo\r\n[Editor]\r\nGameTitle=X\r\n"},
        ProfileCase{"no_gametitle_key", "[RPG_RT]\r\nMapEditMode=1\r\nFullPackageFlag=1\r\n"},
        ProfileCase{"key_without_equals_sign", "[RPG_RT]\nGameTitle\nMapEditMode=1\n"},
        ProfileCase{"key_outside_any_section", "GameTitle=Loose\r\n[RPG_RT]\r\nX=1\r\n"},
        ProfileCase{"key_in_a_later_section", "[RPG_RT]\nMapEditMode=1\n[Editor]\nGameTitle=No\n"},
        ProfileCase{"key_only_in_a_second_rpg_rt_section",
                    "[RPG_RT]\nA=1\n[Editor]\n[RPG_RT]\nGameTitle=No\n"},
        ProfileCase{"blanks_around_the_section_name", "[ RPG_RT ]\r\nGameTitle=Demo\r\n"},
        ProfileCase{"tabs_around_the_section_name", "[\tRPG_RT\t]\r\nGameTitle=Demo\r\n"},
        ProfileCase{"blank_inside_the_section_name", "[RPG _RT]\r\nGameTitle=Demo\r\n"},
        ProfileCase{"text_after_the_section_bracket", "[RPG_RT] x\r\nGameTitle=Demo\r\n"},
        ProfileCase{"section_without_closing_bracket", "[RPG_RT\r\nGameTitle=Demo\r\n"},
        ProfileCase{"utf16_little_endian", Utf16(u"[RPG_RT]\r\nGameTitle=Demo\r\n", false)},
        ProfileCase{"utf16_big_endian", Utf16(u"[RPG_RT]\r\nGameTitle=Demo\r\n", true)},
        ProfileCase{"utf16_title_in_the_code_page",
                    Utf16(u"[ RPG_RT ]\r\nGameTitle= D\u00e9mo \u30c6 \r\n", false)},
        ProfileCase{"utf16_surrogate_pair", Utf16(u"[RPG_RT]\nGameTitle=A\U0001F600B\n", true)},
        ProfileCase{"utf16_lone_surrogate", Utf16(u"[RPG_RT]\nGameTitle=A\xD800" u"B\n", false)},
        ProfileCase{"utf16_nul_inside", Utf16(std::u16string(u"[RPG_RT]\nGameTitle=A\0B\n", 23), false)},
        ProfileCase{"utf16_without_key", Utf16(u"[RPG_RT]\r\nMapEditMode=1\r\n", true)},
        ProfileCase{"utf16_odd_length", Utf16(u"[RPG_RT]\r\nGameTitle=Demo\r\n", false) + "x"},
        ProfileCase{"utf16_mark_alone", "\xFF\xFE"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::wizard
