/*
 * Keeps the drive and folder picked for the project and decides on OK whether the wizard takes
 * that folder. A drive change runs from ChangeDrive into DriveChange, which adopts the drive's
 * current folder or falls back to C:, while Load sets the starting values of both. ClickOk tests
 * the folder in steps, the path length, a recovery, then the files present, and either refuses
 * with the chooser still open or hands the folder to the wizard and closes.
 */
#include "wizard/chooser.h"

#include <cctype>

#include "platform/os/files.h"
#include "wizard/folder_recovery.h"
#include "wizard/patch_removal.h"
#include "installer/project_files.h"

namespace qm::wizard {
namespace {

bool SameDriveLetter(const std::string& entry, const std::string& letterAndColon) {
    return entry.size() >= 2 && entry[1] == ':' &&
           std::tolower(static_cast<unsigned char>(entry[0])) ==
               std::tolower(static_cast<unsigned char>(letterAndColon[0]));
}

}  // namespace

void Chooser::Load() {
    open_ = true;
    // Selected first because DriveChange writes folder_ too; the choice below then replaces that
    // value.
    SelectDrive("C:");
    const std::string& remembered = wizard_.ProjectFolder();
    if (PathExist(kDefaultProjectFolder))
        folder_ = kDefaultProjectFolder;
    else if (!remembered.empty() && PathExist(remembered))
        folder_ = remembered;
    else
        folder_ = "C:\\";  // also when the remembered folder has gone meanwhile
}

void Chooser::SelectDrive(const std::string& letterAndColon) {
    std::string entry = letterAndColon;
    // The list's own entry replaces the bare letter, so that drive_ compares equal to a line of
    // the drive list; "C:" stays as it is when no entry matches.
    for (const std::string& candidate : browser_.DriveEntries())
        if (SameDriveLetter(candidate, letterAndColon)) entry = candidate;
    ChangeDrive(entry);
}

void Chooser::ChangeDrive(const std::string& driveEntry) {
    if (driveEntry == drive_) return;
    drive_ = driveEntry;
    DriveChange();
}

void Chooser::DriveChange() {
    if (std::optional<std::string> current = browser_.CurrentFolderOnDrive(drive_)) {
        folder_ = *current;
        return;
    }
    // SelectDrive below comes back into this method through ChangeDrive, at most one level deeper.
    const char* message = drive_ == "a:" ? "Keine Diskette im Laufwerk!"
                                         : "Auf das Laufwerk kann nicht zugegriffen werden!";
    boxes_.Show(message, "Lesefehler", MessageIcon::Warning, MessageButtons::Ok);
    // Falling back to C: when C: itself is unreadable would repeat forever.
    if (SameDriveLetter(drive_, "C:")) return;
    SelectDrive("C:");
}

void Chooser::Refuse(const char* message) {
    boxes_.Show(message, " Fehler", MessageIcon::Critical, MessageButtons::Ok);
}

void Chooser::Close() {
    if (!open_) return;
    // Cleared before the handler runs, so a second Close does nothing and the handler runs once
    // per opening.
    open_ = false;
    if (closeHandler_) closeHandler_();
}

void Chooser::ClickOk() {
    // A folder taken after step 1 would change the files without renewing the title.
    if (!wizard_.FolderChoosable()) {
        Close();
        return;
    }
    const std::string candidate = folder_;
    // Checked first: beyond the limit Windows may not even see the project's files.
    if (!ProjectNamesFit(candidate)) {
        Refuse("Der Ordnerpfad ist zu lang. Von dort lässt sich das Spiel nicht starten.");
        return;
    }
    const std::vector<std::string> recovered = RecoverProjectFolder(files_, candidate);
    if (!recovered.empty())
        boxes_.Show(RecoveryMessage(recovered), "Q-K", MessageIcon::Information,
                    MessageButtons::Ok);
    if (!FileExists(ProjectFile(candidate, kRuntimeName))) {
        Refuse("RPG_RT.exe wurde nicht gefunden");
    } else if (FileExists(ProjectFile(candidate, kMovedRuntimeName))) {
        // The wizard has the folder before the chooser closes, and the chooser closes before the
        // next call, so boxes raised there no longer belong to its window.
        wizard_.AcceptFolder(candidate, kPatchedProject);
        Close();
        maus(wizard_, boxes_, files_);
    } else if (FileExists(ProjectFile(candidate, kGameIniName))) {
        wizard_.AcceptFolder(candidate, kFreshProject);
        wizard_.EnableForward();
        Close();
    } else {
        Refuse("RPG_RT.ini wurde nicht gefunden");
    }
}

}  // namespace qm::wizard
