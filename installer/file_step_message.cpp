#include "installer/file_step_message.h"

#include "installer/project_files.h"
#include "platform/os/system_text.h"

namespace qm {
namespace {

// Whether the rollback put every file back, and if not, which.
std::string RollBackNote(const std::vector<std::string>& notPutBack) {
    if (notPutBack.empty()) return "Das Projekt bleibt unverändert.";
    std::string note = "Nicht zurückgesetzt werden konnten:";
    for (std::size_t i = 0; i < notPutBack.size(); ++i)
        note += (i == 0 ? " " : ", ") + notPutBack[i];
    return note + ".";
}

}  // namespace

std::string FileStepMessage(const FileStepFailure& failed) {
    const FileErrorWords words = ExplainFileError(failed.error.cause);
    std::string text = "Die Datei " + failed.file + " konnte nicht " + failed.action + " werden";
    text += words.reason.empty() ? "." : ": " + words.reason + ".";
    text += " " + RollBackNote(failed.notPutBack) + " " + words.advice;
    const std::string system = SystemWording(failed.error);
    return system.empty() ? text : text + "\r\n" + system;
}

void NameFailedRename(FileStepFailure& failed, const char* from, const char* to,
                      const char* action) {
    const bool inTheWay = failed.error.cause == FileCause::kNameTaken;
    failed.file = ShownName(inTheWay ? to : from);
    failed.action = inTheWay ? "angelegt" : action;
}

}  // namespace qm
