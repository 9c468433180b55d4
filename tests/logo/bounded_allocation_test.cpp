/*
 * Checks the limits that a Scope puts on Allocate and Reallocate, and what Free gives back. Each
 * test of a limit opens its own Scope and frees its blocks before that ends.
 */
#include "logo/bounded_allocation.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qm::bounded {
namespace {

// 1000 + 500 just fits the total, while 501 beside 1000 fails on the total alone, being well under
// the largest block.
constexpr Limits kLimits{.largestBlock = 1000, .total = 1500};

TEST(BoundedAllocationTest, ABlockPastTheLargestIsRefused) {
    const Scope heap(kLimits);
    void* fits = Allocate(1000);
    EXPECT_NE(fits, nullptr);
    EXPECT_EQ(Allocate(1001), nullptr);
    Free(fits);
}

TEST(BoundedAllocationTest, BlocksAliveTogetherStayWithinTheTotalAndAFreeGivesBack) {
    const Scope heap(kLimits);
    void* first = Allocate(1000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Allocate(501), nullptr);
    void* second = Allocate(500);
    EXPECT_NE(second, nullptr);
    Free(first);
    void* third = Allocate(1000);
    EXPECT_NE(third, nullptr);
    Free(second);
    Free(third);
    EXPECT_EQ(heap.peak(), 1500u);
}

TEST(BoundedAllocationTest, AGrowingBlockCountsOnlyItsNewSizeAndKeepsItsBytes) {
    const Scope heap(kLimits);
    auto* block = static_cast<std::uint8_t*>(Allocate(600));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[599], 0);  // zeroed
    block[0] = 42;
    // 600 and 1000 counted together would be 1600, past the total, so this passes only if the old
    // size is dropped.
    block = static_cast<std::uint8_t*>(Reallocate(block, 1000));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 42);
    EXPECT_EQ(Reallocate(block, 1001), nullptr);  // the block stays as it was
    // Fits exactly, 1000 + 500, so the refused growth added nothing to the count.
    void* other = Allocate(500);
    EXPECT_NE(other, nullptr);
    Free(other);
    Free(block);
    EXPECT_EQ(heap.peak(), 1500u);
}

TEST(BoundedAllocationTest, NothingIsGivenOutsideAScope) { EXPECT_EQ(Allocate(1), nullptr); }

}  // namespace
}  // namespace qm::bounded
