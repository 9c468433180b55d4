// The text of a box that reports a failed file step of an install or a removal.
#pragma once

#include <string>

#include "platform/file_steps/undo_journal.h"

namespace qm {

// "Die Datei RPG_RT.exe konnte nicht verschoben werden: <why>. <rollback note> <what to
// do>", then the system's own wording in brackets on a line of its own.
std::string FileStepMessage(const FileStepFailure& failed);

// The step that gives the file `from` the name `to` failed: the message names `to` when
// another file already holds that name, and `from` otherwise.
void NameFailedRename(FileStepFailure& failed, const char* from, const char* to,
                      const char* action);

}  // namespace qm
