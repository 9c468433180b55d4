// Timing for the hand-run benchmarks of the Windows build, which has no benchmark library:
// the best of several runs.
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

// Seconds that `work` takes, the best of `rounds`, each run on what a fresh `setup` made.
template <typename Setup, typename Work>
double BestSecondsAfter(Setup setup, Work work, int rounds = 7) {
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        auto prepared = setup();
        const Clock::time_point start = Clock::now();
        work(prepared);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace qm::benchmarks
