// Owns a handle and closes it on every path: a kernel handle, or a search of FindFirstFile.
#pragma once

#include "platform/os/windows.h"

namespace qm {

template <BOOL(WINAPI* CloseFunction)(HANDLE)>
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { reset(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE release() {
        HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    void reset(HANDLE handle = nullptr) {
        if (valid()) CloseFunction(handle_);
        handle_ = handle;
    }
    // Closes now and tells whether the close itself succeeded (it flushes the file).
    bool Close() {
        const bool ok = !valid() || CloseFunction(handle_);
        handle_ = nullptr;
        return ok;
    }

private:
    HANDLE handle_ = nullptr;
};

using UniqueHandle = OwnedHandle<&CloseHandle>;
using FindHandle = OwnedHandle<&FindClose>;

}  // namespace qm
