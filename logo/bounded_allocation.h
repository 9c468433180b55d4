// The picture decoder's heap: every block it asks for counts against limits set from the
// size the file declares, so no data inside a file can make the decoder take more memory
// than a picture of that size needs. A request past the limits fails as a failed malloc
// does, and the decoder gives up on the file.
#pragma once

#include <cstddef>

namespace qm::bounded {

struct Limits {
    std::size_t largestBlock = 0;
    std::size_t total = 0;  // of the blocks alive at one time
};

// The limits of the calling thread's requests while the scope lasts. Outside any scope
// every request fails.
class Scope {
public:
    explicit Scope(Limits limits);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    std::size_t peak() const { return peak_; }

private:
    friend void* Allocate(std::size_t size);
    friend void* Reallocate(void* block, std::size_t size);
    friend void Free(void* block);

    bool Admits(std::size_t released, std::size_t wanted) const;
    void Count(std::size_t released, std::size_t taken);

    Limits limits_;
    std::size_t inUse_ = 0;
    std::size_t peak_ = 0;
    Scope* outer_;
};

// malloc, realloc and free within the current scope's limits. Allocate zeroes the block.
void* Allocate(std::size_t size);
void* Reallocate(void* block, std::size_t size);
void Free(void* block);

}  // namespace qm::bounded
