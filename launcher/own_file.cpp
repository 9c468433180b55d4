/*
 * Both paths start from the own folder; only the settings file also uses the stem.
 */
#include "launcher/own_file.h"

#include "installer/project_files.h"

namespace qm::launcher {

std::string SettingsFile(const OwnFile& own) { return own.folder + "\\" + own.stem + ".exe"; }

std::string GameFile(const OwnFile& own) { return ProjectFile(own.folder, kMovedRuntimeName); }

}  // namespace qm::launcher
