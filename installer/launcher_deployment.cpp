#include "installer/launcher_deployment.h"

#include "installer/file_step_message.h"
#include "installer/project_files.h"
#include "platform/file_steps/staged_files.h"

namespace qm {
namespace {

bool Fail(FileStepFailure& failure, const char* name, const char* action,
          UndoJournal& journal) {
    failure.file = ShownName(name);
    failure.action = action;
    failure.notPutBack = journal.RollBack();
    return false;
}

bool FailRename(FileStepFailure& failure, const char* from, const char* to,
                UndoJournal& journal) {
    NameFailedRename(failure, from, to, "verschoben");
    failure.notPutBack = journal.RollBack();
    return false;
}

// The ready Launcher would not take RPG_RT.exe's place: which of the two was at fault.
const char* MovedFrom(FileLayer& files, const std::string& readyLauncher) {
    return MoveFailedAtSource(files, readyLauncher) ? kReadyLauncherName : kRuntimeName;
}

// A fresh project: the runtime gets its second name RPG.res (with its new menu bytes, or
// as a link to the same file), then the ini its second name RPG.ini.
bool GiveSecondNames(FileLayer& files, const ProjectNames& names, const Bytes* patchedRuntime,
                     UndoJournal& journal, FileStepFailure& failure) {
    if (files.IsFile(names.movedRuntime)) {
        failure.error = {0, "", FileCause::kNameTaken};
        return FailRename(failure, kRuntimeName, kMovedRuntimeName, journal);
    }
    const bool placed =
        patchedRuntime ? WriteStaged(files, names.movedRuntime, *patchedRuntime, &failure.error)
                       : AddName(files, names.runtime, names.movedRuntime, &failure.error);
    if (!placed)
        return patchedRuntime ? Fail(failure, kMovedRuntimeName, "geschrieben", journal)
                              : FailRename(failure, kRuntimeName, kMovedRuntimeName, journal);
    journal.Add(ShownName(kMovedRuntimeName), [&files, names] {
        return RemoveName(files, names.movedRuntime,
                          ReadOnlyRuleFor(kMovedRuntimeName, Stage::kMidRun, names.runtime),
                          nullptr);
    });
    // The runtime with its new bytes is still the maker's file: a removal gives it back
    // with the read-only attribute it had.
    if (patchedRuntime && files.IsReadOnly(names.runtime))
        files.SetReadOnly(names.movedRuntime, true, nullptr);
    if (!files.IsFile(names.ini)) return true;  // a missing ini only skips its own step
    const bool iniNameTaken = files.IsFile(names.movedIni);
    if (!AddName(files, names.ini, names.movedIni, &failure.error))
        return FailRename(failure, kGameIniName, kMovedIniName, journal);
    if (!iniNameTaken)
        journal.Add(ShownName(kMovedIniName), [&files, names] {
            return RemoveName(files, names.movedIni,
                              ReadOnlyRuleFor(kMovedIniName, Stage::kMidRun, names.ini), nullptr);
        });
    return true;
}

// Over an installed Launcher: the new Launcher takes the old one's place, then RPG.res
// gets its new menu bytes. Only the small old Launcher is kept to undo the first step, so
// the runtime is never held twice.
bool ReplaceLauncher(FileLayer& files, const ProjectNames& names, const Bytes* patchedRuntime,
                     UndoJournal& journal, FileStepFailure& failure) {
    Bytes oldLauncher;
    if (!files.Read(names.runtime, oldLauncher, &failure.error))
        return Fail(failure, kRuntimeName, "gelesen", journal);
    const ReadOnlyRule launcherRule = ReadOnlyRuleFor(kRuntimeName, Stage::kInstalled);
    if (!MoveOverName(files, names.readyLauncher, names.runtime, launcherRule, &failure.error))
        return Fail(failure, MovedFrom(files, names.readyLauncher), "verschoben", journal);
    journal.Add(ShownName(kRuntimeName),
                [&files, path = names.runtime, old = std::move(oldLauncher), launcherRule] {
                    return ReplaceStaged(files, path, old, launcherRule, nullptr);
                });
    if (patchedRuntime &&
        !ReplaceStaged(files, names.movedRuntime, *patchedRuntime,
                       ReadOnlyRuleFor(kMovedRuntimeName, Stage::kInstalled, names.movedRuntime),
                       &failure.error))
        return Fail(failure, kMovedRuntimeName, "geschrieben", journal);
    return true;
}

}  // namespace

bool PutLauncherInPlace(FileLayer& files, const std::string& folder, bool overLauncher,
                        const Bytes* patchedRuntime, UndoJournal& journal,
                        FileStepFailure& failure) {
    const ProjectNames names(folder);
    const bool noneHeld =
        overLauncher ? NoneHeldOpen(files, folder, {kRuntimeName, kMovedRuntimeName}, failure)
                     : NoneHeldOpen(files, folder, {kRuntimeName, kGameIniName}, failure);
    if (!noneHeld) {
        failure.action = "geändert";
        failure.notPutBack = journal.RollBack();
        return false;
    }
    if (overLauncher) return ReplaceLauncher(files, names, patchedRuntime, journal, failure);
    if (!GiveSecondNames(files, names, patchedRuntime, journal, failure)) return false;
    // RPG_RT.exe is now a second name of RPG.res: its read-only attribute may go for the
    // step, and RPG.res gets it back.
    if (!MoveOverName(files, names.readyLauncher, names.runtime,
                      ReadOnlyRuleFor(kRuntimeName, Stage::kMidRun, names.movedRuntime),
                      &failure.error))
        return Fail(failure, MovedFrom(files, names.readyLauncher), "verschoben", journal);
    // The Launcher starts the runtime with RPG.ini; should this fail, the ini has one name
    // too many, which the next choice of the folder drops.
    if (files.IsFile(names.movedIni))
        RemoveName(files, names.ini, ReadOnlyRuleFor(kGameIniName, Stage::kMidRun, names.movedIni),
                   nullptr);
    return true;
}

}  // namespace qm
