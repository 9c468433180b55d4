#include "wizard/folder_recovery.h"

#include "installer/folder_run.h"
#include "installer/project_files.h"
#include "installer/settings_block.h"
#include "platform/file_steps/staged_files.h"

namespace qm::wizard {
namespace {

// The name without its folder, as a message shows it.
std::string Shown(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

class Recovery {
public:
    Recovery(FileLayer& files, const std::string& folder) : files_(files), names_(folder) {}

    // A run of ours was cut off here when its journal stands and no other wizard holds it:
    // then, and only then, the files of the staging form are ours.
    bool TakeJournal() {
        if (!files_.IsFile(names_.journal)) return false;
        Bytes content;
        if (files_.Hold(names_.journal, journal_, content) != HoldOutcome::kHeld) return false;
        record_ = ParseJournal(content);
        return true;
    }

    bool RemovePartFiles() {
        bool all = true;
        for (const std::string* name : {&names_.runtime, &names_.ini, &names_.movedRuntime,
                                        &names_.movedIni, &names_.readyLauncher}) {
            const std::string part = PartName(*name);
            if (files_.IsFile(part))
                all &= Did(RemoveName(files_, part, ReadOnlyRuleFor(("\\" + Shown(part)).c_str(),
                                                                    Stage::kMidRun),
                                      nullptr),
                           Shown(part) + " entfernt (nur halb geschrieben)");
        }
        return all;
    }

    // An install writes the whole Launcher first and RPG.res after it: with both there,
    // all the Launcher needs is there (the ini may still lack its second name), so it goes
    // in. Without RPG.res the install had changed nothing else yet. A file under the
    // Launcher's waiting name that holds no settings block is no Launcher of ours.
    bool SettleReadyLauncher() {
        if (!files_.IsFile(names_.readyLauncher)) return true;
        Bytes launcher;
        if (!files_.Read(names_.readyLauncher, launcher, nullptr) ||
            ParseSettingsBlock(launcher).empty()) {
            done.push_back(Shown(names_.readyLauncher) +
                           " blieb, wie es war (kein Launcher dieses Assistenten)");
            return true;
        }
        if (!files_.IsFile(names_.movedRuntime))
            return Did(RemoveName(files_, names_.readyLauncher,
                                  ReadOnlyRuleFor(kReadyLauncherName, Stage::kMidRun), nullptr),
                       Shown(names_.readyLauncher) +
                           " entfernt (die Installation hatte noch nichts geändert)");
        if (!files_.IsFile(names_.movedIni) && files_.IsFile(names_.ini) &&
            !Did(AddName(files_, names_.ini, names_.movedIni, nullptr),
                 "RPG_RT.ini erhielt den Namen RPG.ini (die Installation wird abgeschlossen)"))
            return false;
        return Did(MoveOverName(files_, names_.readyLauncher, names_.runtime,
                                ReadOnlyRuleFor(kRuntimeName, Stage::kMidRun, names_.movedRuntime),
                                nullptr),
                   Shown(names_.readyLauncher) +
                       " ersetzt RPG_RT.exe (die Installation wird abgeschlossen)");
    }

    // No steps of ours take RPG_RT.exe's name away, but earlier builds' did: the runtime
    // gets its own names back. Only a free name is given, so no file is lost, journal or not.
    bool ReturnNamelessRuntime() {
        if (files_.IsFile(names_.runtime) || !files_.IsFile(names_.movedRuntime)) return true;
        if (!files_.IsFile(names_.ini) && files_.IsFile(names_.movedIni) &&
            !Did(files_.Move(names_.movedIni, names_.ini, nullptr), "RPG.ini heißt wieder RPG_RT.ini"))
            return false;
        return Did(files_.Move(names_.movedRuntime, names_.runtime, nullptr),
                   "RPG.res heißt wieder RPG_RT.exe");
    }

    // The ini under both names: an install that had put the Launcher in, or a removal that
    // had not yet taken it out, keeps RPG.ini; a removal that had put the runtime back keeps
    // RPG_RT.ini. Only a true second name goes: two different files both stay.
    bool DropSecondIniName() {
        if (!files_.IsFile(names_.ini) || !files_.IsFile(names_.movedIni) ||
            !SameBytes(files_, names_.ini, names_.movedIni))
            return true;
        const bool installed = files_.IsFile(names_.movedRuntime);
        const std::string& second = installed ? names_.ini : names_.movedIni;
        const std::string& kept = installed ? names_.movedIni : names_.ini;
        return Did(RemoveName(files_, second,
                              ReadOnlyRuleFor(installed ? kGameIniName : kMovedIniName,
                                              Stage::kMidRun, kept),
                              nullptr),
                   Shown(second) + " entfernt (ein zweiter Name von " + Shown(kept) + ")");
    }

    // Each of the game's files that carried the read-only attribute when the run began
    // gets it back, under the name it now has.
    bool PutReadOnlyBack() {
        const bool installed = files_.IsFile(names_.movedRuntime);
        bool all = true;
        for (const auto& [readOnly, path] :
             {std::pair{record_.runtime, installed ? names_.movedRuntime : names_.runtime},
              std::pair{record_.ini, installed ? names_.movedIni : names_.ini}})
            if (readOnly && files_.IsFile(path) && !files_.IsReadOnly(path))
                all &= Did(files_.SetReadOnly(path, true, nullptr),
                           Shown(path) + " ist wieder schreibgeschützt");
        return all;
    }

    // The folder is whole: the cut-off run has nothing left to finish or undo.
    void DropJournal() { files_.Remove(names_.journal, nullptr); }

    std::vector<std::string> done;

private:
    bool Did(bool succeeded, const std::string& what) {
        if (succeeded) done.push_back(what);
        return succeeded;
    }

    FileLayer& files_;
    const ProjectNames names_;
    HeldFile journal_;
    ReadOnlyRecord record_;
};

}  // namespace

// Each stage relies on the one before it having finished: after a failed one the folder
// keeps its journal and is left in a state the next attempt starts from.
std::vector<std::string> RecoverProjectFolder(FileLayer& files, const std::string& folder) {
    Recovery recovery(files, folder);
    if (!recovery.TakeJournal()) {
        recovery.ReturnNamelessRuntime();
        return recovery.done;
    }
    if (recovery.RemovePartFiles() && recovery.SettleReadyLauncher() &&
        recovery.ReturnNamelessRuntime() && recovery.DropSecondIniName() &&
        recovery.PutReadOnlyBack())
        recovery.DropJournal();
    return recovery.done;
}

std::string RecoveryMessage(const std::vector<std::string>& done) {
    std::string text =
        "Eine frühere Installation oder Deinstallation wurde unterbrochen. Der Projektordner "
        "wurde wieder in Ordnung gebracht:";
    for (const std::string& line : done) text += "\r\n- " + line;
    return text;
}

}  // namespace qm::wizard
