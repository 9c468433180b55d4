#include "launcher/own_file.h"

namespace qm::launcher {

std::string SettingsFile(const OwnFile& own) { return own.folder + "\\" + own.stem + ".exe"; }

std::string GameFile(const OwnFile& own) { return own.folder + "\\RPG.res"; }

}  // namespace qm::launcher
