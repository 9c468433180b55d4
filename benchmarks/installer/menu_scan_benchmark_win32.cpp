// The menu patch of the shipped 32-bit build, under Wine, beside a one-byte SSE2 scan over
// the same bytes in the same run: that scan, the loop memchr runs for a byte that never
// occurs, is as fast as reading the bytes gets. The goal is a ratio of at least 0.25.
// A measurement to read, not a test: it asserts nothing.
#include <cstdio>
#include <cstdint>
#include <emmintrin.h>

#include "benchmarks/menu_runtime.h"
#include "benchmarks/timing.h"
#include "installer/menu_patcher.h"

namespace qm::benchmarks {
namespace {

// The first place of `byte`, 64 bytes a step; the size is the runtime's, a multiple of 64.
__attribute__((target("sse2"))) std::size_t FindByteSse2(const Bytes& bytes, std::uint8_t byte) {
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    const std::uint8_t* data = bytes.data();
    for (std::size_t offset = 0; offset + 64 <= bytes.size(); offset += 64) {
        const auto* block = reinterpret_cast<const __m128i*>(data + offset);
        const __m128i any = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(_mm_loadu_si128(block), wanted),
                         _mm_cmpeq_epi8(_mm_loadu_si128(block + 1), wanted)),
            _mm_or_si128(_mm_cmpeq_epi8(_mm_loadu_si128(block + 2), wanted),
                         _mm_cmpeq_epi8(_mm_loadu_si128(block + 3), wanted)));
        if (_mm_movemask_epi8(any) != 0) return offset;
    }
    return bytes.size();
}

void Measure(std::size_t size) {
    Bytes runtime = MenuRuntime(size);
    bool set = true;
    const double patch = BestSeconds([&] {
        // Every other pass flips the planted patterns back, so each pass replaces.
        PatchMenus(runtime, {set, set, set, set});
        set = !set;
    });
    volatile std::size_t found = 0;
    const double scan = BestSeconds([&] { found = FindByteSse2(runtime, kAbsentByte); });
    const double gigabytes = static_cast<double>(size) / 1e9;
    std::printf("%4zu MB: PatchMenus %6.2f GB/s, one-byte SSE2 scan %6.2f GB/s, ratio %.2f\n",
                size >> 20, gigabytes / patch, gigabytes / scan, scan / patch);
}

}  // namespace
}  // namespace qm::benchmarks

int main() {
    std::printf("Menu patch of the shipped build (goal: ratio at least 0.25)\n");
    qm::benchmarks::Measure(std::size_t{1} << 20);
    qm::benchmarks::Measure(std::size_t{100} << 20);
    return 0;
}
