#include "installer/install_sequence.h"

#include "platform/move_journal.h"

namespace qm {
namespace {

constexpr const char* kNoTitleMessage =
    "Der Spieltitel konnte nicht gelesen werden. Bitte RPG_RT.ini prüfen und den "
    "Projektordner erneut wählen.";

std::string NotMovedMessage(const char* name, const FileError& failure) {
    return std::string("Die Datei ") + name +
           " konnte nicht verschoben werden. Das Projekt bleibt unverändert.\r\n" +
           failure.description;
}

}  // namespace

bool Aus_Resource_Speichern(const ResourceReader& resources, int Res_ID,
                            const std::string& Save_File, FileError* error) {
    Bytes image;
    if (!resources(Res_ID, image)) {
        if (error) *error = {0, "Die Launcher-Ressource fehlt im Programm."};
        return false;
    }
    return CreateNewFile(Save_File, image, error);
}

void InstallSequence::Run(const InstallRequest& request) {
    if (running_) return;
    running_ = true;
    Sequence(request);
    running_ = false;
}

bool InstallSequence::Sequence(const InstallRequest& request) {
    // The Launcher finds the game's window by its title, and without one it starts no
    // game at all: nothing is changed until the folder gives a title.
    if (!request.gameTitle || request.gameTitle->empty()) {
        boxes_.Show(kNoTitleMessage, " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    report_.Started();
    const std::string& runtime = request.runtimePath;
    Bytes unpatched;
    const bool patching = request.menus.has_value();
    if (patching) {
        ReadWholeFile(runtime, unpatched);
        FileError failure;
        const MenuOutcome patched = PatchRuntimeMenus(runtime, *request.menus, &failure);
        if (patched == MenuOutcome::SpotsMissing) {
            // Nothing changed: the user may go back and tick "Nessuna opzione Menù".
            report_.Refused();
            boxes_.Show(kMenuSpotsMissingMessage, " Fehler", MessageIcon::Critical,
                        MessageButtons::Ok);
            return false;
        }
        if (patched == MenuOutcome::Failed) {
            boxes_.Show("Fehler: " + std::to_string(failure.code) + "\r\n" + failure.description,
                        " Fehler", MessageIcon::Critical, MessageButtons::Ok);
            return false;
        }
    }
    pump_();
    if (request.launcher && !rename(request, *request.launcher)) {
        // The folder goes back to how it was before the click, menu bytes included.
        if (patching) ReplaceFileContent(runtime, unpatched);
        return false;
    }
    pump_();
    report_.Succeeded();
    report_.Status("Patching erfolgreich durchgeführt!");
    boxes_.Show("Fertig", "Q-K", MessageIcon::None, MessageButtons::Ok);
    return true;
}

// The Launcher is built whole, block included, beside the runtime first; only then are
// the files moved, so the real runtime never receives a block.
bool InstallSequence::rename(const InstallRequest& request, const LauncherSettings& launcher) {
    const std::string staging = ProjectFile(request.projectFolder, kStagedLauncherName);
    RemoveFile(staging);  // a leftover of an interrupted earlier install
    FileError failure;
    if (!Aus_Resource_Speichern(resources_, kLauncherResourceId, staging, &failure)) {
        ReportCompilationError(failure);
        return false;
    }
    if (launcher.mouse) report_.Status("Mauseinträge werden geschrieben");
    if (launcher.logo) report_.Status("Bildeinträge werden geschrieben");
    const PropertyBag bag = BuildSettingsBag(launcher);
    if (!AppendSettingsBlock(staging, bag, &failure)) {
        RemoveFile(staging);
        ReportCompilationError(failure);
        return false;
    }
    if (!Deploy(request, staging)) {
        RemoveFile(staging);
        return false;
    }
    return true;
}

bool InstallSequence::Deploy(const InstallRequest& request, const std::string& staging) {
    const std::string& folder = request.projectFolder;
    const std::string launcher = ProjectFile(folder, kRuntimeName);
    const std::string oldLauncher = ProjectFile(folder, kSetAsideLauncherName);
    MoveJournal journal;
    FileError failure;
    if (request.mode == kFreshProject) {
        if (!journal.Move(launcher, ProjectFile(folder, kMovedRuntimeName), &failure)) {
            boxes_.Show(NotMovedMessage("RPG_RT.exe", failure), " Fehler", MessageIcon::Critical,
                        MessageButtons::Ok);
            return false;
        }
        const std::string ini = ProjectFile(folder, kGameIniName);
        if (FileExists(ini) && !journal.Move(ini, ProjectFile(folder, kMovedIniName), &failure)) {
            journal.RollBack();
            boxes_.Show(NotMovedMessage("RPG_RT.ini", failure), " Fehler", MessageIcon::Critical,
                        MessageButtons::Ok);
            return false;
        }
    } else if (request.mode == kPatchedProject) {
        // The earlier Launcher stays until the new one stands in its place.
        RemoveFile(oldLauncher);
        if (FileExists(launcher) && !journal.Move(launcher, oldLauncher, &failure)) {
            boxes_.Show(NotMovedMessage("RPG_RT.exe", failure), " Fehler", MessageIcon::Critical,
                        MessageButtons::Ok);
            return false;
        }
    }
    if (!journal.Move(staging, launcher, &failure)) {
        journal.RollBack();
        ReportCompilationError(failure);
        return false;
    }
    RemoveFile(oldLauncher);
    return true;
}

void InstallSequence::ReportCompilationError(const FileError& failure) {
    boxes_.Show("There was an error during compilation\r\n\r\n" + failure.description, "Error",
                MessageIcon::Critical, MessageButtons::Ok);
}

}  // namespace qm
