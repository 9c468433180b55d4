#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qm {
namespace {

// The core joins Windows-style names ("\\RPG_RT.exe"); here a backslash is a separator.
std::string Native(const std::string& path) {
    std::string native = path;
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

bool Fail(FileError* error) {
    const int code = errno;
    if (error) *error = {code, std::strerror(code), CauseOfSystemError(code)};
    return false;
}

bool StatOf(const std::string& path, struct stat& info) {
    return ::stat(Native(path).c_str(), &info) == 0;
}

// Closes the descriptor on every path; reports a failing close like any other failure.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const Bytes& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // a write that makes no headway would be tried for ever
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file is closed on every path, failed or not: the space of a file that is removed
// while still open stays taken until it is closed.
bool WriteAndClose(Descriptor& file, const Bytes& content, FileError* error) {
    if (!WriteAll(file.get(), content) || ::fsync(file.get()) != 0) {
        Fail(error);  // before close can change errno
        file.Close();
        return false;
    }
    if (!file.Close()) return Fail(error);
    return true;
}

// Creates the file and fills it; a failed write takes away what it made, so no part of
// the content is left behind (a full disk gets its space back).
bool WriteNewFile(const std::string& nativePath, int flags, mode_t mode, const Bytes& content,
                  FileError* error) {
    Descriptor file(::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, mode));
    if (!file.valid()) return Fail(error);
    if (WriteAndClose(file, content, error)) return true;
    ::unlink(nativePath.c_str());
    return false;
}

}  // namespace

FileCause CauseOfSystemError(int code) {
    switch (code) {
        case EBUSY:
        case ETXTBSY:
        case EWOULDBLOCK:
            return FileCause::kInUse;
        case EACCES:
        case EPERM:
            return FileCause::kAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // the file may grow no further: to the user, as a full disk
            return FileCause::kDiskFull;
        case ENOENT:
        case ENOTDIR:
            return FileCause::kNotFound;
        case EROFS:
            return FileCause::kWriteProtected;
        case EEXIST:
            return FileCause::kNameTaken;
        case ELOOP:
            return FileCause::kLink;
        default:
            return FileCause::kOther;
    }
}

bool PathExist(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode));
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISREG(info.st_mode);
}

bool IsFile(const std::string& path) { return FileExists(path); }

bool IsFolder(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

bool IsHeldOpen(const std::string&) { return false; }

bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(Native(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool ReadWholeFile(const std::string& path, Bytes& content, FileError* error) {
    Descriptor file(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return Fail(error);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return Fail(error);
    if (!S_ISREG(info.st_mode)) {
        errno = EISDIR;
        return Fail(error);
    }
    Bytes buffer(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(file.get(), buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(error);
        if (n == 0) break;  // shrank while we read: keep what is there
        done += static_cast<std::size_t>(n);
    }
    buffer.resize(done);
    content = std::move(buffer);
    return true;
}

bool ReadFilePart(const std::string& path, std::uint64_t offset, std::size_t size, Bytes& content,
                  FileError* error) {
    Descriptor file(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return Fail(error);
    Bytes buffer(size);
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pread(file.get(), buffer.data() + done, buffer.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(error);
        if (n == 0) break;  // the end of the file
        done += static_cast<std::size_t>(n);
    }
    buffer.resize(done);
    content = std::move(buffer);
    return true;
}

bool CreateNewFile(const std::string& path, const Bytes& content, FileError* error) {
    return WriteNewFile(Native(path), O_EXCL, 0644, content, error);
}

bool RenameFile(const std::string& from, const std::string& to, FileError* error) {
    // Plain rename() would silently replace an existing target.
    if (::renameat2(AT_FDCWD, Native(from).c_str(), AT_FDCWD, Native(to).c_str(), RENAME_NOREPLACE) != 0)
        return Fail(error);
    return true;
}

namespace {

// Windows refuses to delete or replace a read-only file; so does this, so that the core's
// steps meet the same refusals here as there.
bool RefuseReadOnly(const std::string& path, FileError* error) {
    if (!IsReadOnly(path)) return false;
    errno = EACCES;
    return !Fail(error);
}

}  // namespace

bool MoveOver(const std::string& from, const std::string& to, FileError* error) {
    if (RefuseReadOnly(to, error)) return false;
    if (::rename(Native(from).c_str(), Native(to).c_str()) != 0) return Fail(error);
    return true;
}

bool LinkFile(const std::string& from, const std::string& to, FileError* error) {
    if (::link(Native(from).c_str(), Native(to).c_str()) != 0) return Fail(error);
    return true;
}

bool LinksUnsupported(const FileError& error) {
    // vfat answers EPERM; others have no links at all, or none across devices.
    return error.code == EPERM || error.code == EOPNOTSUPP || error.code == EXDEV;
}

bool IsReadOnly(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR);
}

bool SetReadOnly(const std::string& path, bool readOnly, FileError* error) {
    struct stat info {};
    if (!StatOf(path, info)) return Fail(error);
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    // Writable again for its owner, as a new file of ours would be.
    const mode_t mode = readOnly ? (info.st_mode & 07777 & ~writable) : ((info.st_mode & 07777) | S_IWUSR);
    if (::chmod(Native(path).c_str(), mode) != 0) return Fail(error);
    return true;
}

bool RemoveFile(const std::string& path, FileError* error) {
    struct stat info {};
    if (StatOf(path, info) && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return Fail(error);
    }
    if (RefuseReadOnly(path, error)) return false;
    if (::unlink(Native(path).c_str()) != 0) return Fail(error);
    return true;
}

void HeldFile::Release() {
    if (held()) ::close(static_cast<int>(std::exchange(handle_, kNone)));
}

namespace {

// An exclusive lock that fails at once when another open file holds one.
bool Lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

}  // namespace

bool CreateHeldFile(const std::string& path, const Bytes& content, HeldFile& held,
                    FileError* error) {
    const std::string native = Native(path);
    const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error);
    if (!Lock(fd) || !WriteAll(fd, content) || ::fsync(fd) != 0) {
        Fail(error);
        ::close(fd);
        ::unlink(native.c_str());
        return false;
    }
    held.Release();
    held.handle_ = fd;
    return true;
}

HoldOutcome HoldFile(const std::string& path, HeldFile& held, Bytes& content) {
    const int fd = ::open(Native(path).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return HoldOutcome::kNotHeld;
    if (!Lock(fd)) {
        const bool another = errno == EWOULDBLOCK;
        ::close(fd);
        return another ? HoldOutcome::kHeldByAnother : HoldOutcome::kNotHeld;
    }
    held.Release();
    held.handle_ = fd;
    content.clear();
    std::uint8_t buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        content.insert(content.end(), buffer, buffer + n);
    return HoldOutcome::kHeld;
}

}  // namespace qm
