// The wizard window "Um": a view of the WizardModel. Every control event goes to the
// model; then the window redraws its controls from the model's state.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/window_toolkit/saved_focus_win32.h"
#include "platform/window_toolkit/gdi_win32.h"
#include "platform/os/message_box_win32.h"
#include "platform/window_toolkit/picture_control_win32.h"
#include "platform/window_toolkit/tooltips_win32.h"
#include "platform/window_toolkit/ui_win32.h"
#include "platform/window_toolkit/window_win32.h"
#include "wizard/chooser_window_win32.h"
#include "wizard/wizard_model.h"

namespace qm::wizard {

struct ControlDesign;

class MainWindow : public ui::Window {
public:
    using ClickAction = std::function<void()>;

    explicit MainWindow(WizardModel& model);
    bool Create(int showCommand);
    // Boxes owned by the window, shown over its current state.
    MessageBoxes& boxes() { return boxes_; }
    HWND ControlWindow(Control control) const;
    // Keyboard navigation for the wizard and the chooser.
    bool TranslateDialogMessage(MSG& message);

    // What a click on a control does beyond the model's own rule for it (the test run,
    // the install, the logo chooser, ...). Bound by the parts that own that behaviour;
    // a click runs the model's rule first, then the bound action, then the window
    // redraws from the model. Nothing is bound by default.
    void OnClick(Control control, ClickAction action);
    // Draws the content of a picture that has no bitmap of its own (Image4).
    void SetPicturePainter(Control picture, ui::Painter painter);
    // Paints a picture anew, after what its painter draws has changed.
    void Repaint(Control picture);
    // Redraws every control from the model; an action that changes the model while it
    // runs (a status text between pauses) calls it to show the change at once.
    void Refresh();

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;
    enum class Pages { FirstOnly, All };  // step 1 with the button row, or everything
    void CreateControls(Pages pages);
    HWND CreateControl(const ControlDesign& design);
    void StackPages();
    void ChangeDpi(int dpi, const RECT* suggested);
    void OnCommand(Control control, int notification);
    void RunModelEvent(const ControlDesign& design);
    void OnScroll(int request, int thumbPosition);
    void OnPointerOver(HWND child);
    void DrawItem(const DRAWITEMSTRUCT& item);
    COLORREF TextColour(const ControlDesign& design) const;
    void RefreshControl(const ControlDesign& design);
    void SetModelText(const ControlDesign& design, HWND child);
    void AddTooltips();
    void KeepFocusOnTheSeenPage();
    const ControlDesign& DesignOf(Control control) const { return *designs_.at(control); }

    WizardModel& model_;
    CurrentWindowBoxes boxes_;
    ChooserWindow chooser_;
    ui::Scale scale_;
    ui::GdiObject<HFONT> tahoma_;
    std::unique_ptr<ui::Tooltips> tooltips_;  // made after the first paint
    ui::SavedFocus focus_;
    std::map<Control, HWND> controls_;
    std::map<Control, const ControlDesign*> designs_;
    std::map<Control, COLORREF> shownColours_;
    std::map<Control, ClickAction> clickActions_;
    std::map<Control, ui::Painter> painters_;
};

}  // namespace qm::wizard
