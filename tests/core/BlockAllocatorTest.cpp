/*
 * Checks the chained block allocator through AllocFromBlocks and FreeBlocks. Requests are carved
 * in order from fixed-size blocks whose data area is the block size minus 8 bytes. A new block is
 * added only when no block in the chain has room, and FreeBlocks releases the whole chain and
 * resets its head to null. Each test starts from a null chain.
 */
#include "core/BlockAllocator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using mv::core::AllocFromBlocks;
using mv::core::FreeBlocks;
using mv::core::SMemoryBlock;

// Casts the untyped result so the tests can do byte arithmetic on addresses; chain is passed by
// reference because the allocator creates or extends it.
unsigned char* Alloc(SMemoryBlock*& chain, std::size_t blockSize, std::size_t request)
{
    return static_cast<unsigned char*>(AllocFromBlocks(chain, blockSize, request));
}

TEST(BlockAllocator, ARequestOfTheWholeDataAreaFillsAFreshBlockAndOneMoreByteIsRefused)
{
    SMemoryBlock* chain = nullptr;
    // 32761 is one byte over the 32760-byte data area, so the request fails without creating a
    // block.
    EXPECT_EQ(Alloc(chain, 32768, 32761), nullptr);
    EXPECT_EQ(chain, nullptr);

    unsigned char* full = Alloc(chain, 32768, 32760);
    ASSERT_NE(full, nullptr);
    std::memset(full, 0xAB, 32760);
    unsigned char* next = Alloc(chain, 32768, 1);
    ASSERT_NE(next, nullptr);
    // The new byte must lie outside the full block, so it came from a second block.
    EXPECT_TRUE(next < full || next >= full + 32760);
    FreeBlocks(chain);
    EXPECT_EQ(chain, nullptr);
}

TEST(BlockAllocator, AllocationsArePackedWithoutAlignmentAndEarlierBlocksAreFilledFirst)
{
    const std::size_t blockSize = 64; // 56 data bytes
    SMemoryBlock* chain = nullptr;
    unsigned char* first = Alloc(chain, blockSize, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Alloc(chain, blockSize, 43), first + 3); // 10 bytes left in the first block

    unsigned char* other = Alloc(chain, blockSize, 20); // does not fit: a second block
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other < first || other >= first + 56);
    // 8 fits in the 10 bytes left at offset 46, so older blocks are searched before newer ones.
    // The next 2 bytes fill the first block exactly, which sends the 10-byte request to the second
    // block.
    EXPECT_EQ(Alloc(chain, blockSize, 8), first + 46); // the first block still has room for 8
    EXPECT_EQ(Alloc(chain, blockSize, 2), first + 54); // and exactly 2 more
    EXPECT_EQ(Alloc(chain, blockSize, 10), other + 20);
    FreeBlocks(chain);
}

TEST(BlockAllocator, ASmallerLaterRequestGoesBackToTheOlderBlock)
{
    const std::size_t blockSize = 64;
    SMemoryBlock* chain = nullptr;
    unsigned char* first = Alloc(chain, blockSize, 46); // 10 left
    unsigned char* second = Alloc(chain, blockSize, 20);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Alloc(chain, blockSize, 10), first + 46);
    EXPECT_EQ(Alloc(chain, blockSize, 36), second + 20);
    // Both blocks are full now: a third one is appended.
    unsigned char* third = Alloc(chain, blockSize, 1);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE((third < first || third >= first + 56) && (third < second || third >= second + 56));
    FreeBlocks(chain);
}

TEST(BlockAllocator, FreeingAnEmptyChainDoesNothingAndBadBlockSizesAreRefused)
{
    SMemoryBlock* chain = nullptr;
    FreeBlocks(chain);
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(AllocFromBlocks(chain, 8, 0), nullptr);
    EXPECT_EQ(AllocFromBlocks(chain, 4, 1), nullptr);
    EXPECT_EQ(chain, nullptr);
}

} // namespace
