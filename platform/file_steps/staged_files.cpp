#include "platform/file_steps/staged_files.h"

#include <functional>

namespace qm {
namespace {

using Place = bool (FileLayer::*)(const std::string&, const std::string&, FileError*);

// Runs `step` with the read-only attribute of `path` lifted; a failed step gets it back, a
// done one puts it back on `otherName`, a second name of the file. An attribute that will
// not come back is no reason to call a done step failed: the bytes are what counts.
bool WithoutReadOnly(FileLayer& files, const std::string& path, const std::string& otherName,
                     const std::function<bool()>& step, FileError* error) {
    const bool readOnly = files.IsReadOnly(path);
    const bool otherReadOnly = !otherName.empty() && files.IsReadOnly(otherName);
    if (readOnly && !files.SetReadOnly(path, false, error)) return false;
    if (!step()) {
        if (readOnly) files.SetReadOnly(path, true, nullptr);
        return false;
    }
    if (otherReadOnly) files.SetReadOnly(otherName, true, nullptr);
    return true;
}

bool Stage(FileLayer& files, const std::string& target, const Bytes& content,
           const std::function<bool(const std::string& part)>& place, FileError* error) {
    const std::string part = PartName(target);
    if (files.IsFile(part) && !RemoveName(files, part, "", error)) return false;  // an earlier run's
    if (!files.Create(part, content, error)) {
        files.Remove(part, nullptr);
        return false;
    }
    if (!place(part)) {
        files.Remove(part, nullptr);
        return false;
    }
    return true;
}

bool StageAndPlace(FileLayer& files, const std::string& target, const Bytes& content,
                   Place placeStep, FileError* error) {
    return Stage(files, target, content,
                 [&](const std::string& part) { return (files.*placeStep)(part, target, error); },
                 error);
}

}  // namespace

std::string PartName(const std::string& target) {
    const std::size_t nameStart = target.find_last_of("\\/") + 1;  // npos + 1 is 0
    const std::size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot < nameStart) return target + ".qm";
    const std::string firstLetter = target.substr(dot + 1, 1);
    return target.substr(0, dot) + ".qm" + firstLetter;
}

bool WriteStaged(FileLayer& files, const std::string& target, const Bytes& content,
                 FileError* error) {
    return StageAndPlace(files, target, content, &FileLayer::Move, error);
}

bool ReplaceStaged(FileLayer& files, const std::string& target, const Bytes& content,
                   FileError* error) {
    return StageAndPlace(files, target, content, &FileLayer::MoveOver, error);
}

bool ReplaceKeepingReadOnly(FileLayer& files, const std::string& target, const Bytes& content,
                        FileError* error) {
    return Stage(files, target, content,
                 [&](const std::string& part) { return MoveOverName(files, part, target, target, error); },
                 error);
}

bool RemoveName(FileLayer& files, const std::string& path, const std::string& otherName,
                FileError* error) {
    return WithoutReadOnly(files, path, otherName, [&] { return files.Remove(path, error); }, error);
}

bool MoveOverName(FileLayer& files, const std::string& from, const std::string& to,
                  const std::string& otherName, FileError* error) {
    return WithoutReadOnly(files, to, otherName, [&] { return files.MoveOver(from, to, error); }, error);
}

bool AddName(FileLayer& files, const std::string& from, const std::string& to,
             FileError* error) {
    if (files.IsFile(to)) {
        if (SameBytes(files, from, to)) return true;
        if (error) *error = {0, "", FileCause::kNameTaken};
        return false;
    }
    FileError linkError;
    if (files.Link(from, to, &linkError)) return true;
    if (!LinksUnsupported(linkError)) {
        if (error) *error = linkError;
        return false;
    }
    Bytes content;
    if (!files.Read(from, content, error) || !WriteStaged(files, to, content, error))
        return false;
    // A second name shares the file's attributes; a copy must carry the read-only one
    // itself (as above, an attribute that fails leaves the step done).
    if (files.IsReadOnly(from)) files.SetReadOnly(to, true, nullptr);
    return true;
}

bool SameBytes(FileLayer& files, const std::string& a, const std::string& b) {
    Bytes first, second;
    return files.Read(a, first, nullptr) && files.Read(b, second, nullptr) && first == second;
}

bool MoveFailedAtSource(FileLayer& files, const std::string& from) {
    return !files.IsFile(from) || files.IsHeldOpen(from);
}

}  // namespace qm
