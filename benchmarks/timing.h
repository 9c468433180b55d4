// Timing for the hand-run benchmarks of the Windows build, which has no benchmark library:
// the best of several runs, each repeated until it has taken long enough to measure.
#pragma once

#include <algorithm>
#include <chrono>

namespace qm::benchmarks {

// Seconds that one call of `work` takes, the best of `rounds`.
template <typename Work>
double BestSeconds(Work work, int rounds = 5, double roundSeconds = 0.2) {
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        long calls = 0;
        const Clock::time_point start = Clock::now();
        std::chrono::duration<double> spent{};
        do {
            work();
            ++calls;
            spent = Clock::now() - start;
        } while (spent.count() < roundSeconds);
        best = std::min(best, spent.count() / static_cast<double>(calls));
    }
    return best;
}

}  // namespace qm::benchmarks
