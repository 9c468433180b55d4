#include "platform/os/files.h"

#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"

#include <algorithm>

namespace qm {
namespace {

bool Fail(FileError* error, DWORD code = GetLastError()) {
    const int number = static_cast<int>(code);
    if (error) *error = {number, DescribeError(code), CauseOfSystemError(number)};
    return false;
}

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str());
}

bool WriteAll(HANDLE file, const Bytes& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 24));
        DWORD written = 0;
        if (!WriteFile(file, content.data() + done, chunk, &written, nullptr)) return false;
        if (written == 0) {  // a write that makes no headway would be tried for ever
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

// The file is closed on every path, failed or not: a file still open could not be
// deleted after a failure, and its space would stay taken.
bool WriteAndClose(UniqueHandle& file, const Bytes& content, FileError* error) {
    if (!WriteAll(file.get(), content) || !FlushFileBuffers(file.get())) {
        const DWORD code = GetLastError();
        file.Close();
        return Fail(error, code);
    }
    if (!file.Close()) return Fail(error);
    return true;
}

UniqueHandle OpenForWriting(const std::string& path, DWORD disposition) {
    return UniqueHandle(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Creates the file and fills it; a failed write takes away what it made, so no part of
// the content is left behind (a full disk gets its space back).
bool WriteNewFile(const std::string& path, DWORD disposition, const Bytes& content,
                  FileError* error) {
    UniqueHandle file = OpenForWriting(path, disposition);
    if (!file.valid()) return Fail(error);
    if (WriteAndClose(file, content, error)) return true;
    DeleteFileW(Widen(path).c_str());
    return false;
}

}  // namespace

FileCause CauseOfSystemError(int code) {
    switch (static_cast<DWORD>(code)) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return FileCause::kInUse;
        case ERROR_ACCESS_DENIED:
            return FileCause::kAccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileCause::kDiskFull;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return FileCause::kNotFound;
        case ERROR_WRITE_PROTECT:
            return FileCause::kWriteProtected;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return FileCause::kNameTaken;
        default:
            return FileCause::kOther;
    }
}

bool PathExist(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & kHiddenOrSystem);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (kHiddenOrSystem | FILE_ATTRIBUTE_DIRECTORY));
}

bool IsFile(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// The path the system resolves a name to, every link on the way followed.
std::wstring FinalPath(const std::wstring& path) {
    UniqueHandle file(CreateFileW(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return L"";
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file.get(), final.data(),
                                             static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
        final.resize(length);
        length = GetFinalPathNameByHandleW(file.get(), final.data(), length, 0);
    }
    final.resize(length < final.size() ? length : 0);
    return final;
}

}  // namespace

bool IsLink(const std::string& path) {
    const std::wstring wide = Widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    // Resolved, a plain name is its folder's resolved path and its own name.
    const std::size_t slash = wide.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return false;
    const std::wstring file = FinalPath(wide);
    const std::wstring folder = FinalPath(wide.substr(0, slash + 1));
    if (file.empty() || folder.empty()) return false;
    const std::wstring expected =
        folder + (folder.back() == L'\\' ? L"" : L"\\") + wide.substr(slash + 1);
    return CompareStringOrdinal(file.c_str(), static_cast<int>(file.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) != CSTR_EQUAL;
}

bool IsHeldOpen(const std::string& path) {
    // Moving and deleting both need delete access, which a holder that shares nothing denies.
    UniqueHandle probe(CreateFileW(Widen(path).c_str(), DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !probe.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

bool ReadWholeFile(const std::string& path, Bytes& content, FileError* error) {
    UniqueHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return Fail(error);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return Fail(error);
    if (size.QuadPart > 0x7FFFFFFF) return Fail(error, ERROR_FILE_TOO_LARGE);
    Bytes buffer(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < buffer.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer.data() + done, static_cast<DWORD>(buffer.size() - done),
                      &read, nullptr))
            return Fail(error);
        if (read == 0) break;  // shrank while we read: keep what is there
        done += read;
    }
    buffer.resize(done);
    content = std::move(buffer);
    return true;
}

bool ReadFilePart(const std::string& path, std::uint64_t offset, std::size_t size, Bytes& content,
                  FileError* error) {
    UniqueHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return Fail(error);
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return Fail(error);
    Bytes buffer(size);
    std::size_t done = 0;
    while (done < buffer.size()) {
        DWORD read = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - done, 1u << 24));
        if (!ReadFile(file.get(), buffer.data() + done, chunk, &read, nullptr)) return Fail(error);
        if (read == 0) break;  // the end of the file
        done += read;
    }
    buffer.resize(done);
    content = std::move(buffer);
    return true;
}

bool CreateNewFile(const std::string& path, const Bytes& content, FileError* error) {
    return WriteNewFile(path, CREATE_NEW, content, error);
}

bool RenameFile(const std::string& from, const std::string& to, FileError* error) {
    // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target.
    if (!MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return Fail(error);
    return true;
}

bool MoveOver(const std::string& from, const std::string& to, FileError* error) {
    // Windows refuses to replace a read-only file; Wine would replace it all the same.
    const DWORD attributes = AttributesOf(to);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Fail(error, ERROR_ACCESS_DENIED);
    if (!MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Fail(error);
    return true;
}

bool LinkFile(const std::string& from, const std::string& to, FileError* error) {
    if (!CreateHardLinkW(Widen(to).c_str(), Widen(from).c_str(), nullptr)) return Fail(error);
    return true;
}

bool LinksUnsupported(const FileError& error) {
    switch (error.code) {
        case ERROR_INVALID_FUNCTION:  // FAT and network drives without links
        case ERROR_NOT_SUPPORTED:
        case ERROR_NOT_SAME_DEVICE:
            return true;
        default:
            return false;
    }
}

bool RemoveFile(const std::string& path, FileError* error) {
    if (!DeleteFileW(Widen(path).c_str())) return Fail(error);
    return true;
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool SetReadOnly(const std::string& path, bool readOnly, FileError* error) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(error);
    const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                  : attributes & ~FILE_ATTRIBUTE_READONLY;
    if (wanted == attributes) return true;
    if (!SetFileAttributesW(Widen(path).c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted))
        return Fail(error);
    return true;
}

void HeldFile::Release() {
    if (held()) CloseHandle(reinterpret_cast<HANDLE>(std::exchange(handle_, kNone)));
}

namespace {

// Deleting stays open to others: the holder itself deletes the file while it holds it.
HANDLE OpenHeld(const std::string& path, DWORD disposition) {
    return CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool CreateHeldFile(const std::string& path, const Bytes& content, HeldFile& held,
                    FileError* error) {
    HANDLE file = OpenHeld(path, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE) return Fail(error);
    if (!WriteAll(file, content) || !FlushFileBuffers(file)) {
        const DWORD code = GetLastError();
        CloseHandle(file);
        DeleteFileW(Widen(path).c_str());
        return Fail(error, code);
    }
    held.Release();
    held.handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

HoldOutcome HoldFile(const std::string& path, HeldFile& held, Bytes& content) {
    HANDLE file = OpenHeld(path, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A holder that has deleted it already leaves the name to its close.
        return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED
                   ? HoldOutcome::kHeldByAnother
                   : HoldOutcome::kNotHeld;
    }
    held.Release();
    held.handle_ = reinterpret_cast<std::intptr_t>(file);
    content.clear();
    std::uint8_t buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        content.insert(content.end(), buffer, buffer + read);
    return HoldOutcome::kHeld;
}

}  // namespace qm
