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
// The names a run makes up have the staging form (kStagingPrefix), which no game maker
// uses, and are as long as the game's own names, so they fit wherever those fit: a folder
// of up to 248 characters, the most that Windows creates.
// A new Launcher, written whole with its settings block, waiting to take RPG_RT.exe's place.
inline constexpr const char* kReadyLauncherName = "\\~qm~RT.new";
// Held open without sharing while a run changes the folder; records what a recovery needs.
inline constexpr const char* kJournalName = "\\~qm~QM.run";

// Every name a run of ours gives a file in the project folder; each but the journal may
// also stand under its PartName while it is written.
inline constexpr const char* kProjectFileNames[] = {kRuntimeName,  kGameIniName,
                                                    kMovedRuntimeName, kMovedIniName,
                                                    kReadyLauncherName, kJournalName};

// Whose bytes a project file name holds, which decides what a step that removes or
// replaces the name may do with its read-only attribute.
enum class Owner {
    kNobody,      // the name stands empty at this stage
    kMaker,       // the game's runtime or ini, under any of its names: the attribute goes
                  // only for a step after which the bytes stand on, and comes back on them
    kOursStaged,  // written by a run for a later step: the attribute goes with the file
    kOursPlaced,  // the Launcher in the runtime's place: the attribute goes with the file
};

// The stages of a folder: as the game maker ships it, between two whole states while a
// run of ours is under way (or was cut off), and with the Launcher installed.
enum class Stage { kFresh, kMidRun, kInstalled };

struct ProjectFileOwners {
    const char* name;
    Owner fresh, midRun, installed;
};

// The one table of the project's file names and their owners. Mid-run RPG_RT.exe is the
// runtime, a second name of RPG.res or already the new Launcher: the maker's rule holds,
// the stricter. Part files (PartName) are ours, staged, at every stage.
inline constexpr ProjectFileOwners kProjectFileOwners[] = {
    {kRuntimeName, Owner::kMaker, Owner::kMaker, Owner::kOursPlaced},
    {kGameIniName, Owner::kMaker, Owner::kMaker, Owner::kNobody},
    {kMovedRuntimeName, Owner::kNobody, Owner::kMaker, Owner::kMaker},
    {kMovedIniName, Owner::kNobody, Owner::kMaker, Owner::kMaker},
    {kReadyLauncherName, Owner::kNobody, Owner::kOursStaged, Owner::kNobody},
    {kJournalName, Owner::kNobody, Owner::kOursStaged, Owner::kNobody},
};

inline Owner OwnerOf(const char* fixedName, Stage stage) {
    for (const ProjectFileOwners& file : kProjectFileOwners)
        if (std::char_traits<char>::compare(file.name, fixedName,
                                            std::char_traits<char>::length(fixedName) + 1) == 0)
            return stage == Stage::kFresh ? file.fresh
                   : stage == Stage::kMidRun ? file.midRun
                                             : file.installed;
    return IsStagingName(fixedName + 1) ? Owner::kOursStaged : Owner::kNobody;
}

// What a step that removes or replaces the name at `stage` does with its read-only
// attribute. `survivor`: the name whose bytes stand on after the step (the file's other
// name, or the name itself for a replace); empty when none does.
inline ReadOnlyRule ReadOnlyRuleFor(const char* fixedName, Stage stage,
                                    const std::string& survivor = "") {
    switch (OwnerOf(fixedName, stage)) {
        case Owner::kMaker:
            return {!survivor.empty(), survivor};
        case Owner::kOursStaged:
        case Owner::kOursPlaced:
            return {true, ""};
        case Owner::kNobody:
            break;
    }
    return {};
}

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
        : folder(folder),
          runtime(ProjectFile(folder, kRuntimeName)),
          ini(ProjectFile(folder, kGameIniName)),
          movedRuntime(ProjectFile(folder, kMovedRuntimeName)),
          movedIni(ProjectFile(folder, kMovedIniName)),
          readyLauncher(ProjectFile(folder, kReadyLauncherName)),
          journal(ProjectFile(folder, kJournalName)) {}
    std::string folder, runtime, ini, movedRuntime, movedIni, readyLauncher, journal;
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
