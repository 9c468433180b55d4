// Step 5's logo choice: the click on "scegli logo" and what it leaves in the wizard.
#pragma once

#include "logo/open_file.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "wizard/wizard_model.h"

namespace qm {

inline constexpr const char* kLogoFilter = "Bilddateien|*.jpg;*.gif;*.bmp;*.jpeg";

// Asks for a picture until one loads or the user cancels; a file that does not load
// is reported and the dialog opens again.
void ChooseLogo(wizard::WizardModel& wizard, FileDialog& dialog, MessageBoxes& boxes,
                const EventPump& pump);

}  // namespace qm
