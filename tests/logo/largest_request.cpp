/*
 * Replaces the global operator new and delete, so that a LargestRequest can record the biggest
 * size its thread asks for between its construction and destruction.
 */
#include "tests/logo/largest_request.h"

#include <cstdlib>
#include <new>

namespace qm::testing {
namespace {

// Shared by all probes of a thread: a nested one would reset the size and end the recording for
// both.
thread_local bool probing = false;
thread_local std::size_t largest = 0;

}  // namespace

LargestRequest::LargestRequest() {
    largest = 0;
    probing = true;
}

LargestRequest::~LargestRequest() { probing = false; }

std::size_t LargestRequest::bytes() const { return largest; }

}  // namespace qm::testing

// The program's operator new, which notes each request while a probe lasts.
void* operator new(std::size_t size) {
    if (qm::testing::probing && size > qm::testing::largest) qm::testing::largest = size;
    // malloc(0) may return null, which would look like a failure here.
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
