// The fixed names of a game project's files. A project file's name is the folder text,
// unchanged, followed by one of these (a drive root thus gives two backslashes in a row).
#pragma once

#include <string>

namespace qm {

inline constexpr const char* kRuntimeName = "\\RPG_RT.exe";     // runtime, or the Launcher
inline constexpr const char* kGameIniName = "\\RPG_RT.ini";
inline constexpr const char* kMovedRuntimeName = "\\RPG.res";   // the runtime once installed
inline constexpr const char* kMovedIniName = "\\RPG.ini";

inline std::string ProjectFile(const std::string& folder, const char* fixedName) {
    return folder + fixedName;
}

}  // namespace qm
