#include "installer/folder_run.h"

#include <algorithm>
#include <string_view>

#include "installer/file_step_message.h"

namespace qm {
namespace {

constexpr std::string_view kRuntimeLine = "runtime read-only\r\n";
constexpr std::string_view kIniLine = "ini read-only\r\n";

bool Holds(const Bytes& content, std::string_view line) {
    return std::search(content.begin(), content.end(), line.begin(), line.end()) != content.end();
}

// A file of the staging form that stood before the run would be taken for the run's own
// by the recovery: the run refuses to start beside one.
const std::string* StagingNameTaken(FileLayer& files, const ProjectNames& names,
                                    std::string& part) {
    if (files.IsFile(names.readyLauncher)) return &names.readyLauncher;
    for (const std::string* name : {&names.runtime, &names.ini, &names.movedRuntime,
                                    &names.movedIni, &names.readyLauncher}) {
        part = PartName(*name);
        if (files.IsFile(part)) return &part;
    }
    return nullptr;
}

std::string Shown(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

}  // namespace

Bytes JournalContent(const ReadOnlyRecord& record) {
    std::string text;
    if (record.runtime) text += kRuntimeLine;
    if (record.ini) text += kIniLine;
    return Bytes(text.begin(), text.end());
}

ReadOnlyRecord ParseJournal(const Bytes& content) {
    return {Holds(content, kRuntimeLine), Holds(content, kIniLine)};
}

FolderRun::Start FolderRun::Begin(FileStepFailure& failure) {
    if (files_.IsFile(names_.journal)) {
        Bytes content;
        HeldFile probe;
        return files_.Hold(names_.journal, probe, content) == HoldOutcome::kHeldByAnother
                   ? Start::kInUse
                   : Start::kInterrupted;
    }
    for (const char* name : {kRuntimeName, kGameIniName, kMovedRuntimeName, kMovedIniName}) {
        if (files_.IsLink(ProjectFile(names_.folder, name))) {
            failure = {ShownName(name), "geändert", {0, "", FileCause::kLink}, {}};
            return Start::kRefused;
        }
    }
    std::string part;
    if (const std::string* taken = StagingNameTaken(files_, names_, part)) {
        failure = {Shown(*taken), "angelegt", {0, "", FileCause::kNameTaken}, {}};
        return Start::kRefused;
    }
    const bool installed = files_.IsFile(names_.movedRuntime);
    const ReadOnlyRecord record{
        files_.IsReadOnly(installed ? names_.movedRuntime : names_.runtime),
        files_.IsReadOnly(installed ? names_.movedIni : names_.ini)};
    if (!files_.CreateHeld(names_.journal, JournalContent(record), journal_, &failure.error)) {
        // Another wizard made it a moment ago.
        if (failure.error.cause == FileCause::kNameTaken) return Start::kInUse;
        failure.file = ShownName(kJournalName);
        failure.action = "angelegt";
        return Start::kRefused;
    }
    return Start::kStarted;
}

void FolderRun::End() {
    if (journal_.held() && !keep_) files_.Remove(names_.journal, nullptr);
    journal_.Release();
}

std::string FolderRunRefusal(FolderRun::Start start, const FileStepFailure& failure) {
    switch (start) {
        case FolderRun::Start::kInUse:
            return "Der Projektordner wird gerade von einem zweiten Assistenten geändert. Das "
                   "Projekt bleibt unverändert. Bitte warten, bis dieser fertig ist, und es dann "
                   "erneut versuchen.";
        case FolderRun::Start::kInterrupted:
            return "Eine frühere Installation oder Deinstallation in diesem Projektordner wurde "
                   "unterbrochen. Das Projekt bleibt unverändert. Bitte den Projektordner "
                   "erneut wählen. Dann wird er wieder in Ordnung gebracht.";
        case FolderRun::Start::kRefused:
        case FolderRun::Start::kStarted:
            break;
    }
    return FileStepMessage(failure);
}

}  // namespace qm
