// The wizard's controls as the values the lower subsystems take, and their answers back
// as controls: the one place that knows both sides.
#pragma once

#include "installer/install_sequence.h"
#include "installer/menu_patcher.h"
#include "installer/settings_block.h"
#include "logo/logo_chooser.h"
#include "platform/os/event_pump.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "wizard/wizard_model.h"

namespace qm::wizard {

// The flags that step 4's option buttons select.
MenuFlags SelectedMenuFlags(const WizardModel& wizard);
// One option per group, selected as a click would; a group whose row the runtime does
// not hold stays as it is.
void SelectMenuOptions(WizardModel& wizard, const RuntimeMenus& menus);

// Reads TargetRuntimePath and selects the options its menus show.
MenuOutcome DetectMenuOptions(WizardModel& wizard, FileError* error = nullptr);

// A folder just taken: where the patch is installed, or the runtime holds patched menu
// bytes, step 4 shows what it holds, so an install that leaves step 4 alone keeps them. A
// runtime as shipped, or one that cannot be read, leaves the options as they are; no box.
void SelectMenuOptionsTheRuntimeHolds(WizardModel& wizard);

// What the Launcher is told: the captured flags with today's power unless Check8 says
// no mouse, the title, the logo unless Check9 says none or no file was chosen.
LauncherSettings LauncherSettingsOf(const WizardModel& wizard);

// Step 6 as the controls stand: the menus unless Check11, a Launcher when it has a
// mouse layer or a logo to carry.
InstallRequest InstallRequestOf(const WizardModel& wizard);

// The click on Label23: the install of what the wizard shows, reported on its controls.
class WizardInstall : private InstallReport {
public:
    WizardInstall(WizardModel& wizard, MessageBoxes& boxes, EventPump pump,
                  ResourceReader resources, FileLayer& files = RealFiles())
        : wizard_(wizard),
          sequence_(*this, boxes, std::move(pump), std::move(resources), files) {}

    void Run() { sequence_.Run(InstallRequestOf(wizard_)); }

private:
    void Started() override { wizard_.SetEnabled(Control::back, false); }
    void Refused() override { wizard_.SetEnabled(Control::back, true); }
    void Status(const std::string& text) override { wizard_.SetStatus(text); }
    void Succeeded() override { wizard_.SetEnabled(Control::Label23, false); }

    WizardModel& wizard_;
    InstallSequence sequence_;
};

// The click on "scegli logo": the dialog opens at the last logo, its answer goes to the
// model.
void ChooseLogo(WizardModel& wizard, FileDialog& dialog, MessageBoxes& boxes,
                const EventPump& pump);

}  // namespace qm::wizard
