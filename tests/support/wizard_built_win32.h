// The wizard shows step 1 before it builds the later pages: a test that looks at those
// pages first waits until every control is there. The window gives each control its
// state as it makes it, so a control that exists shows the state it starts with.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/support/window_driver_win32.h"
#include "wizard/control_ids.h"

namespace qm::testing {

inline BOOL CALLBACK NoteControl(HWND child, LPARAM seen) {
    const int index = GetDlgCtrlID(child) - wizard::kFirstControlId;
    if (index >= 0 && index < static_cast<int>(wizard::kControlCount))
        (*reinterpret_cast<std::vector<bool>*>(seen))[static_cast<std::size_t>(index)] = true;
    return TRUE;
}

inline bool EveryWizardControlBuilt(HWND wizard) {
    std::vector<bool> seen(wizard::kControlCount, false);
    EnumChildWindows(wizard, &NoteControl, reinterpret_cast<LPARAM>(&seen));
    return std::find(seen.begin(), seen.end(), false) == seen.end();
}

inline bool WaitForWholeWizard(HWND wizard) {
    return WaitUntil([&] { return EveryWizardControlBuilt(wizard); }, kWindowWait);
}

}  // namespace qm::testing
