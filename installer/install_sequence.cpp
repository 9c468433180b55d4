#include "installer/install_sequence.h"

#include "installer/file_step_message.h"
#include "installer/folder_run.h"
#include "installer/launcher_deployment.h"
#include "installer/launcher_removal.h"
#include "installer/pe_resources.h"
#include "platform/file_steps/staged_files.h"
#include "platform/file_steps/undo_journal.h"

namespace qm {
namespace {

// What the Launcher needs of a runtime that is not read whole: its headers and the section
// of its resources, a few kilobytes where the whole may be megabytes.
bool ReadRuntimeResources(FileLayer& files, const std::string& path, Bytes& image) {
    constexpr std::size_t kHeadSize = 4096;  // a linker's headers fit in one page
    Bytes head;
    if (!files.ReadPart(path, 0, kHeadSize, head, nullptr)) return false;
    return ReadResourceImage(
        head,
        [&](std::uint64_t offset, std::uint32_t size, Bytes& content) {
            return files.ReadPart(path, offset, size, content, nullptr);
        },
        image);
}

}  // namespace

bool WriteLauncherFile(FileLayer& files, const ResourceReader& resources, int resourceId,
                       const PropertyBag& bag, const std::string& path, FileError* error,
                       const Bytes* runtime) {
    Bytes launcher;
    if (!resources(resourceId, launcher)) {
        if (error) *error = {0, "Die Launcher-Ressource fehlt im Programm."};
        return false;
    }
    // In memory, before the one staged write: a runtime without an icon, or one that does
    // not read, leaves the Launcher as it is.
    if (runtime) TakeOverRuntimeIcons(launcher, *runtime);
    AppendSettingsBlock(launcher, bag);
    return WriteStaged(files, path, launcher, error);
}

void InstallSequence::Run(const InstallRequest& request) {
    if (running_) return;
    running_ = true;
    Sequence(request);
    running_ = false;
}

bool InstallSequence::Sequence(const InstallRequest& request) {
    // A drive taken out after the folder was chosen: nothing can be done there, and the
    // way back to step 1 stays open.
    if (!IsFolder(request.projectFolder)) {
        boxes_.Show("Der Projektordner " + request.projectFolder +
                        " ist nicht mehr da. Bitte zu Schritt 1 zurückgehen und den "
                        "Projektordner erneut wählen.",
                    " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    // Neither mouse layer nor logo in an installed folder: the Launcher goes, as a removal
    // takes it, and the runtime keeps only the menu bytes.
    const bool takeLauncherOut = !request.launcher && request.mode == kPatchedProject;
    // A run that changes nothing needs no hold on the folder.
    const bool changesFiles = request.menus || request.launcher || takeLauncherOut;
    FolderRun run(files_, request.projectFolder);
    FileStepFailure refusal;
    const FolderRun::Start start = changesFiles ? run.Begin(refusal) : FolderRun::Start::kStarted;
    if (start != FolderRun::Start::kStarted) {
        report_.Refused();
        boxes_.Show(FolderRunRefusal(start, refusal), " Fehler", MessageIcon::Critical,
                    MessageButtons::Ok);
        return false;
    }
    report_.Started();
    Bytes runtime;
    Bytes unpatched;
    if (request.menus) {
        FileError failure;
        if (!files_.Read(request.runtimePath, runtime, &failure)) {
            run.End();
            ReportRuntimeError(request.runtimePath, "gelesen", failure);
            return false;
        }
        if (takeLauncherOut) unpatched = runtime;
        // A runtime of another version would be installed without the behaviours asked
        // for; a row it lacks whose option asks for nothing to change hinders nothing. Only
        // the bytes in memory have changed: the user may go back and tick "Nessuna opzione
        // Menù".
        if (!HasTheRowsToChange(PatchMenus(runtime, *request.menus), *request.menus)) {
            report_.Refused();
            run.End();
            boxes_.Show(kChosenMenuSpotsMissingMessage, " Fehler", MessageIcon::Critical,
                        MessageButtons::Ok);
            return false;
        }
        // With a Launcher to come or to go the new bytes go to RPG.res as part of its
        // steps; otherwise the runtime gets them where it stands.
        if (!request.launcher && !takeLauncherOut &&
            !ReplaceStaged(files_, request.runtimePath, runtime,
                           ReadOnlyRuleFor(kRuntimeName, Stage::kFresh, request.runtimePath),
                           &failure)) {
            run.End();
            ReportRuntimeError(request.runtimePath, "geschrieben", failure);
            return false;
        }
    }
    pump_();
    FileStepFailure failed;
    if (request.launcher &&
        !DeployLauncher(request, *request.launcher, request.menus ? &runtime : nullptr, failed)) {
        report_.Status("");  // the progress it showed came to nothing
        return Failed(run, failed);
    }
    if (takeLauncherOut &&
        !RemoveLauncher(request, request.menus ? &runtime : nullptr, unpatched, failed))
        return Failed(run, failed);
    pump_();
    run.End();
    report_.Succeeded();
    report_.Status(takeLauncherOut ? "Klickwerk entfernt, Patching erfolgreich!"
                                   : "Patching erfolgreich durchgeführt!");
    boxes_.Show("Fertig", "Q-K", MessageIcon::None, MessageButtons::Ok);
    return true;
}

bool InstallSequence::Failed(FolderRun& run, const FileStepFailure& failed) {
    if (!failed.notPutBack.empty()) run.KeepForRecovery();
    run.End();
    ReportFileStepFailure(failed);
    return false;
}

// RPG.res gets the new menu bytes while the Launcher still stands, then takes RPG_RT.exe's
// place: the folder ends as a project as it ships, with those bytes.
bool InstallSequence::RemoveLauncher(const InstallRequest& request, const Bytes* patchedRuntime,
                                     const Bytes& unpatched, FileStepFailure& failed) {
    UndoJournal journal;
    const std::string runtime = ProjectFile(request.projectFolder, kMovedRuntimeName);
    const ReadOnlyRule keepReadOnly =
        ReadOnlyRuleFor(kMovedRuntimeName, Stage::kInstalled, runtime);
    if (patchedRuntime) {
        if (!ReplaceStaged(files_, runtime, *patchedRuntime, keepReadOnly, &failed.error)) {
            failed.file = ShownName(kMovedRuntimeName);
            failed.action = "geschrieben";
            return false;
        }
        journal.Add(ShownName(kMovedRuntimeName), [this, runtime, &unpatched, keepReadOnly] {
            return ReplaceStaged(files_, runtime, unpatched, keepReadOnly, nullptr);
        });
    }
    if (!TakeLauncherOut(files_, request.projectFolder, journal, failed)) return false;
    journal.Commit();
    return true;
}

// The Launcher is built whole, block included, under its waiting name first; only then
// does it take the runtime's place, so the real runtime never receives a block.
bool InstallSequence::DeployLauncher(const InstallRequest& request,
                                     const LauncherSettings& launcher,
                                     const Bytes* patchedRuntime, FileStepFailure& failed) {
    const std::string& folder = request.projectFolder;
    const std::string ready = ProjectFile(folder, kReadyLauncherName);
    if (launcher.mouse) report_.Status("Mauseinträge werden geschrieben");
    if (launcher.logo) report_.Status("Bildeinträge werden geschrieben");
    // The bytes that become RPG.res give the Launcher the game's icon; without a menu patch
    // only the runtime's resources are read.
    Bytes standing;
    const Bytes* runtime = patchedRuntime;
    if (!runtime && ReadRuntimeResources(files_, request.runtimePath, standing)) runtime = &standing;
    if (!WriteLauncherFile(files_, resources_, kLauncherResourceId, BuildSettingsBag(launcher),
                           ready, &failed.error, runtime)) {
        failed.file = ShownName(kReadyLauncherName);
        failed.action = "geschrieben";
        return false;
    }
    // Taken back last: while RPG.res stands, the ready Launcher tells the recovery to finish
    // the install. Once it has taken RPG_RT.exe's place it has nothing left to undo.
    UndoJournal journal;
    journal.Add("", [this, ready] {
        return !files_.IsFile(ready) ||
               RemoveName(files_, ready, ReadOnlyRuleFor(kReadyLauncherName, Stage::kMidRun),
                          nullptr);
    });
    if (!PutLauncherInPlace(files_, folder, request.mode == kPatchedProject, patchedRuntime,
                            journal, failed))
        return false;
    journal.Commit();
    return true;
}

void InstallSequence::ReportFileStepFailure(const FileStepFailure& failed) {
    boxes_.Show(FileStepMessage(failed), " Fehler", MessageIcon::Critical, MessageButtons::Ok);
}

void InstallSequence::ReportRuntimeError(const std::string& runtimePath, const char* action,
                                         const FileError& failure) {
    ReportFileStepFailure({runtimePath.substr(runtimePath.find_last_of("\\/") + 1), action,
                           failure, {}});
}

}  // namespace qm
