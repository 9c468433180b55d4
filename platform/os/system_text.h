// System message texts as Windows words them may hold insert sequences ("%1", "%2!s!")
// for the caller to fill: "Bad EXE format for %1.". Shown unfilled they read as broken.
#pragma once

#include <string>

namespace qm {

// Puts `subject` (the file the failure is about) in the place of every insert sequence;
// without a subject the inserts go, and the blanks around them with them.
std::string FillInserts(const std::string& text, const std::string& subject);

}  // namespace qm
