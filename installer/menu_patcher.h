// The runtime's four title-menu behaviours, each switched by one byte found by a pattern.
#pragma once

#include <string>

#include "platform/files.h"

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
// Every row, one way or the other, over every occurrence; the length stays.
void PatchMenus(Bytes& runtime, const MenuFlags& flags);

// The flags of the runtime file at `path`.
bool ReadRuntimeMenus(const std::string& path, MenuFlags& flags, FileError* error = nullptr);
// Patches the runtime file at `path` and puts the result in its place.
bool PatchRuntimeMenus(const std::string& path, const MenuFlags& flags,
                       FileError* error = nullptr);

}  // namespace qm
