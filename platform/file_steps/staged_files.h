// Writing files so that a name never holds half of one: the bytes go to a part file named
// after the target ("<target>.quillmark-part"), which takes the target's name only once
// written whole. A part file left by an interrupted run is ours and can always go.
#pragma once

#include <string>

#include "platform/file_steps/file_layer.h"

namespace qm {

inline constexpr const char* kPartSuffix = ".quillmark-part";

std::string PartName(const std::string& target);

// A new file `target`, which must not exist.
bool WriteStaged(FileLayer& files, const std::string& target, const Bytes& content,
                 FileError* error);
// `target` gets the new content in one step.
bool ReplaceStaged(FileLayer& files, const std::string& target, const Bytes& content,
                   FileError* error);

// Gives the file `from` the second name `to`: a hard link, or a staged copy where the file
// system has no links. A `to` that already holds the same bytes counts as done.
bool AddName(FileLayer& files, const std::string& from, const std::string& to,
             FileError* error);

bool SameBytes(FileLayer& files, const std::string& a, const std::string& b);

// After a move from `from` failed: whether `from` was the file that would not move (gone,
// or held by another program) rather than the one in the target's place.
bool MoveFailedAtSource(FileLayer& files, const std::string& from);

}  // namespace qm
