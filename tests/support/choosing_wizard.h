// A wizard as loaded at start-up, with the drives the folder chooser offers on step 1.
#pragma once

#include <string>

#include "tests/support/fake_folder_browser.h"
#include "wizard/chooser.h"
#include "wizard/wizard_model.h"

namespace qm::testing {

struct ChoosingWizard {
    ChoosingWizard() { wizard.Load(); }
    wizard::WizardModel wizard;
    FakeFolderBrowser browser;
};

// The user opens the chooser, goes to the folder and clicks OK.
inline void ChooseFolder(wizard::Chooser& chooser, const std::string& folder) {
    chooser.Load();
    chooser.OpenFolder(folder);
    chooser.ClickOk();
}

}  // namespace qm::testing
