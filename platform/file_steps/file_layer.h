// The file steps that change a game folder, behind one interface, so that a test can stop
// a sequence after any step and look at what it left. RealFiles() does them on the disk.
#pragma once

#include <string>

#include "platform/os/files.h"

namespace qm {

class FileLayer {
public:
    virtual ~FileLayer() = default;

    // Looking: changes nothing.
    virtual bool IsFile(const std::string& path) = 0;
    virtual bool IsHeldOpen(const std::string& path) = 0;
    virtual bool IsLink(const std::string& path) = 0;
    virtual bool Read(const std::string& path, Bytes& content, FileError* error) = 0;
    // Up to `size` bytes from `offset` on (ReadFilePart).
    virtual bool ReadPart(const std::string& path, std::uint64_t offset, std::size_t size,
                          Bytes& content, FileError* error) = 0;
    virtual bool IsReadOnly(const std::string& path) = 0;
    // Takes hold of an existing file and reads it (HoldFile).
    virtual HoldOutcome Hold(const std::string& path, HeldFile& held, Bytes& content) = 0;

    // Each call below is one step that changes the folder.
    // A new file, written whole and flushed; `path` must not exist.
    virtual bool Create(const std::string& path, const Bytes& content, FileError* error) = 0;
    // As Create, and the file stays held (CreateHeldFile).
    virtual bool CreateHeld(const std::string& path, const Bytes& content, HeldFile& held,
                            FileError* error) = 0;
    // Fails when `to` exists.
    virtual bool Move(const std::string& from, const std::string& to, FileError* error) = 0;
    // `from` takes the place of `to` in one step.
    virtual bool MoveOver(const std::string& from, const std::string& to, FileError* error) = 0;
    virtual bool Link(const std::string& from, const std::string& to, FileError* error) = 0;
    virtual bool Remove(const std::string& path, FileError* error) = 0;
    // Sets or clears the read-only attribute of the file, and so of all its names.
    virtual bool SetReadOnly(const std::string& path, bool readOnly, FileError* error) = 0;
};

FileLayer& RealFiles();

}  // namespace qm
