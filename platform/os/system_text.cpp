#include "platform/os/system_text.h"

#include <cctype>

namespace qm {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of the insert sequence at `at` ("%" digits, then an optional "!format!"),
// 0 when none stands there.
std::size_t InsertLength(const std::string& text, std::size_t at) {
    if (text[at] != '%' || at + 1 >= text.size() || !IsDigit(text[at + 1]) || text[at + 1] == '0')
        return 0;
    std::size_t end = at + 1;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end < text.size() && text[end] == '!') {
        const std::size_t close = text.find('!', end + 1);
        if (close != std::string::npos) end = close + 1;
    }
    return end - at;
}

}  // namespace

FileErrorWords ExplainFileError(FileCause cause) {
    switch (cause) {
        case FileCause::kInUse:
            return {"Ein anderes Programm hält sie offen, etwa das laufende Spiel",
                    "Bitte das Spiel schließen und es erneut versuchen."};
        case FileCause::kAccessDenied:
            return {"Der Zugriff wurde verweigert, weil das laufende Spiel sie benutzt, sie "
                    "schreibgeschützt ist oder das Schreibrecht fehlt",
                    "Bitte das Spiel schließen, die Rechte am Projektordner prüfen und es erneut "
                    "versuchen."};
        case FileCause::kDiskFull:
            return {"Das Laufwerk ist voll", "Bitte Platz schaffen und es erneut versuchen."};
        case FileCause::kNotFound:
            return {"Sie oder ihr Ordner wurde nicht gefunden",
                    "Bitte den Projektordner erneut wählen."};
        case FileCause::kWriteProtected:
            return {"Das Laufwerk ist schreibgeschützt",
                    "Bitte den Schreibschutz des Laufwerks aufheben und es erneut versuchen."};
        case FileCause::kNameTaken:
            return {"Eine andere Datei dieses Namens steht im Weg",
                    "Bitte diese Datei umbenennen oder entfernen und es erneut versuchen."};
        case FileCause::kLink:
            return {"Sie ist ein symbolischer Link oder ein anderer Analysepunkt, und der "
                    "Assistent ändert nichts außerhalb des Projektordners",
                    "Bitte den Link durch die Datei selbst ersetzen und es erneut versuchen."};
        case FileCause::kOther:
            break;
    }
    return {"", "Bitte es erneut versuchen."};
}

std::string SystemWording(const FileError& error) {
    if (error.code == 0) return error.description.empty() ? "" : "(" + error.description + ")";
    return "(Fehler " + std::to_string(error.code) +
           (error.description.empty() ? "" : ": " + error.description) + ")";
}

std::string FillInserts(const std::string& text, const std::string& subject) {
    std::string filled;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = InsertLength(text, at);
        if (length == 0) {
            filled += text[at++];
            continue;
        }
        at += length;
        if (!subject.empty()) {
            filled += subject;
            continue;
        }
        // Nothing to put there: drop the blank before the insert, or else the one after.
        if (!filled.empty() && filled.back() == ' ')
            filled.pop_back();
        else if (at < text.size() && text[at] == ' ')
            ++at;
    }
    return filled;
}

}  // namespace qm
