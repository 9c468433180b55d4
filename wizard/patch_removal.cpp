#include "wizard/patch_removal.h"

#include "installer/file_step_message.h"
#include "installer/folder_run.h"
#include "installer/launcher_removal.h"
#include "installer/project_files.h"
#include "platform/file_steps/undo_journal.h"

namespace qm::wizard {

void maus(WizardModel& wizard, MessageBoxes& boxes, FileLayer& files) {
    const MessageAnswer answer = boxes.Show("Klickwerk gefunden!\r\nDeinstallieren?", "Q-K",
                                            MessageIcon::Information, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes) {
        wizard.EnableForward();
        return;
    }
    const std::string folder = wizard.ProjectFolder();
    FileStepFailure failure;
    FolderRun run(files, folder);
    const FolderRun::Start start = run.Begin(failure);
    // The state described the folder as patched; it must be chosen and classified anew.
    wizard.ForgetFolder();
    if (start != FolderRun::Start::kStarted) {
        boxes.Show("Das Klickwerk konnte nicht entfernt werden. " + FolderRunRefusal(start, failure),
                   " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    UndoJournal journal;
    const bool restored = TakeLauncherOut(files, folder, journal, failure);
    journal.Commit();
    if (!failure.notPutBack.empty()) run.KeepForRecovery();
    run.End();
    if (!restored) {
        boxes.Show("Das Klickwerk konnte nicht entfernt werden. " + FileStepMessage(failure),
                   " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    boxes.Show("Klickwerk erfolgreich gelöscht!", "Q-K", MessageIcon::Information,
               MessageButtons::OkCancel);
}

}  // namespace qm::wizard
