#include "wizard/folder_recovery.h"

#include "installer/project_files.h"
#include "platform/file_steps/staged_files.h"

namespace qm::wizard {
namespace {

void RemovePartFiles(FileLayer& files, const ProjectNames& names) {
    for (const std::string* name : {&names.runtime, &names.ini, &names.movedRuntime,
                                    &names.movedIni, &names.readyLauncher})
        if (files.IsFile(PartName(*name))) files.Remove(PartName(*name), nullptr);
}

// An install writes the whole Launcher first and RPG.res after it: with both there, all
// the Launcher needs is there (the ini may still lack its second name), so it goes in.
// Without RPG.res the install had changed nothing else yet.
bool SettleReadyLauncher(FileLayer& files, const ProjectNames& names) {
    if (!files.IsFile(names.readyLauncher)) return true;
    if (!files.IsFile(names.movedRuntime)) return files.Remove(names.readyLauncher, nullptr);
    if (!files.IsFile(names.movedIni) && files.IsFile(names.ini) &&
        !AddName(files, names.ini, names.movedIni, nullptr))
        return false;
    return files.MoveOver(names.readyLauncher, names.runtime, nullptr);
}

// No steps of ours take RPG_RT.exe's name away, but earlier builds' did: the runtime
// gets its own names back.
bool ReturnNamelessRuntime(FileLayer& files, const ProjectNames& names) {
    if (files.IsFile(names.runtime) || !files.IsFile(names.movedRuntime)) return true;
    if (!files.IsFile(names.ini) && files.IsFile(names.movedIni) &&
        !files.Move(names.movedIni, names.ini, nullptr))
        return false;
    return files.Move(names.movedRuntime, names.runtime, nullptr);
}

// The ini under both names: an install that had put the Launcher in, or a removal that had
// not yet taken it out, keeps RPG.ini; a removal that had put the runtime back keeps
// RPG_RT.ini. Only a true second name goes: two different files both stay.
void DropSecondIniName(FileLayer& files, const ProjectNames& names) {
    if (!files.IsFile(names.ini) || !files.IsFile(names.movedIni) ||
        !SameBytes(files, names.ini, names.movedIni))
        return;
    files.Remove(files.IsFile(names.movedRuntime) ? names.ini : names.movedIni, nullptr);
}

}  // namespace

// Each stage relies on the one before it having finished: after a failed one the folder
// is left in a state the next attempt starts from.
void RecoverProjectFolder(FileLayer& files, const std::string& folder) {
    const ProjectNames names(folder);
    RemovePartFiles(files, names);
    if (SettleReadyLauncher(files, names) && ReturnNamelessRuntime(files, names))
        DropSecondIniName(files, names);
}

}  // namespace qm::wizard
