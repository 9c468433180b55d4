#include "installer/install_sequence.h"

#include "installer/launcher_deployment.h"
#include "platform/file_steps/staged_files.h"
#include "platform/file_steps/undo_journal.h"

namespace qm {
namespace {

constexpr const char* kNoTitleMessage =
    "Der Spieltitel konnte nicht gelesen werden. Bitte RPG_RT.ini prüfen und den "
    "Projektordner erneut wählen.";

}  // namespace

bool Aus_Resource_Speichern(FileLayer& files, const ResourceReader& resources, int Res_ID,
                            const PropertyBag& bag, const std::string& Save_File,
                            FileError* error) {
    Bytes launcher;
    if (!resources(Res_ID, launcher)) {
        if (error) *error = {0, "Die Launcher-Ressource fehlt im Programm."};
        return false;
    }
    AppendSettingsBlock(launcher, bag);
    return WriteStaged(files, Save_File, launcher, error);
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
    Bytes runtime;
    if (request.menus) {
        FileError failure;
        if (!files_.Read(request.runtimePath, runtime, &failure)) {
            ReportRuntimeError(failure);
            return false;
        }
        // A runtime of another version would be installed without the behaviours asked
        // for. Only the bytes in memory have changed: the user may go back and tick
        // "Nessuna opzione Menù".
        if (!PatchMenus(runtime, *request.menus)) {
            report_.Refused();
            boxes_.Show(kMenuSpotsMissingMessage, " Fehler", MessageIcon::Critical,
                        MessageButtons::Ok);
            return false;
        }
        // With a Launcher to come the new bytes go to RPG.res as part of its steps;
        // otherwise the runtime gets them where it stands.
        if (!request.launcher &&
            !ReplaceStaged(files_, request.runtimePath, runtime, &failure)) {
            ReportRuntimeError(failure);
            return false;
        }
    }
    pump_();
    if (request.launcher &&
        !rename(request, *request.launcher, request.menus ? &runtime : nullptr)) {
        report_.Status("");  // the progress it showed came to nothing
        return false;
    }
    pump_();
    report_.Succeeded();
    report_.Status("Patching erfolgreich durchgeführt!");
    boxes_.Show("Fertig", "Q-K", MessageIcon::None, MessageButtons::Ok);
    return true;
}

// The Launcher is built whole, block included, under a name of its own first; only then
// does it take the runtime's place, so the real runtime never receives a block.
bool InstallSequence::rename(const InstallRequest& request, const LauncherSettings& launcher,
                             const Bytes* patchedRuntime) {
    const std::string& folder = request.projectFolder;
    const std::string ready = ProjectFile(folder, kReadyLauncherName);
    if (launcher.mouse) report_.Status("Mauseinträge werden geschrieben");
    if (launcher.logo) report_.Status("Bildeinträge werden geschrieben");
    FileError failure;
    if (!Aus_Resource_Speichern(files_, resources_, kLauncherResourceId,
                                BuildSettingsBag(launcher), ready, &failure)) {
        ReportCompilationError(failure);
        return false;
    }
    // Taken back last: while RPG.res stands, the ready Launcher tells the recovery to finish
    // the install. Once it has taken RPG_RT.exe's place it has nothing left to undo.
    UndoJournal journal;
    journal.Add("", [this, ready] { return !files_.IsFile(ready) || files_.Remove(ready, nullptr); });
    FileStepFailure failed;
    if (!PutLauncherInPlace(files_, folder, request.mode == kPatchedProject, patchedRuntime,
                            journal, failed)) {
        boxes_.Show("Die Datei " + failed.file + " konnte nicht " + failed.action + " werden. " +
                        RollBackNote(failed.notPutBack) + "\r\n" + failed.error.description,
                    " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    return true;
}

void InstallSequence::ReportRuntimeError(const FileError& failure) {
    boxes_.Show("Fehler: " + std::to_string(failure.code) + "\r\n" + failure.description,
                " Fehler", MessageIcon::Critical, MessageButtons::Ok);
}

void InstallSequence::ReportCompilationError(const FileError& failure) {
    boxes_.Show("There was an error during compilation\r\n\r\n" + failure.description, "Error",
                MessageIcon::Critical, MessageButtons::Ok);
}

}  // namespace qm
