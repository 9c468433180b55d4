#include "installer/menu_patcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#define QM_X86_SCAN 1
#include <emmintrin.h>
#endif

namespace qm {
namespace {

// The short conditional jumps that every row flips: jump-if-equal and jump-if-not-equal.
constexpr std::uint8_t kJumpIfEqual = 0x74;
constexpr std::uint8_t kJumpIfNotEqual = 0x75;

struct Pattern {
    std::array<std::uint8_t, 5> bytes;
    std::size_t size;
};

// One title-menu behaviour: its bytes as the runtime ships them (flag cleared) and as
// patched (flag set), the place of the jump byte in which they differ, and its flag.
struct MenuPatch {
    Pattern unpatched;
    Pattern patched;
    std::size_t jumpIndex;
    bool MenuFlags::*flag;
};

constexpr std::array<MenuPatch, 4> kMenuPatches = {{
    {{{0x74, 0x24, 0x53, 0x6A, 0x40}, 5}, {{0x75, 0x24, 0x53, 0x6A, 0x40}, 5}, 0,
     &MenuFlags::centeredMenu},
    {{{0x48, 0x75, 0x5B, 0x80, 0x7B}, 5}, {{0x48, 0x74, 0x5B, 0x80, 0x7B}, 5}, 1,
     &MenuFlags::swapLoadExit},
    {{{0x74, 0x75, 0xA1, 0xF0, 0xA9}, 5}, {{0x75, 0x75, 0xA1, 0xF0, 0xA9}, 5}, 0,
     &MenuFlags::skipLogos},
    {{{0x75, 0x0D, 0xBA}, 3}, {{0x74, 0x0D, 0xBA}, 3}, 0,
     &MenuFlags::loadAsStart},
}};

// The two patterns of a row differ in the jump byte alone, 74 against 75, and another
// byte follows it: the scan below looks for exactly that pair.
constexpr bool DiffersInTheJumpByteOnly(const MenuPatch& row) {
    const Pattern& a = row.unpatched;
    const Pattern& b = row.patched;
    if (a.size != b.size || row.jumpIndex + 1 >= a.size) return false;
    for (std::size_t i = 0; i < a.size; ++i)
        if ((a.bytes[i] == b.bytes[i]) == (i == row.jumpIndex)) return false;
    const std::uint8_t jumps[] = {a.bytes[row.jumpIndex], b.bytes[row.jumpIndex]};
    return std::min(jumps[0], jumps[1]) == kJumpIfEqual && std::max(jumps[0], jumps[1]) == kJumpIfNotEqual;
}
static_assert(std::all_of(kMenuPatches.begin(), kMenuPatches.end(), DiffersInTheJumpByteOnly));

// Whether `b`, placed `shift` bytes after the start of `a`, agrees with `a` wherever the
// two cover the same bytes.
constexpr bool Agree(const Pattern& a, const Pattern& b, int shift) {
    for (int i = 0; i < static_cast<int>(a.size); ++i) {
        const int j = i - shift;
        if (j >= 0 && j < static_cast<int>(b.size) && a.bytes[i] != b.bytes[j]) return false;
    }
    return true;
}

// No two occurrences of any patterns, of one row or of two, in either state, can share
// a byte. So a replacement, which changes one byte inside one occurrence, never makes or
// breaks another, and one pass that applies every row where it stands leaves the same
// bytes as the rows applied one after another, each from the start of the file to its end.
constexpr bool NoPatternsOverlap() {
    std::array<Pattern, 2 * kMenuPatches.size()> all{};
    for (std::size_t i = 0; i < kMenuPatches.size(); ++i) {
        all[2 * i] = kMenuPatches[i].unpatched;
        all[2 * i + 1] = kMenuPatches[i].patched;
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size(); ++j)
            for (int shift = 1 - static_cast<int>(all[j].size); shift < static_cast<int>(all[i].size); ++shift)
                if (!(i == j && shift == 0) && Agree(all[i], all[j], shift)) return false;
    return true;
}
static_assert(NoPatternsOverlap());

// The byte that follows the jump byte in each row (the same in both of its patterns).
constexpr std::array<std::uint8_t, kMenuPatches.size()> kAfterJump = [] {
    std::array<std::uint8_t, kMenuPatches.size()> after{};
    for (std::size_t i = 0; i < kMenuPatches.size(); ++i)
        after[i] = kMenuPatches[i].unpatched.bytes[kMenuPatches[i].jumpIndex + 1];
    return after;
}();

// A place where some row's pattern may stand: a jump byte followed by that row's next
// byte. Reads at[0] and at[1].
bool IsCandidate(const std::uint8_t* at) {
    return (at[0] | 1) == kJumpIfNotEqual &&
           std::find(kAfterJump.begin(), kAfterJump.end(), at[1]) != kAfterJump.end();
}

#if defined(QM_X86_SCAN)
// The shipped 32-bit build targets processors without SSE2 too, so the block scan is
// compiled for SSE2 on its own and runs only where the processor has it.
#pragma GCC push_options
#pragma GCC target("sse2")

// Tests 64 places at once. Code holds a jump byte every hundred bytes or so, but seldom
// one followed by one of the four bytes, so nearly every block is passed over whole:
// most on the jump bytes alone, the rest on the pairs.
class BlockScanner {
public:
    static constexpr std::size_t kBlockSize = 64;

