// The test window "mt": starts the project's runtime with the mouse translator running in
// the wizard, with the settings being edited, until the game ends.
#pragma once

#include <memory>

#include "platform/os/message_box.h"
#include "platform/window_toolkit/ui_win32.h"
#include "platform/window_toolkit/window_win32.h"
#include "translator/translator_host_win32.h"
#include "wizard/wizard_model.h"

namespace qm::translator {

class TestRunWindow : public ui::Window {
public:
    TestRunWindow(const wizard::WizardModel& wizard, MessageBoxes& boxes);

    // The click on "Test Game": loads and shows the window, or only shows it again while
    // a run is under way.
    void Show();

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;
    bool Load();
    void Main();

    const wizard::WizardModel& wizard_;
    MessageBoxes& boxes_;
    ui::Scale scale_;
    TranslatorHost host_;
    int power_ = 6;  // copied once when the window loads
    HWND label_ = nullptr;
    bool closedByUser_ = false;
};

}  // namespace qm::translator
