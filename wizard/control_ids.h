// Window ids of the controls, derived from their names, so that a test program can
// find each control by its identity.
#pragma once

#include "wizard/controls.h"

namespace qm::wizard {

constexpr int kFirstControlId = 1000;
constexpr int ControlId(Control control) { return kFirstControlId + static_cast<int>(control); }

// The chooser window's controls.
constexpr int kDrive1Id = 2001;
constexpr int kDir1Id = 2002;
constexpr int kCommand1Id = 2003;
constexpr int kCommand2Id = 2004;

inline constexpr const wchar_t* kWizardWindowClass = L"QuillmarkWizard";
inline constexpr const wchar_t* kChooserWindowClass = L"QuillmarkChooser";

}  // namespace qm::wizard
