// A runtime for the menu-patch benchmarks: random bytes other than kAbsentByte, so about
// one in 128 is a jump byte (74 or 75), with the four rows' shipped patterns planted every
// 64 KB.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>

#include "platform/os/files.h"

namespace qm::benchmarks {

inline constexpr std::uint8_t kAbsentByte = 0xFF;

inline Bytes MenuRuntime(std::size_t size) {
    std::mt19937 random(2000);
    Bytes runtime(size);
    for (std::uint8_t& byte : runtime) byte = static_cast<std::uint8_t>(random() % kAbsentByte);
    const Bytes patterns[] = {{0x74, 0x24, 0x53, 0x6A, 0x40},
                              {0x48, 0x75, 0x5B, 0x80, 0x7B},
                              {0x74, 0x75, 0xA1, 0xF0, 0xA9},
                              {0x75, 0x0D, 0xBA}};
    for (std::size_t at = 0; at + 64 < size; at += 1 << 16)
        for (std::size_t row = 0; row < 4; ++row)
            std::copy(patterns[row].begin(), patterns[row].end(), runtime.begin() + at + 16 * row);
    return runtime;
}

}  // namespace qm::benchmarks
