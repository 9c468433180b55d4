#include "wizard/patch_removal.h"

#include "installer/file_step_message.h"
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
    FileStepFailure failure;
    UndoJournal journal;
    const bool restored = TakeLauncherOut(files, wizard.ProjectFolder(), journal, failure);
    journal.Commit();
    // The state described the folder as patched; it must be chosen and classified anew.
    wizard.ForgetFolder();
    if (!restored) {
        boxes.Show("Das Klickwerk konnte nicht entfernt werden. " + FileStepMessage(failure),
                   " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    boxes.Show("Klickwerk erfolgreich gelöscht!", "Q-K", MessageIcon::Information,
               MessageButtons::OkCancel);
}

}  // namespace qm::wizard
