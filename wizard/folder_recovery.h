// An install or a removal that was cut off (a crash, a power cut) leaves a folder between
// two whole states. Its file steps are ordered so that RPG_RT.exe always starts the game,
// and so that each state they can leave tells by its names how far they had come. This
// brings such a folder to a whole state, finishing or undoing, before it is classified.
#pragma once

#include <string>
#include <vector>

#include "platform/file_steps/file_layer.h"

namespace qm::wizard {

// Deletes or replaces only what it can prove a cut-off run of ours left: nothing without
// the run's journal, nothing while another wizard holds it, no file of the staging form
// that is not of the run's making; it gives a runtime without its name that name back. Steps that fail are left for the next time: every state on the way
// is one of those. Returns what it did and what it left alone, one line per file as the
// user is told it; empty when nothing.
std::vector<std::string> RecoverProjectFolder(FileLayer& files, const std::string& folder);

// The one box that tells the user what the recovery did, and why.
std::string RecoveryMessage(const std::vector<std::string>& done);

}  // namespace qm::wizard
