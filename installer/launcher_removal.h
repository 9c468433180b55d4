// The file steps that take an installed Launcher out of a game folder: the runtime and its
// ini get their former names back.
#pragma once

#include <string>

#include "platform/file_steps/file_layer.h"
#include "platform/file_steps/undo_journal.h"

namespace qm {

// RPG_RT.exe holds the Launcher until the runtime takes its place in one step. On a
// failure every step of `journal` is taken back, the caller's included; on success the
// steps are added to it, for the caller to commit.
bool TakeLauncherOut(FileLayer& files, const std::string& folder, UndoJournal& journal,
                     FileStepFailure& failure);

}  // namespace qm
