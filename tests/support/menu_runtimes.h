// Runtime bytes for tests: the four title-menu rows as the runtime ships them and as
// patched, and whole runtimes made of them.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "installer/menu_patcher.h"

namespace qm::testing {

// The four rows: each behaviour as the runtime ships it and as patched.
inline const Bytes kCentredShipped{0x74, 0x24, 0x53, 0x6A, 0x40};
inline const Bytes kCentredPatched{0x75, 0x24, 0x53, 0x6A, 0x40};
inline const Bytes kSwapShipped{0x48, 0x75, 0x5B, 0x80, 0x7B};
inline const Bytes kSwapPatched{0x48, 0x74, 0x5B, 0x80, 0x7B};
inline const Bytes kSkipShipped{0x74, 0x75, 0xA1, 0xF0, 0xA9};
inline const Bytes kSkipPatched{0x75, 0x75, 0xA1, 0xF0, 0xA9};
inline const Bytes kLoadShipped{0x75, 0x0D, 0xBA};
inline const Bytes kLoadPatched{0x74, 0x0D, 0xBA};

struct Row {
    const Bytes* shipped;
    const Bytes* patched;
    bool MenuFlags::*flag;
};
inline const Row kRows[] = {{&kCentredShipped, &kCentredPatched, &MenuFlags::centeredMenu},
                            {&kSwapShipped, &kSwapPatched, &MenuFlags::swapLoadExit},
                            {&kSkipShipped, &kSkipPatched, &MenuFlags::skipLogos},
                            {&kLoadShipped, &kLoadPatched, &MenuFlags::loadAsStart}};

inline const Bytes kCode{0x55, 0x8B, 0xEC, 0x74, 0x02, 0x75, 0x24};  // jump bytes, no pattern

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

inline constexpr MenuFlags kNoFlags{};
inline constexpr MenuFlags kAllFlags{true, true, true, true};

inline const Bytes kShippedRuntime =
    Join({kCode, kCentredShipped, kCode, kSwapShipped, kSkipShipped, kCode, kLoadShipped, kCode});
inline const Bytes kPatchedRuntime =
    Join({kCode, kCentredPatched, kCode, kSwapPatched, kSkipPatched, kCode, kLoadPatched, kCode});

// Another version of the runtime: a row finds neither of its patterns (in an empty file
// no row finds one).
struct OtherVersion {
    const char* name;
    Bytes runtime;
    int missingRow;  // -1: every row
    bool Lacks(int row) const { return missingRow < 0 || row == missingRow; }
};

inline Bytes PatchedWithoutRow(int row) {
    Bytes runtime = kPatchedRuntime;
    const Bytes& pattern = *kRows[row].patched;
    auto at = std::search(runtime.begin(), runtime.end(), pattern.begin(), pattern.end());
    std::fill(at, at + static_cast<std::ptrdiff_t>(pattern.size()), 0x90);
    return runtime;
}

inline const OtherVersion kOtherVersions[] = {{"NoCentredMenu", PatchedWithoutRow(0), 0},
                                              {"NoSwap", PatchedWithoutRow(1), 1},
                                              {"NoSkippedLogos", PatchedWithoutRow(2), 2},
                                              {"NoLoadAsStart", PatchedWithoutRow(3), 3},
                                              {"Empty", {}, -1}};

}  // namespace qm::testing
