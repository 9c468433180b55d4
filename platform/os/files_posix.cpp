#include "platform/os/files.h"

#include <fcntl.h>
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
    if (error) *error = {code, std::strerror(code)};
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

bool PathExist(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode));
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISREG(info.st_mode);
}

bool IsFile(const std::string& path) { return FileExists(path); }

bool IsHeldOpen(const std::string&) { return false; }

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

bool CreateNewFile(const std::string& path, const Bytes& content, FileError* error) {
    return WriteNewFile(Native(path), O_EXCL, 0644, content, error);
}

bool RenameFile(const std::string& from, const std::string& to, FileError* error) {
    // Plain rename() would silently replace an existing target.
    if (::renameat2(AT_FDCWD, Native(from).c_str(), AT_FDCWD, Native(to).c_str(), RENAME_NOREPLACE) != 0)
        return Fail(error);
    return true;
}

bool MoveOver(const std::string& from, const std::string& to, FileError* error) {
    if (::rename(Native(from).c_str(), Native(to).c_str()) != 0) return Fail(error);
    return true;
}

bool LinkFile(const std::string& from, const std::string& to, FileError* error) {
    if (::link(Native(from).c_str(), Native(to).c_str()) != 0) return Fail(error);
    return true;
}

bool RemoveFile(const std::string& path, FileError* error) {
    struct stat info {};
    if (StatOf(path, info) && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return Fail(error);
    }
    if (::unlink(Native(path).c_str()) != 0) return Fail(error);
    return true;
}

}  // namespace qm