    [[gnu::always_inline]] BlockScanner() {
        for (std::size_t i = 0; i < kAfterJump.size(); ++i)
            after_[i] = _mm_set1_epi8(static_cast<char>(kAfterJump[i]));
    }

    // Calls visit(offset + i) for every candidate block + i; reads kBlockSize + 1 bytes.
    // Inline whatever the build optimises for: a call per block costs more than the test.
    template <typename Visit>
    [[gnu::always_inline]] void VisitCandidates(const std::uint8_t* block, std::size_t offset,
                                                Visit& visit) const {
        // Written out lane by lane: a build for size keeps loops, and the lanes in memory.
        const __m128i jumps[] = {Jumps(block), Jumps(block + 16), Jumps(block + 32), Jumps(block + 48)};
        if (!Any(jumps)) return;
        const __m128i lanes[] = {
            _mm_and_si128(jumps[0], Followers(block + 1)), _mm_and_si128(jumps[1], Followers(block + 17)),
            _mm_and_si128(jumps[2], Followers(block + 33)), _mm_and_si128(jumps[3], Followers(block + 49))};
        if (!Any(lanes)) return;
        // Two 32-bit halves: a 32-bit processor finds the lowest bit of each in one step.
        for (int half = 0; half < 2; ++half) {
            std::uint32_t hits = static_cast<std::uint32_t>(_mm_movemask_epi8(lanes[2 * half])) |
                                 static_cast<std::uint32_t>(_mm_movemask_epi8(lanes[2 * half + 1])) << 16;
            for (; hits != 0; hits &= hits - 1)
                visit(offset + 32 * half + static_cast<std::size_t>(std::countr_zero(hits)));
        }
    }

    // Whether any of the 2 * kBlockSize places from `at` holds a jump byte.
    [[gnu::always_inline]] bool AnyJumps(const std::uint8_t* at) const {
        const __m128i first[] = {Jumps(at), Jumps(at + 16), Jumps(at + 32), Jumps(at + 48)};
        const __m128i second[] = {Jumps(at + 64), Jumps(at + 80), Jumps(at + 96), Jumps(at + 112)};
        const __m128i lanes[] = {_mm_or_si128(first[0], second[0]), _mm_or_si128(first[1], second[1]),
                                 _mm_or_si128(first[2], second[2]), _mm_or_si128(first[3], second[3])};
        return Any(lanes);
    }

private:
    [[gnu::always_inline]] static bool Any(const __m128i (&lanes)[4]) {
        const __m128i any = _mm_or_si128(_mm_or_si128(lanes[0], lanes[1]), _mm_or_si128(lanes[2], lanes[3]));
        return _mm_movemask_epi8(any) != 0;
    }

    // 0xFF in each lane that holds 74 or 75.
    [[gnu::always_inline]] __m128i Jumps(const std::uint8_t* at) const {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_cmpeq_epi8(_mm_or_si128(here, lowBit_), jumpIfNotEqual_);
    }

    // 0xFF in each lane that holds one of the bytes that follow a row's jump byte.
    [[gnu::always_inline]] __m128i Followers(const std::uint8_t* at) const {
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(next, after_[0]), _mm_cmpeq_epi8(next, after_[1])),
            _mm_or_si128(_mm_cmpeq_epi8(next, after_[2]), _mm_cmpeq_epi8(next, after_[3])));
    }

    static_assert(kAfterJump.size() == 4);
    __m128i after_[4];
    __m128i lowBit_ = _mm_set1_epi8(1);
    __m128i jumpIfNotEqual_ = _mm_set1_epi8(static_cast<char>(kJumpIfNotEqual));
};

