// The file operations the core needs, one implementation per OS (files_posix.cpp,
// files_win32.cpp). Paths are UTF-8; the Win32 side converts them to wide characters.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qm {

using Bytes = std::vector<std::uint8_t>;

// Why a file step failed, in the few kinds a message can name and say what to do about.
enum class FileCause {
    kOther,
    kInUse,           // another program holds the file open (a running game, a second wizard)
    kAccessDenied,    // read-only, no right to write, or a running program's own file
    kDiskFull,
    kNotFound,        // the file or its folder is gone
    kWriteProtected,  // the medium itself
    kNameTaken,       // another file already has the name the step would give
    kLink,            // a symbolic link or another reparse point, which a step never follows
};

// What went wrong, as the OS reported it: its error number and its own wording (both 0 and
// empty for a failure that no system call reported), and the kind of cause.
struct FileError {
    int code = 0;
    std::string description;
    FileCause cause = FileCause::kOther;
};

// The kind of cause of an error number of this OS (a Win32 error, an errno).
FileCause CauseOfSystemError(int code);

// True for an existing folder or ordinary file; entries with the hidden or system
// attribute count as absent (the attributes exist on Windows only).
bool PathExist(const std::string& path);

// True for an existing ordinary file that is neither hidden nor system.
bool FileExists(const std::string& path);

// True for an existing ordinary file, whatever its attributes: the files that file steps move.
bool IsFile(const std::string& path);

// True for an existing folder, whatever its attributes.
bool IsFolder(const std::string& path);

// True for a symbolic link or another reparse point, and for a name that leads out of its
// own folder however the OS hides it (Wine shows a Unix link as a plain file): a step on
// such a name could change a file outside the project folder.
bool IsLink(const std::string& path);

// True when another program holds the file open so that it can be neither moved nor
// deleted (only Windows knows such locks).
bool IsHeldOpen(const std::string& path);

bool ReadWholeFile(const std::string& path, Bytes& content, FileError* error = nullptr);

// Up to `size` bytes of the file from `offset` on: fewer where the file ends first.
bool ReadFilePart(const std::string& path, std::uint64_t offset, std::size_t size, Bytes& content,
                  FileError* error = nullptr);

// Creates a file that must not exist yet and fills it.
bool CreateNewFile(const std::string& path, const Bytes& content,
                   FileError* error = nullptr);

// Fails when `to` exists or `from` does not.
bool RenameFile(const std::string& from, const std::string& to,
                FileError* error = nullptr);

// Puts `from` in the place of `to` in one step, written through to the disk: at every
// instant `to` names either its old file or the new one. `to` need not exist.
bool MoveOver(const std::string& from, const std::string& to, FileError* error = nullptr);

// Gives the file `from` the second name `to`, which must not exist yet. Fails on file
// systems without hard links.
bool LinkFile(const std::string& from, const std::string& to, FileError* error = nullptr);

// Whether a failed LinkFile failed only because the file system has no hard links.
bool LinksUnsupported(const FileError& error);

bool RemoveFile(const std::string& path, FileError* error = nullptr);

// The read-only attribute, which Windows keeps per file (all its names alike) and which keeps
// the file from being deleted or replaced. POSIX keeps it as the missing write permission.
bool IsReadOnly(const std::string& path);
bool SetReadOnly(const std::string& path, bool readOnly, FileError* error = nullptr);

enum class HoldOutcome { kHeld, kHeldByAnother, kNotHeld };

// A file held open for as long as this lives, shared with no other opener (one that
// deletes it aside): while one run holds its folder's journal, no second run gets it.
class HeldFile {
public:
    HeldFile() = default;
    HeldFile(HeldFile&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}
    HeldFile& operator=(HeldFile&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, kNone);
        }
        return *this;
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() { Release(); }

    bool held() const { return handle_ != kNone; }
    void Release();

private:
    friend bool CreateHeldFile(const std::string&, const Bytes&, HeldFile&, FileError*);
    friend HoldOutcome HoldFile(const std::string&, HeldFile&, Bytes&);
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // a HANDLE on Windows, a descriptor elsewhere
};

// Creates `path`, which must not exist, writes `content` through to the disk, and keeps
// the file held.
bool CreateHeldFile(const std::string& path, const Bytes& content, HeldFile& held,
                    FileError* error = nullptr);

// Takes hold of an existing file and reads it; kHeldByAnother when another opener holds it.
HoldOutcome HoldFile(const std::string& path, HeldFile& held, Bytes& content);

}  // namespace qm
