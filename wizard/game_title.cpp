#include "wizard/game_title.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/os/system_text.h"

namespace qm::wizard {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr std::string_view kSection = "RPG_RT";
constexpr std::string_view kKey = "GameTitle";
constexpr std::string_view kBlanks = " \t\v\f\r\n";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

void AppendUtf8(char32_t code, std::string& utf8) {
    if (code < 0x80) {
        utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | code >> 6);
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        utf8 += static_cast<char>(0xE0 | code >> 12);
        utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | code >> 18);
        utf8 += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 bytes as UTF-8: a surrogate without its partner stands for a character the code
// page lacks, and an odd last byte is no character.
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    std::vector<char16_t> units;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    constexpr char32_t kReplacement = 0xFFFD;
    auto high = [](char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; };
    auto low = [](char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; };
    std::string utf8;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t unit = units[at];
        if (high(unit) && at + 1 < units.size() && low(units[at + 1])) {
            AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (units[++at] - 0xDC00), utf8);
        } else {
            AppendUtf8(high(unit) || low(unit) ? kReplacement : unit, utf8);
        }
    }
    return utf8;
}

// The text of the file as the profile functions read it: after a byte-order mark UTF-8 or
// UTF-16 (then given back in the system's code page), otherwise the bytes as they stand.
struct IniText {
    std::string text;
    bool unicode = false;
};

IniText DecodedIni(std::string_view ini) {
    if (ini.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        return {std::string(ini.substr(kUtf8Mark.size())), true};
    for (const bool bigEndian : {false, true}) {
        const std::string_view mark = bigEndian ? kUtf16BigMark : kUtf16LittleMark;
        if (ini.substr(0, mark.size()) == mark)
            return {Utf8FromUtf16(ini.substr(mark.size()), bigEndian), true};
    }
    return {std::string(ini), false};
}

// A value enclosed in a pair of the same quotes loses them, as the profile functions do.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The GameTitle key of the first [RPG_RT] section, read line by line: a line ends at CR
// or LF, blanks around names and values do not count.
std::optional<std::string> RuntimeCaption(std::string_view ini) {
    bool inSection = false;
    bool sectionSeen = false;
    for (std::size_t start = 0; start < ini.size();) {
        const std::size_t end = std::min(ini.find_first_of("\r\n", start), ini.size());
        const std::string_view line = Trimmed(ini.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (line.front() == '[' && line.find(']') != std::string_view::npos) {
            if (sectionSeen) return std::nullopt;  // only the first such section counts
            inSection = SameLetters(Trimmed(line.substr(1, line.find(']') - 1)), kSection);
            sectionSeen = inSection;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        if (SameLetters(Trimmed(line.substr(0, equals)), kKey)) {
            const std::string_view value = Unquoted(Trimmed(line.substr(equals + 1)));
            return std::string(value.substr(0, value.find('\0')));  // a C string ends there
        }
    }
    return std::nullopt;
}

}  // namespace

bool ExtractGameTitle(const std::string& iniContent, std::string& title) {
    const IniText ini = DecodedIni(iniContent);
    std::optional<std::string> caption = RuntimeCaption(ini.text);
    if (!caption) return false;
    title = ini.unicode ? SystemCodePageFromUtf8(*caption) : *caption;
    return true;
}

}  // namespace qm::wizard
