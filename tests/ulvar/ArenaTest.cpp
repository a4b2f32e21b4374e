/*
 * Checks the arena's block allocation through the numbers it reports: where a pointer lands, what
 * memUsed() and capacity() say, and whether fresh bytes are zero. An allocation takes padding for
 * its alignment, a size word of 8 bytes and then the bytes themselves, placed behind the previous
 * one in the current block; what does not fit opens a new block. Each test builds its own arena,
 * so the offsets can be worked out by hand.
 */
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/common/Arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory_resource>

using namespace ulvar;

namespace {

std::uintptr_t address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

bool allZero(const void* p, std::size_t n)
{
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(Arena, Allocations_FollowTheirSizeWordAndAlignment)
{
    struct Case {
        std::size_t bytes;
        std::size_t alignment;
        std::uint64_t usedAfter; // bytes used in the first block afterwards
    };
    // Each allocation leaves an 8-byte size word in front of it.
    const Case cases[] = {
        {16, 8, 24},  // block start + 8
        {16, 8, 48},  // block start + 32
        {1, 1, 57},   // 48 + 8
        {4, 4, 72},   // 57 + 8 = 65, rounded to 68
        {8, 16, 88},  // 72 + 8 = 80
        {8, 64, 136}, // 88 + 8 = 96, rounded to 128
        {8, 256, 264},
    };
    Arena arena;
    std::uintptr_t start = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bytes << " bytes aligned " << c.alignment);
        void* p = arena.allocate(c.bytes, c.alignment);
        // The first pointer lies one size word behind the block start, so stepping back 8 gives
        // the origin for the offsets that follow.
        if (start == 0)
            start = address(p) - 8;
        EXPECT_EQ(address(p) % c.alignment, 0u);
        EXPECT_EQ(address(p) + c.bytes - start, c.usedAfter);
        EXPECT_EQ(arena.memUsed(), c.usedAfter);
        std::uint64_t sizeWord = 0;
        // Copied bytewise because the word need not be aligned: the fourth case puts it at offset
        // 60.
        std::memcpy(&sizeWord, static_cast<char*>(p) - 8, 8);
        EXPECT_EQ(sizeWord, c.bytes);
        EXPECT_TRUE(allZero(p, c.bytes));
    }
}

TEST(Arena, LargeAllocation_OpensABlockOfItsOwn)
{
    Arena arena;
    (void)arena.allocate(100, 8);
    const std::size_t big = 2 * Arena::BlockSize;
    void* p = arena.allocate(big, 8);
    // a block of 2 MiB + 16 bytes beside the first one
    EXPECT_EQ(arena.capacity(), Arena::BlockSize + big + 16);
    // The first block counts 8 + 100 = 108 and the big one 8 + big, so 8 of the big block's 16
    // extra bytes stay unused, too few for another allocation.
    EXPECT_EQ(arena.memUsed(), 108u + 8 + big);
    EXPECT_TRUE(allZero(p, big));
    std::memset(p, 0xAB, big);

    // the big block is full: the next allocation opens a standard block
    (void)arena.allocate(8, 8);
    // The first block still has room, yet it is not tried again: a third block opens.
    EXPECT_EQ(arena.capacity(), 2 * Arena::BlockSize + big + 16);
    EXPECT_EQ(arena.memUsed(), 108u + 8 + big + 16);
}

TEST(Arena, BlockGrowth_HonoursAlignmentsAboveSixteen)
{
    for (std::size_t alignment : {32u, 64u, 4096u, 65536u}) {
        SCOPED_TRACE(alignment);
        Arena arena;
        (void)arena.allocate(Arena::BlockSize - 64, 8); // almost fills the first block
        // With its size word this would fit a standard block, but from an aligned offset of 32 it
        // ends 16 bytes past BlockSize, so the padding must count in the block's size.
        const std::size_t bytes = Arena::BlockSize - 16;
        void* p = arena.allocate(bytes, alignment);
        EXPECT_EQ(address(p) % alignment, 0u);
        // the block was sized from the aligned offset: everything handed out fits
        EXPECT_LE(arena.memUsed(), arena.capacity());
        std::memset(p, 0x5A, bytes);
        void* next = arena.allocate(8, 8);
        // A new block may lie lower in memory, so both orders are accepted; only an overlap fails.
        EXPECT_TRUE(address(next) >= address(p) + bytes || address(next) + 8 <= address(p));
    }
}

TEST(Arena, Reset_ReleasesEverything)
{
    Arena arena;
    (void)arena.allocate(3 * Arena::BlockSize, 8);
    (void)arena.allocate(10, 8);
    arena.reset();
    EXPECT_EQ(arena.memUsed(), 0u);
    EXPECT_EQ(arena.capacity(), Arena::BlockSize);
    // The block that stays after a reset is filled from its start again: 8 + 16 = 24.
    void* p = arena.allocate(16, 8);
    EXPECT_EQ(arena.memUsed(), 24u);
    EXPECT_TRUE(allZero(p, 16));
}

TEST(Arena, Strings_AreCopiedAndConcatenatedInTheArena)
{
    Arena arena;
    char* copy = arena.copyString("abc");
    EXPECT_STREQ(copy, "abc");
    EXPECT_STREQ(arena.concat("move", "L"), "moveL");
    char* empty = arena.concat("", "");
    EXPECT_STREQ(empty, "");
    EXPECT_THROW(arena.concat(nullptr, "x"), BaseError);
    EXPECT_THROW(arena.concat("x", nullptr), BaseError);
}

TEST(Arena, IsEqual_AnswersFalseButIdentityHolds)
{
    Arena arena;
    Arena other;
    EXPECT_FALSE(arena.is_equal(arena));
    EXPECT_FALSE(arena.is_equal(other));
    // the standard comparison tests identity first
    EXPECT_TRUE(static_cast<std::pmr::memory_resource&>(arena) == arena);
    EXPECT_FALSE(static_cast<std::pmr::memory_resource&>(arena) == other);
    EXPECT_NE(DefaultArena(), nullptr);
    EXPECT_EQ(DefaultArena(), DefaultArena());
}
