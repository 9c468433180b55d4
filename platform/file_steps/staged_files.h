// Writing files so that a name never holds half of one: the bytes go to a part file named
// after the target, which takes the target's name only once written whole. A part file
// left by an interrupted run is ours and can always go.
#pragma once

#include <string>

#include "platform/file_steps/file_layer.h"

namespace qm {

// The part file of a target: its extension becomes "qm" and the extension's first letter
// ("RPG_RT.exe" gives "RPG_RT.qme"), so a part name is never longer than a project file's
// own name and fits wherever the game's files fit.
std::string PartName(const std::string& target);

// A new file `target`, which must not exist.
bool WriteStaged(FileLayer& files, const std::string& target, const Bytes& content,
                 FileError* error);
// `target` gets the new content in one step. A read-only target refuses it.
bool ReplaceStaged(FileLayer& files, const std::string& target, const Bytes& content,
                   FileError* error);
// As ReplaceStaged, for a file whose read-only attribute the step may lift (RPG.res): it
// comes back on the new content.
bool ReplaceKeepingReadOnly(FileLayer& files, const std::string& target, const Bytes& content,
                        FileError* error);

// Steps on a name that may be read-only, being a second name of a read-only file of the
// maker's: the attribute goes for the step only. `otherName` is the name that stays,
// which gets the attribute back; empty when there is none.
bool RemoveName(FileLayer& files, const std::string& path, const std::string& otherName,
                FileError* error);
bool MoveOverName(FileLayer& files, const std::string& from, const std::string& to,
                  const std::string& otherName, FileError* error);

// Gives the file `from` the second name `to`: a hard link, or a staged copy with the same
// read-only attribute where the file system has no links. A `to` that already holds the same
// bytes counts as done.
bool AddName(FileLayer& files, const std::string& from, const std::string& to,
             FileError* error);

bool SameBytes(FileLayer& files, const std::string& a, const std::string& b);

// After a move from `from` failed: whether `from` was the file that would not move (gone,
// or held by another program) rather than the one in the target's place.
bool MoveFailedAtSource(FileLayer& files, const std::string& from);

}  // namespace qm
