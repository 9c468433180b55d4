#include "wizard/patch_removal.h"

#include "platform/files.h"
#include "platform/move_journal.h"
#include "wizard/project_files.h"

namespace qm::wizard {
namespace {

constexpr const char* kLauncherAside = "\\RPG_RT.exe.qm-old";

// The Launcher is only moved aside until the runtime and its ini stand under their own
// names again, so that whatever fails RPG_RT.exe still starts the game. On a failure
// every file gets its name back and `failedName` tells which file would not move.
bool RestoreProject(const std::string& folder, std::string& failedName, FileError& failure) {
    const std::string launcher = ProjectFile(folder, kRuntimeName);
    const std::string aside = ProjectFile(folder, kLauncherAside);
    const std::string movedIni = ProjectFile(folder, kMovedIniName);
    MoveJournal journal;
    RemoveFile(aside);  // a leftover of an interrupted earlier removal
    journal.Move(launcher, aside);
    if (!journal.Move(ProjectFile(folder, kMovedRuntimeName), launcher, &failure)) {
        journal.RollBack();
        failedName = "RPG.res";
        return false;
    }
    // A missing ini only skips its own step.
    if (FileExists(movedIni) &&
        !journal.Move(movedIni, ProjectFile(folder, kGameIniName), &failure)) {
        journal.RollBack();
        failedName = "RPG.ini";
        return false;
    }
    RemoveFile(aside);
    return true;
}

}  // namespace

void maus(WizardModel& wizard, MessageBoxes& boxes) {
    const MessageAnswer answer = boxes.Show("Klickwerk gefunden!\r\nDeinstallieren?", "Q-K",
                                            MessageIcon::Information, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes) {
        wizard.EnableForward();
        return;
    }
    std::string failedName;
    FileError failure;
    const bool restored = RestoreProject(wizard.ProjectFolder(), failedName, failure);
    // The state described the folder as patched; it must be chosen and classified anew.
    wizard.ForgetFolder();
    if (!restored) {
        boxes.Show("Das Klickwerk konnte nicht entfernt werden: " + failedName +
                       " ließ sich nicht umbenennen. Das Projekt bleibt unverändert.\r\n" +
                       failure.description,
                   " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    boxes.Show("Klickwerk erfolgreich gelöscht!", "Q-K", MessageIcon::Information,
               MessageButtons::OkCancel);
}

}  // namespace qm::wizard
