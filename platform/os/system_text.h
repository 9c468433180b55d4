// System message texts as Windows words them may hold insert sequences ("%1", "%2!s!")
// for the caller to fill: "Bad EXE format for %1.". Shown unfilled they read as broken.
#pragma once

#include <string>

#include "platform/os/files.h"

namespace qm {

// What a message says of a failed file step: why, as a clause after the file's name ("sie
// wird von einem anderen Programm benutzt"), empty when the cause is unknown; and what the
// user can do, as a sentence.
struct FileErrorWords {
    std::string reason;
    std::string advice;
};
FileErrorWords ExplainFileError(FileCause cause);

// The system's own wording, in brackets, to follow the German sentences:
// "(Fehler 32: Der Prozess kann nicht ...)"; for a failure no system call reported, only
// its own words, if any.
std::string SystemWording(const FileError& error);

// Puts `subject` (the file the failure is about) in the place of every insert sequence;
// without a subject the inserts go, and the blanks around them with them.
std::string FillInserts(const std::string& text, const std::string& subject);

// UTF-8 text in the system's 8-bit code page, as Windows' ...A functions give it; a
// character the code page lacks becomes "?". Without Windows the code page is Latin-1.
std::string SystemCodePageFromUtf8(const std::string& utf8);

}  // namespace qm
