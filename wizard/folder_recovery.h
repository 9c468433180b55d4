// An install or a removal that was cut off (a crash, a power cut) leaves a folder between
// two whole states. Its file steps are ordered so that RPG_RT.exe always starts the game,
// and so that each state they can leave tells by its names how far they had come. This
// brings such a folder to a whole state, finishing or undoing, before it is classified.
#pragma once

#include <string>
#include <vector>

#include "platform/file_steps/file_layer.h"

namespace qm::wizard {

// Changes only what a cut-off run of ours can leave; a whole folder stays as it is.
// Steps that fail are left for the next time: every state on the way is one of those.
// Returns what it did, one line per file as the user is told it; empty when nothing.
std::vector<std::string> RecoverProjectFolder(FileLayer& files, const std::string& folder);

// The one box that tells the user what the recovery did, and why.
std::string RecoveryMessage(const std::vector<std::string>& done);

}  // namespace qm::wizard
