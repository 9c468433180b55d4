#include "launcher/startup_plan.h"

#include <charconv>

namespace qm::launcher {
namespace {

int FlagAt(const std::string& text, std::size_t index) {
    return index < text.size() && text[index] == '1' ? 1 : 0;
}

// Leading decimal digits as a number; none, or too many for an int, give 0.
int PowerFrom(const std::string& text, std::size_t index) {
    if (index >= text.size()) return 0;
    int power = 0;
    const char* first = text.data() + index;
    if (std::from_chars(first, text.data() + text.size(), power).ec != std::errc{}) return 0;
    return power;
}

// A picture whose pixels do not fill its size is none: drawing it would read past them.
const Picture* DrawablePicture(const Picture* picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->width > kMaxPictureSide || picture->height > kMaxPictureSide)
        return nullptr;
    const std::size_t size = std::size_t(picture->width) * std::size_t(picture->height) * 4;
    return picture->rgba.size() == size ? picture : nullptr;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

LauncherEntries ReadLauncherEntries(const PropertyBag& bag) {
    // The installer writes at least the title: a bag with no entry at all is no block.
    return {bag.ReadText("Maus"), bag.ReadText("Title"),
            DrawablePicture(bag.ReadPicture("Image")), bag.ReadInteger("Picture"),
            !bag.entries().empty()};
}

translator::MouseSettings ParseMausText(const std::string& mausText) {
    translator::MouseSettings settings;
    settings.flags = {FlagAt(mausText, 0), FlagAt(mausText, 1), FlagAt(mausText, 2),
                      FlagAt(mausText, 3), FlagAt(mausText, 4), FlagAt(mausText, 5)};
    settings.power = PowerFrom(mausText, 6);
    return settings;
}

StartupPlan PlanStartup(const LauncherEntries& entries, bool gameExists) {
    StartupPlan plan;
    if (!entries.blockRead) {
        plan.endAtOnce = !gameExists;
        plan.startGameAtOnce = gameExists;
        return plan;
    }
    plan.showLogo = entries.picture.has_value();
    plan.framedLogo = plan.showLogo && *entries.picture == 1;
    if (!entries.maus.empty()) plan.translator = ParseMausText(entries.maus);
    plan.startGameAtOnce = !plan.showLogo;
    return plan;
}

std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine) {
    std::size_t at = 0;
    for (bool quoted = false; at < commandLine.size(); ++at) {
        if (commandLine[at] == L'"') quoted = !quoted;
        else if (!quoted && IsBlank(commandLine[at])) break;
    }
    while (at < commandLine.size() && IsBlank(commandLine[at])) ++at;
    return commandLine.substr(at);
}

}  // namespace qm::launcher
