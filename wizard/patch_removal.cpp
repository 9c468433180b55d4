#include "wizard/patch_removal.h"

#include "platform/files.h"
#include "wizard/project_files.h"

namespace qm::wizard {
namespace {

constexpr const char* kLauncherAside = "\\RPG_RT.exe.qm-old";

// The Launcher is only moved aside until the runtime stands in its place again, so that
// RPG_RT.exe starts the game whatever fails. False when the runtime could not return.
bool RestoreRuntime(const std::string& folder, FileError& failure) {
    const std::string launcher = ProjectFile(folder, kRuntimeName);
    const std::string aside = ProjectFile(folder, kLauncherAside);
    RemoveFile(aside);  // a leftover of an interrupted earlier removal
    const bool movedAside = RenameFile(launcher, aside);
    if (!RenameFile(ProjectFile(folder, kMovedRuntimeName), launcher, &failure)) {
        if (movedAside) RenameFile(aside, launcher);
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
    const std::string folder = wizard.ProjectFolder();
    FileError failure;
    const bool restored = RestoreRuntime(folder, failure);
    if (restored) RenameFile(ProjectFile(folder, kMovedIniName), ProjectFile(folder, kGameIniName));
    // The state described the folder as patched; it must be chosen and classified anew.
    wizard.ForgetFolder();
    if (!restored) {
        boxes.Show("Das Klickwerk konnte nicht entfernt werden. RPG.res ließ sich nicht "
                   "umbenennen:\r\n" + failure.description,
                   " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    boxes.Show("Klickwerk erfolgreich gelöscht!", "Q-K", MessageIcon::Information,
               MessageButtons::OkCancel);
}

}  // namespace qm::wizard
