/*
 * Copies a resource embedded in the running program into a byte buffer.
 */
#include "platform/os/resource_win32.h"

#include "platform/os/windows.h"

namespace qm {

bool ReadCustomResource(int resourceId, Bytes& content) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), L"CUSTOM");
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(nullptr, resource);
    const DWORD size = SizeofResource(nullptr, resource);
    // The locked bytes belong to the loaded module and need no freeing.
    const auto* bytes = static_cast<const std::uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    // On failure content keeps what it held.
    if (!bytes || size == 0) return false;
    content.assign(bytes, bytes + size);
    return true;
}

}  // namespace qm
