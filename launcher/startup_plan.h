// What the Launcher does at start-up, decided from the four entries of its settings block
// alone, so that every combination can be checked without a window system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "installer/property_bag.h"
#include "logo/picture.h"
#include "translator/mouse_translator.h"

namespace qm::launcher {

// The block's entries; each may be missing, and a missing one stays empty.
struct LauncherEntries {
    std::string maus;                    // MausText; empty: no mouse layer
    std::string title;                   // GameTitle, raw bytes; the game is known by its process
    const Picture* image = nullptr;      // the logo's pixels
    std::optional<std::int16_t> picture; // present: a logo; 1: with a frame
    bool blockRead = true;               // false: the file holds no block that reads
};

LauncherEntries ReadLauncherEntries(const PropertyBag& bag);

// Six flags, one character each ("1" is on), then the power in decimal from the seventh
// character on; positions beyond the end read as empty, that is 0.
translator::MouseSettings ParseMausText(const std::string& mausText);

struct StartupPlan {
    bool endAtOnce = false;
    bool showLogo = false;
    bool framedLogo = false;
    std::optional<translator::MouseSettings> translator;  // runs while set
    // Without a logo the game starts at once; with one, when the logo time is up.
    bool startGameAtOnce = false;
    bool operator==(const StartupPlan&) const = default;
};

// `gameExists`: RPG.res stands beside the Launcher. Without a block that reads there is
// nothing to show and no mouse layer to run, but the player still wants the game. The
// title decides nothing: the layer knows the game as the process it started.
StartupPlan PlanStartup(const LauncherEntries& entries, bool gameExists);

// The part of the Launcher's command line after its program name, as the game gets it
// passed on: the editor's test play starts RPG_RT.exe with "TestPlay ShowTitle Window".
// The name ends, as the C runtime reads it, at the first blank or tab outside quotes, each
// quote toggling; the blanks after it separate. The rest stands as it was given.
std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine);

// How long the logo stands before the game starts.
inline constexpr unsigned kLogoMilliseconds = 1020;

}  // namespace qm::launcher
