// The wizard window "Um": a view of the WizardModel. Every control event goes to the
// model; then the window redraws its controls from the model's state.
#pragma once

#include <map>

#include "platform/message_box_win32.h"
#include "platform/ui_win32.h"
#include "wizard/chooser_window_win32.h"
#include "wizard/wizard_model.h"

namespace qm::wizard {

class MainWindow {
public:
    explicit MainWindow(WizardModel& model);
    bool Create(int showCommand);
    HWND window() const { return window_; }
    // Keyboard navigation for the wizard and the chooser.
    bool TranslateDialogMessage(MSG& message);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l);
    void CreateControls();
    void OnCommand(Control control, int notification);
    void Refresh();
    HWND operator[](Control control) const { return controls_.at(control); }

    WizardModel& model_;
    Win32MessageBoxes boxes_;
    ChooserWindow chooser_;
    ui::Scale scale_;
    HFONT tahoma_ = nullptr;
    HWND window_ = nullptr;
    std::map<Control, HWND> controls_;
    std::map<HWND, Control> pageOf_;  // every control that lives on a page
};

}  // namespace qm::wizard
