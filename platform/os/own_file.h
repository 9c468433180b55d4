// The running program's own file: its folder and its name without the extension, which
// a program names the files beside it after (the Launcher its settings, a runtime its ini).
#pragma once

#include <string>

namespace qm {

struct OwnFile {
    std::string folder;  // without a trailing backslash
    std::string stem;    // the name as the file is called, less its extension
};

OwnFile SplitOwnPath(const std::string& path);

// The path of the running program (UTF-8); Windows only.
std::string OwnProgramPath();

}  // namespace qm
