// PatchMenus over a runtime of 1 MB (a real one's size) and of 100 MB, beside memchr
// over the same bytes: memchr for a byte that never occurs reads every byte as fast as
// the C library can, and memchr stopping at every 74 shows what a search for just one
// of the two jump bytes costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>

#include "installer/menu_patcher.h"

namespace {

constexpr std::uint8_t kAbsent = 0xFF;

// Random bytes other than kAbsent, so about one in 128 is a jump byte (74 or 75), with
// the four rows' shipped patterns planted every 64 KB.
const qm::Bytes& Runtime(std::size_t size) {
    static std::map<std::size_t, qm::Bytes> runtimes;
    qm::Bytes& runtime = runtimes[size];
    if (runtime.empty()) {
        std::mt19937 random(2000);
        runtime.resize(size);
        for (std::uint8_t& byte : runtime) byte = static_cast<std::uint8_t>(random() % kAbsent);
        const qm::Bytes patterns[] = {{0x74, 0x24, 0x53, 0x6A, 0x40},
                                      {0x48, 0x75, 0x5B, 0x80, 0x7B},
                                      {0x74, 0x75, 0xA1, 0xF0, 0xA9},
                                      {0x75, 0x0D, 0xBA}};
        for (std::size_t at = 0; at + 64 < size; at += 1 << 16)
            for (std::size_t row = 0; row < 4; ++row)
                std::copy(patterns[row].begin(), patterns[row].end(), runtime.begin() + at + 16 * row);
    }
    return runtime;
}

void PatchMenus(benchmark::State& state) {
    qm::Bytes runtime = Runtime(state.range(0));
    bool set = true;
    for (auto _ : state) {
        // Every other pass flips the planted patterns back, so each pass replaces.
        qm::PatchMenus(runtime, {set, set, set, set});
        set = !set;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void MemchrAbsentByte(benchmark::State& state) {
    const qm::Bytes& runtime = Runtime(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(runtime.data(), kAbsent, runtime.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void MemchrEveryJumpIfEqual(benchmark::State& state) {
    const qm::Bytes& runtime = Runtime(state.range(0));
    for (auto _ : state) {
        std::size_t found = 0;
        const std::uint8_t* end = runtime.data() + runtime.size();
        for (auto* at = runtime.data();
             (at = static_cast<const std::uint8_t*>(std::memchr(at, 0x74, end - at))) != nullptr; ++at)
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

constexpr std::int64_t kRealRuntime = 1 << 20;
constexpr std::int64_t kLarge = 100 << 20;

BENCHMARK(PatchMenus)->Arg(kRealRuntime)->Arg(kLarge);
BENCHMARK(MemchrAbsentByte)->Arg(kRealRuntime)->Arg(kLarge);
BENCHMARK(MemchrEveryJumpIfEqual)->Arg(kRealRuntime)->Arg(kLarge);

}  // namespace

BENCHMARK_MAIN();
