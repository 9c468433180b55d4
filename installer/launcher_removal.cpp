#include "installer/launcher_removal.h"

#include "installer/file_step_message.h"
#include "installer/project_files.h"
#include "platform/file_steps/staged_files.h"

namespace qm {

// The ini gets its former name beside the other one before the runtime's step and loses
// the other after it, so RPG_RT.exe always finds the ini it needs. Hidden or system attributes
// change nothing; a read-only attribute comes back with the file.
bool TakeLauncherOut(FileLayer& files, const std::string& folder, UndoJournal& journal,
                     FileStepFailure& failure) {
    failure.action = "umbenannt";
    if (!NoneHeldOpen(files, folder, {kRuntimeName, kMovedRuntimeName, kMovedIniName}, failure)) {
        failure.notPutBack = journal.RollBack();
        return false;
    }
    const ProjectNames names(folder);
    // A missing ini only skips its own steps.
    const bool hasIni = files.IsFile(names.movedIni);
    if (hasIni) {
        const bool iniNameTaken = files.IsFile(names.ini);
        if (!AddName(files, names.movedIni, names.ini, &failure.error)) {
            NameFailedRename(failure, kMovedIniName, kGameIniName, "umbenannt");
            failure.notPutBack = journal.RollBack();
            return false;
        }
        if (!iniNameTaken)
            journal.Add(ShownName(kGameIniName), [&files, names] {
                return RemoveName(files, names.ini,
                                  ReadOnlyRuleFor(kGameIniName, Stage::kMidRun, names.movedIni),
                                  nullptr);
            });
    }
    // The Launcher is ours: a read-only attribute on it does not keep it.
    if (!MoveOverName(files, names.movedRuntime, names.runtime,
                      ReadOnlyRuleFor(kRuntimeName, Stage::kInstalled), &failure.error)) {
        failure.file = ShownName(MoveFailedAtSource(files, names.movedRuntime) ? kMovedRuntimeName
                                                                              : kRuntimeName);
        failure.notPutBack = journal.RollBack();
        return false;
    }
    // Should this fail, the ini has one name too many, which the next choice drops.
    if (hasIni)
        RemoveName(files, names.movedIni, ReadOnlyRuleFor(kMovedIniName, Stage::kMidRun, names.ini),
                   nullptr);
    return true;
}

}  // namespace qm
