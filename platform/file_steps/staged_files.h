// Writing files so that a name never holds half of one: the bytes go to a part file named
// after the target, which takes the target's name only once written whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_steps/file_layer.h"

namespace qm {

// Every name a wizard run makes up begins so: a form no game maker gives a file.
inline constexpr std::string_view kStagingPrefix = "~qm~";

// Whether a file name (without its folder) has the form of the names a run makes up.
bool IsStagingName(const std::string& name);

// The part file of a target, in the staging form: "~qm~", the last two letters of the
// target's stem, its extension's first two, "~" ("RPG_RT.exe" gives "~qm~RT.ex~"). Never
// longer than the game's own names, so it fits wherever they fit.
std::string PartName(const std::string& target);

// What a step that removes or replaces a name does with its read-only attribute: whether
// it may lift it, and the name whose bytes stand on after the step and get it back (the
// name itself for a replace; empty when the bytes go with the name).
struct ReadOnlyRule {
    bool mayLift = false;
    std::string putBackOn;
};

// A new file `target`, which must not exist.
bool WriteStaged(FileLayer& files, const std::string& target, const Bytes& content,
                 FileError* error);
// `target` gets the new content in one step; a read-only target only as `rule` allows.
bool ReplaceStaged(FileLayer& files, const std::string& target, const Bytes& content,
                   const ReadOnlyRule& rule, FileError* error);

bool RemoveName(FileLayer& files, const std::string& path, const ReadOnlyRule& rule,
                FileError* error);
bool MoveOverName(FileLayer& files, const std::string& from, const std::string& to,
                  const ReadOnlyRule& rule, FileError* error);

// Gives the file `from` the second name `to`: a hard link, or a staged copy with the same
// read-only attribute where the file system has no links. A `to` that already holds the
// same bytes counts as done.
bool AddName(FileLayer& files, const std::string& from, const std::string& to,
             FileError* error);

bool SameBytes(FileLayer& files, const std::string& a, const std::string& b);

// After a move from `from` failed: whether `from` was the file that would not move (gone,
// or held by another program) rather than the one in the target's place.
bool MoveFailedAtSource(FileLayer& files, const std::string& from);

}  // namespace qm
