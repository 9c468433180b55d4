// Runs a piece of work on a thread of its own with a stack of a given size: for a
// decoder that recurses as deep as its input makes it, in the sanitizer build, whose
// frames are many times those of the shipped build.
#pragma once

#include <cstddef>
#include <functional>

namespace qm {

// Waits for the work to end. False, without running it, when no thread could be made.
bool RunWithStack(std::size_t stackBytes, const std::function<void()>& work);

}  // namespace qm
