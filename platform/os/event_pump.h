// "Let pending user-interface events run": the shell dispatches what is queued and
// returns; tests use it to act between the stages of a long operation.
#pragma once

#include <functional>

namespace qm {

using EventPump = std::function<void()>;

}  // namespace qm
