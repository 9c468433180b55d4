#include "wizard/folder_recovery.h"

#include "installer/project_files.h"
#include "platform/file_steps/staged_files.h"

namespace qm::wizard {
namespace {

// The name without its folder, as a message shows it.
std::string Shown(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

class Recovery {
public:
    Recovery(FileLayer& files, const std::string& folder) : files_(files), names_(folder) {}

    void RemovePartFiles() {
        for (const std::string* name : {&names_.runtime, &names_.ini, &names_.movedRuntime,
                                        &names_.movedIni, &names_.readyLauncher})
            if (files_.IsFile(PartName(*name)))
                Did(RemoveName(files_, PartName(*name), "", nullptr),
                    Shown(PartName(*name)) + " entfernt (nur halb geschrieben)");
    }

    // An install writes the whole Launcher first and RPG.res after it: with both there,
    // all the Launcher needs is there (the ini may still lack its second name), so it goes
    // in. Without RPG.res the install had changed nothing else yet.
    bool SettleReadyLauncher() {
        if (!files_.IsFile(names_.readyLauncher)) return true;
        if (!files_.IsFile(names_.movedRuntime))
            return Did(files_.Remove(names_.readyLauncher, nullptr),
                       Shown(names_.readyLauncher) + " entfernt (die Installation hatte noch nichts geändert)");
        if (!files_.IsFile(names_.movedIni) && files_.IsFile(names_.ini) &&
            !Did(AddName(files_, names_.ini, names_.movedIni, nullptr),
                 "RPG_RT.ini erhielt den Namen RPG.ini (die Installation wird abgeschlossen)"))
            return false;
        return Did(MoveOverName(files_, names_.readyLauncher, names_.runtime, names_.movedRuntime,
                                nullptr),
                   Shown(names_.readyLauncher) + " ersetzt RPG_RT.exe (die Installation wird abgeschlossen)");
    }

    // No steps of ours take RPG_RT.exe's name away, but earlier builds' did: the runtime
    // gets its own names back.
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
    void DropSecondIniName() {
        if (!files_.IsFile(names_.ini) || !files_.IsFile(names_.movedIni) ||
            !SameBytes(files_, names_.ini, names_.movedIni))
            return;
        const bool installed = files_.IsFile(names_.movedRuntime);
        const std::string& second = installed ? names_.ini : names_.movedIni;
        const std::string& kept = installed ? names_.movedIni : names_.ini;
        Did(RemoveName(files_, second, kept, nullptr),
            Shown(second) + " entfernt (ein zweiter Name von " + Shown(kept) + ")");
    }

    std::vector<std::string> done;

private:
    bool Did(bool succeeded, const std::string& what) {
        if (succeeded) done.push_back(what);
        return succeeded;
    }

    FileLayer& files_;
    const ProjectNames names_;
};

}  // namespace

// Each stage relies on the one before it having finished: after a failed one the folder
// is left in a state the next attempt starts from.
std::vector<std::string> RecoverProjectFolder(FileLayer& files, const std::string& folder) {
    Recovery recovery(files, folder);
    recovery.RemovePartFiles();
    if (recovery.SettleReadyLauncher() && recovery.ReturnNamelessRuntime())
        recovery.DropSecondIniName();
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
