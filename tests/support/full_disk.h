// A test program that includes this runs as on a disk that has filled: no file may grow
// past kFullDiskLimit, and a write past it fails. Natively the program sets the limit on
// itself; under Wine, where it cannot, tests/support/full_disk.sh sets it before Wine
// starts (qm_add_test's FULL_DISK in CMake). Neither needs root or a drive of its own.
#pragma once

#include <cstddef>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace qm::testing {

inline constexpr std::size_t kFullDiskLimit = 1 << 20;  // as full_disk.sh sets it

#ifndef _WIN32
inline const bool kFullDiskLimitSet = [] {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kFullDiskLimit;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}();
#endif

}  // namespace qm::testing
