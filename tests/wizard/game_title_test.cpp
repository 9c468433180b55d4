#include "wizard/game_title.h"

#include <gtest/gtest.h>

namespace qm::wizard {
namespace {

struct TitleCase {
    const char* name;
    // Bytes, not text in a fixed encoding: Shift-JIS titles pass through unchanged, while after a
    // UTF-8 mark the two bytes C3 A9 come back as the one byte E9. The content may also hold a
    // nul, where a plain literal would be cut off, so that row gives its length of 4.
    std::string content;
    bool read;
    // Compared when read is true. An empty string there means the key is present with no value,
    // which a caller can tell from a failed read by the return value.
    std::string title;
};

// Row names become test names, so they must be unique within a group; quotes_taken_off can appear
// in two groups because the group's own name stands in front.
class ExtractGameTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ExtractGameTitleTest, ReadsTheTitleTheGameShowsAsItsCaption) {
    // A value that no row expects, so that a failed read which cleared or overwrote the caller's
    // string would be caught.
    std::string title = "unchanged";
    EXPECT_EQ(ExtractGameTitle(GetParam().content, title), GetParam().read);
    if (GetParam().read) {
        EXPECT_EQ(title, GetParam().title);
    } else {
        EXPECT_EQ(title, "unchanged");
    }
}

// The bytes of a literal that holds zero bytes, all but its closing one.
template <std::size_t N>
std::string Raw(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

// The 20 are 8 for [RPG_RT], 2 for the line end and 10 for GameTitle=, so in this layout the value
// begins at the 21st character.
const std::string k20 = "[RPG_RT]\r\nGameTitle=";  // the editor's layout: 20 characters
// The same length without section or key. Taking the text from the 21st character would yield Demo
// in the rows that use it; they expect no title, since the position proves nothing.
const std::string kAny20 = "01234567890123456789";

// The editor's own layout reads as any other: the value of the key, as the runtime
// takes it, not whatever stands from the 21st character.
INSTANTIATE_TEST_SUITE_P(
    EditorLayout, ExtractGameTitleTest,
    ::testing::Values(
        TitleCase{"title_then_more_lines", k20 + "Demo\r\nMapEditMode=1\r\n", true, "Demo"},
        TitleCase{"no_crlf_takes_the_rest", k20 + "Whole rest", true, "Whole rest"},
        TitleCase{"nothing_after_the_key", k20, true, ""},
        TitleCase{"rest_begins_with_crlf", k20 + "\r\nDemo", true, ""},
        TitleCase{"lf_ends_the_line_too", k20 + "A\nB\r\nC", true, "A"},
        TitleCase{"blanks_taken_off", k20 + "Demo \r\n", true, "Demo"},
        TitleCase{"blanks_before_taken_off", k20 + "  Demo\r\n", true, "Demo"},
        TitleCase{"quotes_taken_off", k20 + "\"Demo\"\r\n", true, "Demo"},
        TitleCase{"blanks_inside_the_quotes_kept", k20 + "\" Demo \"\r\n", true, " Demo "},
        TitleCase{"shift_jis_bytes_kept", k20 + "\x83\x65\x83\x58\x83\x67\r\n", true,
                  "\x83\x65\x83\x58\x83\x67"},
        TitleCase{"ends_at_a_nul", k20 + std::string("a\0b\xff", 4), true, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// After a UTF-8 byte-order mark the profile functions read the file as UTF-8 and give the
// title in the system's code page (here Latin-1, as Windows' 1252 has it).
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMark, ExtractGameTitleTest,
    ::testing::Values(
        TitleCase{"mark_before_the_section", "\xEF\xBB\xBF" + k20 + "Demo\r\n", true, "Demo"},
        TitleCase{"utf8_title_in_the_code_page", "\xEF\xBB\xBF" + k20 + "D\xC3\xA9mo\r\n", true,
                  "D\xE9mo"},
        TitleCase{"mark_without_the_key", "\xEF\xBB\xBF[RPG_RT]\r\nMapEditMode=1\r\n", false,
                  ""},
        // UTF-16 bytes: "[RPG_RT]\nGameTitle=D\u00e9\u30c6\n" after their mark.
        TitleCase{"utf16_little_endian",
                  "\xFF\xFE" + Raw("[\0R\0P\0G\0_\0R\0T\0]\0\n\0G\0a\0m\0e\0T\0i\0t\0"
                                           "l\0e\0=\0D\0\xE9\0\xC6\x30\n\0"),
                  true, "D\xE9?"},
        TitleCase{"utf16_big_endian",
                  "\xFE\xFF" + Raw("\0[\0R\0P\0G\0_\0R\0T\0]\0\n\0G\0a\0m\0e\0T\0i\0t"
                                           "\0l\0e\0=\0D\0\xE9\x30\xC6\0\n"),
                  true, "D\xE9?"},
        // A surrogate without its partner is a character the code page lacks; the odd
        // last byte is no character.
        TitleCase{"utf16_lone_surrogate_and_an_odd_byte",
                  "\xFF\xFE" + Raw("[\0R\0P\0G\0_\0R\0T\0]\0\n\0G\0a\0m\0e\0T\0i\0t\0"
                                   "l\0e\0=\0x\0\x00\xD8y\0Z"),
                  true, "x?y"},
        TitleCase{"utf16_mark_alone", "\xFF\xFE", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Any other layout: the GameTitle key of [RPG_RT], as the runtime takes its caption.
INSTANTIATE_TEST_SUITE_P(
    ByKey, ExtractGameTitleTest,
    ::testing::Values(
        TitleCase{"lf_line_ends", "[RPG_RT]\nGameTitle=Demo\nMapEditMode=1\n", true, "Demo"},
        TitleCase{"cr_line_ends", "[RPG_RT]\rGameTitle=Demo\rMapEditMode=1\r", true, "Demo"},
        TitleCase{"another_key_first", "[RPG_RT]\r\nMapEditMode=1\r\nGameTitle=Demo\r\n", true,
                  "Demo"},
        TitleCase{"another_section_first",
                  "[Editor]\r\nGameTitle=Not this\r\n[RPG_RT]\r\nGameTitle=Demo\r\n", true,
                  "Demo"},
        TitleCase{"key_and_section_in_any_letter_case", "[rpg_rt]\r\nGAMETITLE=Demo\r\n", true,
                  "Demo"},
        TitleCase{"blanks_around_the_section_name", "[ RPG_RT\t]\r\nGameTitle=Demo\r\n", true,
                  "Demo"},
        TitleCase{"blanks_around_name_and_value", "[RPG_RT]\r\n  GameTitle \t=  Demo Quest \r\n",
                  true, "Demo Quest"},
        TitleCase{"quotes_taken_off", "[RPG_RT]\nGameTitle=\"Demo\"\n", true, "Demo"},
        TitleCase{"single_quotes_taken_off", "[RPG_RT]\nGameTitle='Demo'\n", true, "Demo"},
        TitleCase{"unpaired_quote_kept", "[RPG_RT]\nGameTitle=\"Demo\n", true, "\"Demo"},
        TitleCase{"first_key_wins", "[RPG_RT]\nGameTitle=First\nGameTitle=Second\n", true,
                  "First"},
        TitleCase{"equals_sign_inside_the_value", "[RPG_RT]\nGameTitle=A=B\n", true, "A=B"},
        TitleCase{"empty_value", "[RPG_RT]\nGameTitle=\nMapEditMode=1\n", true, ""},
        TitleCase{"shift_jis_bytes_kept", "[RPG_RT]\n GameTitle=\x83\x65\x83\x58\x83\x67\n",
                  true, "\x83\x65\x83\x58\x83\x67"},
        TitleCase{"short_file", "[RPG_RT]\nGameTitle=D", true, "D"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without that key there is no title: nothing else in the file is one.
INSTANTIATE_TEST_SUITE_P(
    WithoutTheKey, ExtractGameTitleTest,
    ::testing::Values(
        TitleCase{"empty", "", false, ""},
        TitleCase{"any_20_characters_then_a_title", kAny20 + "Demo\r\nMore=1\r\n", false, ""},
        TitleCase{"no_rpg_rt_section", kAny20 + "Demo\r\n[Editor]\r\nGameTitle=Other\r\n", false,
                  ""},
        TitleCase{"no_gametitle_key", "[RPG_RT]\r\nMapEditMode=1\r\nFullPackageFlag=1\r\n",
                  false, ""},
        TitleCase{"key_outside_any_section", "GameTitle=Loose\r\n[RPG_RT]\r\nX=1\r\n", false, ""},
        TitleCase{"key_in_a_later_section", "[RPG_RT]\nMapEditMode=1\n[Editor]\nGameTitle=No\n",
                  false, ""},
        TitleCase{"key_only_in_a_second_rpg_rt_section",
                  "[RPG_RT]\nA=1\n[Editor]\n[RPG_RT]\nGameTitle=No\n", false, ""},
        TitleCase{"key_without_equals_sign", "[RPG_RT]\nGameTitle\n", false, ""},
        TitleCase{"short_file_without_key", "[RPG_RT]\nA=1\n", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::wizard
