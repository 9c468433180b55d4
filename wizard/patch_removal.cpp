#include "wizard/patch_removal.h"

#include <vector>

#include "platform/file_steps/staged_files.h"
#include "platform/file_steps/undo_journal.h"
#include "installer/project_files.h"

namespace qm::wizard {
namespace {

// RPG_RT.exe holds the Launcher until the runtime takes its place in one step. The ini
// gets its former name beside the other one before that step and loses the other after
// it, so RPG_RT.exe always finds the ini it needs. Hidden or system marks change nothing.
bool RestoreProject(FileLayer& files, const std::string& folder, FileStepFailure& failure) {
    if (!NoneHeldOpen(files, folder, {kRuntimeName, kMovedRuntimeName, kMovedIniName}, failure))
        return false;
    const std::string launcher = ProjectFile(folder, kRuntimeName);
    const std::string runtime = ProjectFile(folder, kMovedRuntimeName);
    const std::string ini = ProjectFile(folder, kGameIniName);
    const std::string movedIni = ProjectFile(folder, kMovedIniName);
    UndoJournal journal;
    // A missing ini only skips its own steps.
    const bool hasIni = files.IsFile(movedIni);
    if (hasIni) {
        const bool iniNameTaken = files.IsFile(ini);
        if (!AddName(files, movedIni, ini, &failure.error)) {
            failure.file = ShownName(kMovedIniName);
            return false;
        }
        if (!iniNameTaken)
            journal.Add(ShownName(kGameIniName), [&] { return files.Remove(ini, nullptr); });
    }
    if (!files.MoveOver(runtime, launcher, &failure.error)) {
        failure.file =
            ShownName(MoveFailedAtSource(files, runtime) ? kMovedRuntimeName : kRuntimeName);
        failure.notPutBack = journal.RollBack();
        return false;
    }
    // Should this fail, the ini has one name too many, which the next choice drops.
    if (hasIni) files.Remove(movedIni, nullptr);
    return true;
}

}  // namespace

void maus(WizardModel& wizard, MessageBoxes& boxes, FileLayer& files) {
    const MessageAnswer answer = boxes.Show("Klickwerk gefunden!\r\nDeinstallieren?", "Q-K",
                                            MessageIcon::Information, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes) {
        wizard.EnableForward();
        return;
    }
    FileStepFailure failure;
    const bool restored = RestoreProject(files, wizard.ProjectFolder(), failure);
    // The state described the folder as patched; it must be chosen and classified anew.
    wizard.ForgetFolder();
    if (!restored) {
        boxes.Show("Das Klickwerk konnte nicht entfernt werden: " + failure.file +
                       " ließ sich nicht umbenennen. " + RollBackNote(failure.notPutBack) +
                       "\r\n" + failure.error.description,
                   " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    boxes.Show("Klickwerk erfolgreich gelöscht!", "Q-K", MessageIcon::Information,
               MessageButtons::OkCancel);
}

}  // namespace qm::wizard
