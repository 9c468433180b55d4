// A run of ours that changes a project folder: an install, a layer-off install or a
// removal. For its whole life it holds the folder's journal, opened without sharing, so a
// second wizard changes nothing meanwhile; the journal also records the read-only
// attributes that the recovery puts back should the run be cut off.
#pragma once

#include <string>

#include "installer/project_files.h"

namespace qm {

// What the journal records: which of the game's files carried the read-only attribute.
struct ReadOnlyRecord {
    bool runtime = false;
    bool ini = false;
};
Bytes JournalContent(const ReadOnlyRecord& record);
ReadOnlyRecord ParseJournal(const Bytes& content);

class FolderRun {
public:
    enum class Start {
        kStarted,
        kInUse,        // a second wizard holds the folder
        kInterrupted,  // a cut-off run's journal stands: the recovery must see the folder first
        kRefused,      // a file is in the way, or the journal cannot be written
    };

    FolderRun(FileLayer& files, const std::string& folder)
        : files_(files), names_(folder) {}
    FolderRun(const FolderRun&) = delete;
    FolderRun& operator=(const FolderRun&) = delete;
    ~FolderRun() { End(); }

    // Takes the folder. On kRefused, `failure` names the file and the cause: a project
    // file that is a link (no step may change what lies outside the folder), or a file of
    // the staging form that the run would take for its own.
    Start Begin(FileStepFailure& failure);
    // The rollback could not put every file back: the journal stays for the recovery.
    void KeepForRecovery() { keep_ = true; }
    // Lets the folder go, before the run's last box: a started run takes its journal away,
    // unless the folder was left between two states.
    void End();

private:
    FileLayer& files_;
    const ProjectNames names_;
    HeldFile journal_;
    bool keep_ = false;
};

// The box text for a run that did not start.
std::string FolderRunRefusal(FolderRun::Start start, const FileStepFailure& failure);

}  // namespace qm
