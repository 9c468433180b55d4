#include "platform/file_steps/staged_files.h"

#include <algorithm>
#include <functional>

namespace qm {
namespace {

// Runs `step` with the read-only attribute of `path` lifted where `rule` allows it; a
// failed step gets it back, a done one puts it back on the rule's name. An attribute that
// will not come back is no reason to call a done step failed: the bytes are what counts.
bool WithoutReadOnly(FileLayer& files, const std::string& path, const ReadOnlyRule& rule,
                     const std::function<bool()>& step, FileError* error) {
    const bool lift = rule.mayLift && files.IsReadOnly(path);
    const bool putBack = !rule.putBackOn.empty() && files.IsReadOnly(rule.putBackOn);
    if (lift && !files.SetReadOnly(path, false, error)) return false;
    if (!step()) {
        if (lift) files.SetReadOnly(path, true, nullptr);
        return false;
    }
    if (putBack) files.SetReadOnly(rule.putBackOn, true, nullptr);
    return true;
}

bool Stage(FileLayer& files, const std::string& target, const Bytes& content,
           const std::function<bool(const std::string& part)>& place, FileError* error) {
    const std::string part = PartName(target);
    if (!files.Create(part, content, error)) return false;  // a file of that name stays
    if (!place(part)) {
        files.Remove(part, nullptr);
        return false;
    }
    return true;
}

}  // namespace

bool IsStagingName(const std::string& name) { return name.starts_with(kStagingPrefix); }

std::string PartName(const std::string& target) {
    const std::size_t nameStart = target.find_last_of("\\/") + 1;  // npos + 1 is 0
    const std::string name = target.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1, 2);
    return target.substr(0, nameStart) + std::string(kStagingPrefix) +
           stem.substr(stem.size() - std::min<std::size_t>(stem.size(), 2)) + "." + extension +
           "~";
}

bool WriteStaged(FileLayer& files, const std::string& target, const Bytes& content,
                 FileError* error) {
    return Stage(files, target, content,
                 [&](const std::string& part) { return files.Move(part, target, error); }, error);
}

bool ReplaceStaged(FileLayer& files, const std::string& target, const Bytes& content,
                   const ReadOnlyRule& rule, FileError* error) {
    return Stage(
        files, target, content,
        [&](const std::string& part) { return MoveOverName(files, part, target, rule, error); },
        error);
}

bool RemoveName(FileLayer& files, const std::string& path, const ReadOnlyRule& rule,
                FileError* error) {
    return WithoutReadOnly(files, path, rule, [&] { return files.Remove(path, error); }, error);
}

bool MoveOverName(FileLayer& files, const std::string& from, const std::string& to,
                  const ReadOnlyRule& rule, FileError* error) {
    return WithoutReadOnly(files, to, rule, [&] { return files.MoveOver(from, to, error); }, error);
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
    // An unreadable file counts as different, so AddName then reports the name as taken.
    Bytes first, second;
    return files.Read(a, first, nullptr) && files.Read(b, second, nullptr) && first == second;
}

bool MoveFailedAtSource(FileLayer& files, const std::string& from) {
    return !files.IsFile(from) || files.IsHeldOpen(from);
}

}  // namespace qm
