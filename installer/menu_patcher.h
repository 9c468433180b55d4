// The runtime's four title-menu behaviours, each switched by one byte found by a pattern.
#pragma once

#include "platform/files.h"
#include "wizard/wizard_model.h"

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

// The flags that step 4's option buttons select.
MenuFlags SelectedMenuFlags(const wizard::WizardModel& wizard);

// Reads TargetRuntimePath and selects one option per group, as a click would.
bool DetectMenuOptions(wizard::WizardModel& wizard, FileError* error = nullptr);
// Reads TargetRuntimePath, patches it as step 4 says and puts the result in its place.
bool PatchRuntimeMenus(const wizard::WizardModel& wizard, FileError* error = nullptr);

}  // namespace qm