// Visits the candidates of the whole blocks; returns the offset where they end.
template <typename Visit>
std::size_t ForEachCandidateInBlocks(const std::uint8_t* data, std::size_t size, Visit& visit) {
    const BlockScanner scanner;
    std::size_t offset = 0;
    constexpr std::size_t kBlock = BlockScanner::kBlockSize;
    // A pair of blocks is first passed over on its jump bytes alone, as code often has
    // none in 128 bytes: one branch for 128 places costs less than two for 64.
    for (; offset + 2 * kBlock < size; offset += 2 * kBlock) {
        if (!scanner.AnyJumps(data + offset)) continue;
        scanner.VisitCandidates(data + offset, offset, visit);
        scanner.VisitCandidates(data + offset + kBlock, offset + kBlock, visit);
    }
    for (; offset + kBlock < size; offset += kBlock) scanner.VisitCandidates(data + offset, offset, visit);
    return offset;
}

#pragma GCC pop_options

bool ProcessorHasSse2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
}
#endif

// Calls visit(offset) for every candidate, from the start of the bytes to their end.
template <typename Visit>
void ForEachCandidate(const Bytes& bytes, Visit visit) {
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t offset = 0;
#if defined(QM_X86_SCAN)
    if (ProcessorHasSse2()) offset = ForEachCandidateInBlocks(data, size, visit);
#endif
    for (; offset + 1 < size; ++offset)
        if (IsCandidate(data + offset)) visit(offset);
}

// Whether `pattern`, one of the row's two, stands with its jump byte at offset `jump`.
bool Holds(const Bytes& bytes, std::size_t jump, const MenuPatch& row, const Pattern& pattern) {
    if (jump < row.jumpIndex) return false;
    const std::size_t start = jump - row.jumpIndex;
    return pattern.size <= bytes.size() - start &&
           std::equal(pattern.bytes.begin(), pattern.bytes.begin() + pattern.size, bytes.begin() + start);
}

// Which of its two patterns each row finds somewhere in the runtime.
struct RowsFound {
    std::array<bool, kMenuPatches.size()> shipped{};
    std::array<bool, kMenuPatches.size()> patched{};
};

RowsFound FindRows(const Bytes& runtime) {
    RowsFound found;
    ForEachCandidate(runtime, [&](std::size_t jump) {
        for (std::size_t i = 0; i < kMenuPatches.size(); ++i) {
            if (Holds(runtime, jump, kMenuPatches[i], kMenuPatches[i].unpatched)) found.shipped[i] = true;
            if (Holds(runtime, jump, kMenuPatches[i], kMenuPatches[i].patched)) found.patched[i] = true;
        }
    });
    return found;
}

RuntimeMenus MenusOf(const Bytes& runtime) {
    const RowsFound found = FindRows(runtime);
    RuntimeMenus menus;
    for (std::size_t i = 0; i < kMenuPatches.size(); ++i) {
        menus.flags.*kMenuPatches[i].flag = !found.shipped[i];
        menus.found.*kMenuPatches[i].flag = found.shipped[i] || found.patched[i];
    }
    return menus;
}

constexpr MenuFlags kEveryRow{true, true, true, true};

}  // namespace

MenuFlags DetectMenuFlags(const Bytes& runtime) { return MenusOf(runtime).flags; }

// One pass both patches and looks for the rows: a second over a large runtime would cost
// as much again.
MenuFlags PatchMenus(Bytes& runtime, const MenuFlags& flags) {
    MenuFlags found;
    ForEachCandidate(runtime, [&](std::size_t jump) {
        for (const MenuPatch& row : kMenuPatches) {
            const bool set = flags.*row.flag;
            const Pattern& from = set ? row.unpatched : row.patched;
            const Pattern& to = set ? row.patched : row.unpatched;
            if (Holds(runtime, jump, row, from)) {
                runtime[jump] = to.bytes[row.jumpIndex];
                found.*row.flag = true;
            } else if (Holds(runtime, jump, row, to)) {
                found.*row.flag = true;
            }
        }
    });
    return found;
}

bool HasTheRowsToChange(const MenuFlags& found, const MenuFlags& flags) {
    return std::all_of(kMenuPatches.begin(), kMenuPatches.end(),
                       [&](const MenuPatch& row) { return found.*row.flag || !(flags.*row.flag); });
}

MenuOutcome ReadRuntimeMenus(const std::string& path, RuntimeMenus& menus, FileError* error) {
    Bytes runtime;
    if (!ReadWholeFile(path, runtime, error)) return MenuOutcome::Failed;
    menus = MenusOf(runtime);
    return menus.found == kEveryRow ? MenuOutcome::Done : MenuOutcome::SpotsMissing;
}

}  // namespace qm
