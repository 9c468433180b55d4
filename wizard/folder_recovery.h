// An install or a removal that was cut off (a crash, a power cut) leaves a folder between
// two whole states. Its file steps are ordered so that RPG_RT.exe always starts the game,
// and so that each state they can leave tells by its names how far they had come. This
// brings such a folder to a whole state, finishing or undoing, before it is classified.
#pragma once

#include <string>

#include "platform/file_steps/file_layer.h"

namespace qm::wizard {

// Changes only what a cut-off run of ours can leave; a whole folder stays as it is.
// Steps that fail are left for the next time: every state on the way is one of those.
void RecoverProjectFolder(FileLayer& files, const std::string& folder);

}  // namespace qm::wizard
