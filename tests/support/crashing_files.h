// A FileLayer that does the first N changing steps on the disk and then no more, as if the
// program had ended there: every later step fails and changes nothing. Optionally the
// step that is cut off is a write that leaves half of its bytes, and links can be missing
// as on file systems without them.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string_view>

#include "platform/file_steps/file_layer.h"

namespace qm::testing {

struct CrashPlan {
    std::size_t steps = std::numeric_limits<std::size_t>::max();
    bool tornWrite = false;  // the cut-off step, when it writes a file, writes half of it
    bool links = true;
    // Steps that fail wherever they come, by kind ("Create", "Move", "MoveOver", "Link",
    // "Remove", "SetReadOnly") and the name they make or take away.
    std::function<bool(std::string_view step, const std::string& path)> refuse;
};

class CrashingFiles final : public FileLayer {
public:
    explicit CrashingFiles(CrashPlan plan = {}) : plan_(plan) {}

    std::size_t stepsDone() const { return done_; }
    bool cutOff() const { return cutOff_; }

    bool IsFile(const std::string& path) override { return disk_.IsFile(path); }
    bool IsHeldOpen(const std::string& path) override { return disk_.IsHeldOpen(path); }
    bool IsLink(const std::string& path) override { return disk_.IsLink(path); }
    bool Read(const std::string& path, Bytes& content, FileError* error) override {
        return disk_.Read(path, content, error);
    }
    bool ReadPart(const std::string& path, std::uint64_t offset, std::size_t size,
                  Bytes& content, FileError* error) override {
        return disk_.ReadPart(path, offset, size, content, error);
    }
    bool IsReadOnly(const std::string& path) override { return disk_.IsReadOnly(path); }
    HoldOutcome Hold(const std::string& path, HeldFile& held, Bytes& content) override {
        return disk_.Hold(path, held, content);
    }
    bool CreateHeld(const std::string& path, const Bytes& content, HeldFile& held,
                    FileError* error) override {
        return Step("Create", path, [&] { return disk_.CreateHeld(path, content, held, error); },
                    error);
    }
    bool Create(const std::string& path, const Bytes& content, FileError* error) override {
        if (Exhausted() && plan_.tornWrite && !cutOff_) {
            const Bytes half(content.begin(), content.begin() + content.size() / 2);
            disk_.Create(path, half, nullptr);
        }
        return Step("Create", path, [&] { return disk_.Create(path, content, error); }, error);
    }
    bool Move(const std::string& from, const std::string& to, FileError* error) override {
        return Step("Move", to, [&] { return disk_.Move(from, to, error); }, error);
    }
    bool MoveOver(const std::string& from, const std::string& to, FileError* error) override {
        return Step("MoveOver", to, [&] { return disk_.MoveOver(from, to, error); }, error);
    }
    bool Link(const std::string& from, const std::string& to, FileError* error) override {
        if (!plan_.links) {
            if (error) *error = {1, "no links on this file system"};
            return false;
        }
        return Step("Link", to, [&] { return disk_.Link(from, to, error); }, error);
    }
    bool Remove(const std::string& path, FileError* error) override {
        return Step("Remove", path, [&] { return disk_.Remove(path, error); }, error);
    }
    bool SetReadOnly(const std::string& path, bool readOnly, FileError* error) override {
        return Step("SetReadOnly", path, [&] { return disk_.SetReadOnly(path, readOnly, error); }, error);
    }

private:
    bool Exhausted() const { return done_ >= plan_.steps; }
    bool Step(std::string_view kind, const std::string& path,
              const std::function<bool()>& change, FileError* error) {
        if (plan_.refuse && plan_.refuse(kind, path)) {
            if (error) *error = {5, "refused", FileCause::kAccessDenied};
            return false;
        }
        if (Exhausted()) {
            cutOff_ = true;
            if (error) *error = {1, "cut off"};
            return false;
        }
        if (!change()) return false;  // a failing step changes nothing
        ++done_;
        return true;
    }

    CrashPlan plan_;
    FileLayer& disk_ = RealFiles();
    std::size_t done_ = 0;
    bool cutOff_ = false;
};

}  // namespace qm::testing
