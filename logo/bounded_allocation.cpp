#include "logo/bounded_allocation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qm::bounded {
namespace {

// Each block starts with its size, so that a reallocation and a free know what they give
// back; the prefix keeps the alignment that malloc gives.
constexpr std::size_t kPrefix = alignof(std::max_align_t);

thread_local Scope* current = nullptr;

std::size_t SizeOf(void* block) {
    std::size_t size = 0;
    std::memcpy(&size, static_cast<char*>(block) - kPrefix, sizeof(size));
    return size;
}

void* Stamped(void* raw, std::size_t size) {
    if (!raw) return nullptr;
    std::memcpy(raw, &size, sizeof(size));
    return static_cast<char*>(raw) + kPrefix;
}

}  // namespace

Scope::Scope(Limits limits) : limits_(limits), outer_(current) { current = this; }

Scope::~Scope() { current = outer_; }

bool Scope::Admits(std::size_t released, std::size_t wanted) const {
    return wanted <= limits_.largestBlock && inUse_ - released <= limits_.total &&
           wanted <= limits_.total - (inUse_ - released);
}

void Scope::Count(std::size_t released, std::size_t taken) {
    inUse_ = inUse_ - std::min(released, inUse_) + taken;
    peak_ = std::max(peak_, inUse_);
}

void* Allocate(std::size_t size) {
    if (!current || !current->Admits(0, size)) return nullptr;
    void* block = Stamped(std::calloc(1, kPrefix + size), size);
    if (block) current->Count(0, size);
    return block;
}

void* Reallocate(void* block, std::size_t size) {
    if (!block) return Allocate(size);
    const std::size_t old = SizeOf(block);
    if (!current || !current->Admits(old, size)) return nullptr;
    void* moved = Stamped(std::realloc(static_cast<char*>(block) - kPrefix, kPrefix + size), size);
    if (moved) current->Count(old, size);
    return moved;
}

void Free(void* block) {
    if (!block) return;
    if (current) current->Count(SizeOf(block), 0);
    std::free(static_cast<char*>(block) - kPrefix);
}

}  // namespace qm::bounded
