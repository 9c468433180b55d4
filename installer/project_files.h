// The fixed names of a game project's files, and what a folder holds. A project file's
// name is the folder text, unchanged, followed by one of these (a drive root thus gives
// two backslashes in a row).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/file_steps/file_layer.h"
#include "platform/file_steps/staged_files.h"
#include "platform/file_steps/undo_journal.h"

namespace qm {

inline constexpr const char* kRuntimeName = "\\RPG_RT.exe";     // runtime, or the Launcher
inline constexpr const char* kGameIniName = "\\RPG_RT.ini";
inline constexpr const char* kMovedRuntimeName = "\\RPG.res";   // the runtime once installed
inline constexpr const char* kMovedIniName = "\\RPG.ini";
// A new Launcher, written whole with its settings block, waiting to take RPG_RT.exe's place.
// No longer than the game's own names, so that it fits wherever they fit.
inline constexpr const char* kReadyLauncherName = "\\RPG_RT.new";

// Every name a run of ours gives a file in the project folder; each may also stand under
// its PartName while it is written.
inline constexpr const char* kProjectFileNames[] = {kRuntimeName, kGameIniName, kMovedRuntimeName,
                                                    kMovedIniName, kReadyLauncherName};

// Windows starts no program from, and opens no file by, a plain name longer than
// MAX_PATH - 1 characters; the game's runtime knows no other names.
inline constexpr std::size_t kLongestWindowsName = 259;

// Whether every name a run gives a file in `folder` stays within kLongestWindowsName, in
// the UTF-16 characters that Windows counts: the same limit as the game's own names.
inline bool ProjectNamesFit(const std::string& folder) {
    std::size_t longest = 0;
    for (const char* name : kProjectFileNames)
        longest = std::max({longest, std::char_traits<char>::length(name), PartName(name).size()});
    std::size_t characters = 0;
    for (const char byte : folder) {
        const auto unit = static_cast<unsigned char>(byte);
        if ((unit & 0xC0) != 0x80) ++characters;  // a UTF-8 sequence starts here
        if ((unit & 0xF8) == 0xF0) ++characters;  // beyond 16 bits: a surrogate pair
    }
    return characters + longest <= kLongestWindowsName;
}

inline std::string ProjectFile(const std::string& folder, const char* fixedName) {
    return folder + fixedName;
}

// Every file name of one project folder that the file steps use.
struct ProjectNames {
    explicit ProjectNames(const std::string& folder)
        : runtime(ProjectFile(folder, kRuntimeName)),
          ini(ProjectFile(folder, kGameIniName)),
          movedRuntime(ProjectFile(folder, kMovedRuntimeName)),
          movedIni(ProjectFile(folder, kMovedIniName)),
          readyLauncher(ProjectFile(folder, kReadyLauncherName)) {}
    std::string runtime, ini, movedRuntime, movedIni, readyLauncher;
};

// The name as a message shows it: "RPG_RT.exe".
inline std::string ShownName(const char* fixedName) { return fixedName + 1; }

// Another program holding one of the files that a sequence moves or removes would stop
// it half way: it checks them all before its first step.
inline bool NoneHeldOpen(FileLayer& files, const std::string& folder,
                         std::initializer_list<const char*> names, FileStepFailure& failure) {
    for (const char* name : names) {
        const std::string path = ProjectFile(folder, name);
        if (files.IsFile(path) && files.IsHeldOpen(path)) {
            failure.file = ShownName(name);
            failure.error = {0, "", FileCause::kInUse};
            return false;
        }
    }
    return true;
}

// What a chosen folder holds: nothing chosen, a project as it ships, or one with the
// Launcher installed.
enum InstallMode : std::int32_t { kNoFolder = 0, kFreshProject = 1, kPatchedProject = 2 };

}  // namespace qm
