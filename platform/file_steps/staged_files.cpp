/*
 * Writes content to the part file and then gives it the target's name through one FileLayer step.
 * Stage does the work for both writers, which differ only in that step: Move refuses an existing
 * target, MoveOver replaces it. AddName falls back on the same path when linking fails.
 */
#include "platform/file_steps/staged_files.h"

namespace qm {
namespace {

using Place = bool (FileLayer::*)(const std::string&, const std::string&, FileError*);

bool Stage(FileLayer& files, const std::string& target, const Bytes& content, Place place,
           FileError* error) {
    const std::string part = PartName(target);
    if (files.IsFile(part) && !files.Remove(part, error)) return false;  // an earlier run's
    if (!files.Create(part, content, error)) {
        // No error is passed here, so the caller keeps the one from Create.
        files.Remove(part, nullptr);
        return false;
    }
    if (!(files.*place)(part, target, error)) {
        files.Remove(part, nullptr);
        return false;
    }
    return true;
}

}  // namespace

std::string PartName(const std::string& target) { return target + kPartSuffix; }

bool WriteStaged(FileLayer& files, const std::string& target, const Bytes& content,
                 FileError* error) {
    return Stage(files, target, content, &FileLayer::Move, error);
}

bool ReplaceStaged(FileLayer& files, const std::string& target, const Bytes& content,
                   FileError* error) {
    return Stage(files, target, content, &FileLayer::MoveOver, error);
}

bool AddName(FileLayer& files, const std::string& from, const std::string& to,
             FileError* error) {
    if (files.IsFile(to)) {
        if (SameBytes(files, from, to)) return true;
        if (error) *error = {0, "Eine andere Datei trägt diesen Namen schon."};
        return false;
    }
    // The link's error is dropped, as the staged copy may still succeed; only a failure of the
    // copy is reported.
    if (files.Link(from, to, nullptr)) return true;
    Bytes content;
    return files.Read(from, content, error) && WriteStaged(files, to, content, error);
}

bool SameBytes(FileLayer& files, const std::string& a, const std::string& b) {
    // An unreadable file counts as different, so AddName then reports the name as taken.
    Bytes first, second;
    return files.Read(a, first, nullptr) && files.Read(b, second, nullptr) && first == second;
}

bool MoveFailedAtSource(FileLayer& files, const std::string& from) {
    return !files.IsFile(from) || files.IsHeldOpen(from);
}

}  // namespace qm
