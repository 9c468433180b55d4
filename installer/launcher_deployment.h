// The file steps that put a Launcher in a game folder. RPG_RT.exe starts the game at every
// instant: it holds what it held before until the new Launcher, written whole with its
// block beforehand, takes its place in one step, with RPG.res and RPG.ini already there.
// A run cut off anywhere leaves a state that the chooser's recovery finishes or undoes.
#pragma once

#include <string>

#include "platform/file_steps/file_layer.h"
#include "platform/file_steps/undo_journal.h"

namespace qm {

// The Launcher stands whole under its waiting name (kReadyLauncherName); this puts it in
// RPG_RT.exe's place. `overLauncher`: the folder already holds an installed Launcher.
// RPG.res gets `patchedRuntime`, the runtime with its new menu bytes; when that is null
// it keeps the runtime as it stands. On a failure every step of `journal` is taken back,
// the caller's included.
bool PutLauncherInPlace(FileLayer& files, const std::string& folder, bool overLauncher,
                        const Bytes* patchedRuntime, UndoJournal& journal,
                        FileStepFailure& failure);

}  // namespace qm
