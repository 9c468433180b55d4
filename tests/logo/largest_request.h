// The largest block that operator new was asked for while a probe lasts, on its thread.
#pragma once

#include <cstddef>

namespace qm::testing {

class LargestRequest {
public:
    LargestRequest();
    ~LargestRequest();
    std::size_t bytes() const;
};

}  // namespace qm::testing
