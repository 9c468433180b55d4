#include "platform/file_steps/file_layer.h"

namespace qm {
namespace {

class DiskFiles final : public FileLayer {
public:
    bool IsFile(const std::string& path) override { return qm::IsFile(path); }
    bool IsHeldOpen(const std::string& path) override { return qm::IsHeldOpen(path); }
    bool IsLink(const std::string& path) override { return qm::IsLink(path); }
    bool Read(const std::string& path, Bytes& content, FileError* error) override {
        return ReadWholeFile(path, content, error);
    }
    bool ReadPart(const std::string& path, std::uint64_t offset, std::size_t size,
                  Bytes& content, FileError* error) override {
        return ReadFilePart(path, offset, size, content, error);
    }
    bool IsReadOnly(const std::string& path) override { return qm::IsReadOnly(path); }
    HoldOutcome Hold(const std::string& path, HeldFile& held, Bytes& content) override {
        return HoldFile(path, held, content);
    }
    bool Create(const std::string& path, const Bytes& content, FileError* error) override {
        return CreateNewFile(path, content, error);
    }
    bool CreateHeld(const std::string& path, const Bytes& content, HeldFile& held,
                    FileError* error) override {
        return CreateHeldFile(path, content, held, error);
    }
    bool Move(const std::string& from, const std::string& to, FileError* error) override {
        return RenameFile(from, to, error);
    }
    bool MoveOver(const std::string& from, const std::string& to, FileError* error) override {
        return qm::MoveOver(from, to, error);
    }
    bool Link(const std::string& from, const std::string& to, FileError* error) override {
        return LinkFile(from, to, error);
    }
    bool Remove(const std::string& path, FileError* error) override {
        return RemoveFile(path, error);
    }
    bool SetReadOnly(const std::string& path, bool readOnly, FileError* error) override {
        return qm::SetReadOnly(path, readOnly, error);
    }
};

}  // namespace

FileLayer& RealFiles() {
    // Built on the first call and shared by all callers, who get a reference and must not delete
    // it.
    static DiskFiles files;
    return files;
}

}  // namespace qm
