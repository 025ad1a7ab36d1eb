#pragma once

#include <cstddef>

namespace mv::core
{

// One block of a chain; its layout is private to the allocator.
struct SMemoryBlock;

// Size of a block's header in the allocator's accounting: a request of up to blockSize - 8 bytes
// fits into a fresh block, whatever the size of a pointer on this machine.
constexpr std::size_t kMemoryBlockHeaderBytes = 8;

// Bump allocation from a chain of blocks of `blockSize` bytes (chain: pointer to the first block,
// null when empty). The answer is the first free byte of the first block with room for `request`
// bytes; a new block is appended when none has room. No alignment: allocations are packed back to
// back. Null for a request larger than a block's data area, or when the heap has no new block.
void* AllocFromBlocks(SMemoryBlock*& chain, std::size_t blockSize, std::size_t request);

// Frees every block of the chain; the chain becomes empty.
void FreeBlocks(SMemoryBlock*& chain);

} // namespace mv::core
