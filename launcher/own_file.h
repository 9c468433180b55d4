// The running program's own file: its folder and its name without the extension, and the
// files the Launcher forms from them.
#pragma once

#include <string>

namespace qm::launcher {

struct OwnFile {
    std::string folder;  // without a trailing backslash
    std::string stem;    // the name as the file is called, less its extension
};

OwnFile SplitOwnPath(const std::string& path);

// The file whose end holds the settings block: the own name with ".exe".
std::string SettingsFile(const OwnFile& own);
// The real game runtime, moved aside by the install.
std::string GameFile(const OwnFile& own);

// The path of the running program (UTF-8); Windows only.
std::string OwnProgramPath();

}  // namespace qm::launcher
