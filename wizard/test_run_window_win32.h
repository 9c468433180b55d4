// The test window "mt": starts the project's runtime with the mouse translator running in
// the wizard, with the settings being edited, until the game ends. It is owned by the
// wizard window, so closing the wizard closes it and ends the wait for the game.
#pragma once

#include <memory>

#include "platform/os/message_box.h"
#include "platform/window_toolkit/ui_win32.h"
#include "platform/window_toolkit/window_win32.h"
#include "translator/translator_host_win32.h"
#include "wizard/wizard_model.h"

namespace qm::wizard {

class TestRunWindow : public ui::Window {
public:
    TestRunWindow(const WizardModel& wizard, MessageBoxes& boxes, HWND owner);

    // The click on "Test Game": loads and shows the window, or only shows it again while
    // a run is under way.
    void Show();

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;
    bool Load();
    void Main();

    const WizardModel& wizard_;
    MessageBoxes& boxes_;
    HWND owner_;
    ui::Scale scale_;
    translator::TranslatorHost host_;
    int power_ = 6;  // copied once when the window loads
    HWND label_ = nullptr;
    bool closedByUser_ = false;
};

}  // namespace qm::wizard
