// The files the Launcher forms from its own file.
#pragma once

#include <string>

#include "platform/os/own_file.h"

namespace qm::launcher {

// The file whose end holds the settings block: the own name with ".exe".
std::string SettingsFile(const OwnFile& own);
// The real game runtime, moved aside by the install.
std::string GameFile(const OwnFile& own);

}  // namespace qm::launcher
