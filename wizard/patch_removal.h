// The offer to remove an installed patch, made when a chosen folder holds one.
#pragma once

#include "platform/file_steps/file_layer.h"
#include "platform/os/message_box.h"
#include "wizard/wizard_model.h"

namespace qm::wizard {

// Asks; on No the wizard goes on with the patched folder. On Yes the Launcher goes and
// the runtime and its ini get their former names back.
void maus(WizardModel& wizard, MessageBoxes& boxes, FileLayer& files = RealFiles());

}  // namespace qm::wizard
