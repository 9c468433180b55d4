// What the action labels of the later pages do: detection of the menu options, the logo
// choice, the test run and the install. Bound to the wizard window's clicks.
#pragma once

#include "logo/file_dialog_win32.h"
#include "logo/logo_preview_win32.h"
#include "platform/message_box_win32.h"
#include "translator/test_run_window_win32.h"
#include "wizard/main_window_win32.h"
#include "wizard/wizard_values.h"

namespace qm::wizard {

// Message boxes that first bring the window up to date, so that what stands behind a box
// is the state the box speaks of.
class CurrentWindowBoxes : public MessageBoxes {
public:
    explicit CurrentWindowBoxes(MainWindow& window) : window_(window) {
        boxes_.SetOwner(window.window());
    }
    MessageAnswer Show(const std::string& text, const std::string& title, MessageIcon icon,
                       MessageButtons buttons) override {
        window_.Refresh();
        return boxes_.Show(text, title, icon, buttons);
    }

private:
    MainWindow& window_;
    Win32MessageBoxes boxes_;
};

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
    CurrentWindowBoxes boxes_;
    Win32FileDialog dialog_;
    WizardInstall install_;
    translator::TestRunWindow testRun_;
    LogoPreview preview_;
};

}  // namespace qm::wizard
