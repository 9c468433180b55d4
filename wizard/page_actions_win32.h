// What the action labels of the later pages do: detection of the menu options, the logo
// choice, the test run and the install. Bound to the wizard window's clicks.
#pragma once

#include "logo/file_dialog_win32.h"
#include "wizard/logo_preview_win32.h"
#include "wizard/test_run_window_win32.h"
#include "wizard/main_window_win32.h"
#include "wizard/wizard_values.h"

namespace qm::wizard {

class PageActions {
public:
    PageActions(WizardModel& model, MainWindow& window);

private:
    void DetectMenus();
    void ChooseLogo();
    void PaintLogo(HDC dc, const RECT& area) const;
    void ShowChanges();

    WizardModel& model_;
    MainWindow& window_;
    MessageBoxes& boxes_;
    Win32FileDialog dialog_;
    WizardInstall install_;
    TestRunWindow testRun_;
    LogoPreview preview_;
};

}  // namespace qm::wizard
