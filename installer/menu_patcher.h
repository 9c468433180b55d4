// The runtime's four title-menu behaviours, each switched by one byte found by a pattern.
#pragma once

#include <string>

#include "platform/os/files.h"

namespace qm {

struct MenuFlags {
    bool centeredMenu = false;
    bool swapLoadExit = false;
    bool skipLogos = false;
    bool loadAsStart = false;
    bool operator==(const MenuFlags&) const = default;
};

// A flag counts as cleared exactly when its unpatched pattern occurs in the bytes.
MenuFlags DetectMenuFlags(const Bytes& runtime);
// Every row, one way or the other, over every occurrence; the length stays. Gives the rows
// that found one of their two patterns: a runtime of another version may lack some.
MenuFlags PatchMenus(Bytes& runtime, const MenuFlags& flags);

// Whether the runtime has every row that the flags need changed. A row it lacks hinders
// nothing while its flag asks for the runtime as shipped: there is nothing to change.
bool HasTheRowsToChange(const MenuFlags& found, const MenuFlags& flags);

inline constexpr const char* kMenuSpotsMissingMessage =
    "Die Menü-Stellen wurden in dieser Runtime nicht gefunden. Die Menü-Optionen lassen sich "
    "nicht anwenden.";

// The install's refusal: the way on is to leave the menus alone.
inline constexpr const char* kChosenMenuSpotsMissingMessage =
    "Die Menü-Stellen wurden in dieser Runtime nicht gefunden. Die gewählten Menü-Optionen "
    "lassen sich nicht anwenden. Mit \"Nessuna opzione Menù\" wird der Rest ohne die "
    "Menü-Änderungen installiert.";

enum class MenuOutcome {
    Done,
    SpotsMissing,  // some row finds neither of its patterns (kMenuSpotsMissingMessage)
    Failed,        // reading the runtime failed, as the FileError says
};

// What a runtime file tells of its menus: the flags, and which rows it holds at all.
struct RuntimeMenus {
    MenuFlags flags;
    MenuFlags found;  // a row whose patterns are both missing tells nothing of its flag
};

// Reads the runtime file at `path`.
MenuOutcome ReadRuntimeMenus(const std::string& path, RuntimeMenus& menus,
                             FileError* error = nullptr);

}  // namespace qm
