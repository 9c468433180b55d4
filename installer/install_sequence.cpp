#include "installer/install_sequence.h"

#include "installer/menu_patcher.h"
#include "installer/settings_block.h"
#include "platform/move_journal.h"
#include "wizard/project_files.h"

namespace qm {
namespace {

using wizard::Control;

constexpr const char* kStagedLauncherName = "\\RPG_RT.qm-new";
constexpr const char* kOldLauncherName = "\\RPG_RT.qm-old";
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

void InstallSequence::Run() {
    if (running_) return;
    running_ = true;
    Sequence();
    running_ = false;
}

bool InstallSequence::Sequence() {
    // The Launcher finds the game's window by its title, and without one it starts no
    // game at all: nothing is changed until the folder gives a title.
    if (!wizard_.GameTitleRead() || wizard_.GameTitle().empty()) {
        boxes_.Show(kNoTitleMessage, " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    wizard_.SetEnabled(Control::back, false);
    const std::string runtime = wizard_.TargetRuntimePath();
    Bytes unpatched;
    const bool patching = !wizard_.IsTicked(Control::Check11);
    if (patching) {
        ReadWholeFile(runtime, unpatched);
        FileError failure;
        if (!PatchRuntimeMenus(wizard_, &failure)) {
            boxes_.Show("Fehler: " + std::to_string(failure.code) + "\r\n" + failure.description,
                        " Fehler", MessageIcon::Critical, MessageButtons::Ok);
            return false;
        }
    }
    pump_();
    const bool deploy = !wizard_.IsTicked(Control::Check8) ||
                        (!wizard_.IsTicked(Control::Check9) && !wizard_.LogoPath().empty());
    if (deploy && !rename()) {
        // The folder goes back to how it was before the click, menu bytes included.
        if (patching) ReplaceFileContent(runtime, unpatched);
        return false;
    }
    pump_();
    wizard_.SetEnabled(Control::Label23, false);
    wizard_.SetStatus("Patching erfolgreich durchgeführt!");
    boxes_.Show("Fertig", "Q-K", MessageIcon::None, MessageButtons::Ok);
    return true;
}

// The Launcher is built whole, block included, beside the runtime first; only then are
// the files moved, so the real runtime never receives a block.
bool InstallSequence::rename() {
    const std::string staging = ProjectFile(wizard_.ProjectFolder(), kStagedLauncherName);
    RemoveFile(staging);  // a leftover of an interrupted earlier install
    FileError failure;
    if (!Aus_Resource_Speichern(resources_, kLauncherResourceId, staging, &failure)) {
        ReportCompilationError(failure);
        return false;
    }
    if (!wizard_.IsTicked(Control::Check8)) wizard_.SetStatus("Mauseinträge werden geschrieben");
    if (!wizard_.IsTicked(Control::Check9) && !wizard_.LogoChoice().empty())
        wizard_.SetStatus("Bildeinträge werden geschrieben");
    const PropertyBag bag = BuildSettingsBag(wizard_, wizard_.LogoPicture());
    if (!AppendSettingsBlock(staging, bag, &failure)) {
        RemoveFile(staging);
        ReportCompilationError(failure);
        return false;
    }
    if (!Deploy(staging)) {
        RemoveFile(staging);
        return false;
    }
    return true;
}

bool InstallSequence::Deploy(const std::string& staging) {
    const std::string& folder = wizard_.ProjectFolder();
    const std::string launcher = ProjectFile(folder, kRuntimeName);
    const std::string oldLauncher = ProjectFile(folder, kOldLauncherName);
    MoveJournal journal;
    FileError failure;
    if (wizard_.installMode() == wizard::kFreshProject) {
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
    } else if (wizard_.installMode() == wizard::kPatchedProject) {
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
