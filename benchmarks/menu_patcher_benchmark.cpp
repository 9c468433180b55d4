// PatchMenus natively over a runtime of 1 MB (a real one's size) and of 100 MB, beside
// memchr over the same bytes: memchr for a byte that never occurs reads every byte as fast
// as the C library can, and memchr stopping at every 74 shows what a search for just one
// of the two jump bytes costs. installer/menu_scan_benchmark_win32.cpp measures the
// shipped 32-bit build under Wine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>

#include "benchmarks/menu_runtime.h"
#include "installer/menu_patcher.h"

namespace {

using qm::benchmarks::kAbsentByte;

const qm::Bytes& Runtime(std::size_t size) {
    static std::map<std::size_t, qm::Bytes> runtimes;
    qm::Bytes& runtime = runtimes[size];
    if (runtime.empty()) runtime = qm::benchmarks::MenuRuntime(size);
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
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(runtime.data(), kAbsentByte, runtime.size()));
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
