#include "wizard/game_title.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/os/system_text.h"

namespace qm::wizard {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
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
            inSection = SameLetters(line.substr(1, line.find(']') - 1), kSection);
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
    std::string_view ini = iniContent;
    const bool utf8 = ini.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    if (utf8) ini.remove_prefix(kUtf8Mark.size());
    std::optional<std::string> caption = RuntimeCaption(ini);
    if (!caption) return false;
    title = utf8 ? SystemCodePageFromUtf8(*caption) : *caption;
    return true;
}

}  // namespace qm::wizard
