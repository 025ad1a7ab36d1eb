/*
 * Keeps chains of fixed-size heap blocks, each a header and its data area in one malloc.
 * Allocation bumps through the free tail of the first block with room, and memory is given back
 * only by freeing the whole chain at once.
 */
#include "core/BlockAllocator.h"

#include "core/Log.h"

#include <cstdlib>

namespace mv::core
{

struct SMemoryBlock
{
    SMemoryBlock* next;
    // Bytes still free at the end of the data area; the used bytes are the first dataBytes -
    // freeBytes.
    std::size_t freeBytes;
    // The data area follows the header in the same allocation.
};

namespace
{

unsigned char* DataArea(SMemoryBlock* block)
{
    return reinterpret_cast<unsigned char*>(block) + sizeof(SMemoryBlock);
}

SMemoryBlock* NewBlock(std::size_t dataBytes)
{
    void* memory = std::malloc(sizeof(SMemoryBlock) + dataBytes);
    if (!memory)
    {
        CLog::Instance().Write("core", 3, "cannot allocate a memory block of %zu bytes", dataBytes);
        return nullptr;
    }
    SMemoryBlock* block = static_cast<SMemoryBlock*>(memory);
    block->next = nullptr;
    block->freeBytes = dataBytes;
    return block;
}

} // namespace

void* AllocFromBlocks(SMemoryBlock*& chain, std::size_t blockSize, std::size_t request)
{
    // Rejecting blockSize <= 8 first keeps the subtraction from wrapping. Example: blockSize 64
    // gives a 56-byte data area, so requests of up to 56 bytes fit.
    if (blockSize <= kMemoryBlockHeaderBytes || request > blockSize - kMemoryBlockHeaderBytes)
        return nullptr;
    const std::size_t dataBytes = blockSize - kMemoryBlockHeaderBytes;
    if (!chain)
    {
        chain = NewBlock(dataBytes);
        if (!chain)
            return nullptr;
    }
    SMemoryBlock* block = chain;
    // First fit: a smaller request can still land in an earlier block's leftover room. When
    // NewBlock fails, the blocks already linked stay in the chain.
    while (block->freeBytes < request)
    {
        if (!block->next)
        {
            block->next = NewBlock(dataBytes);
            if (!block->next)
                return nullptr;
        }
        block = block->next;
    }
    // Example: dataBytes 56 and freeBytes 40 mean 16 bytes are used, so the answer starts 16 bytes
    // into the data area.
    unsigned char* answer = DataArea(block) + (dataBytes - block->freeBytes);
    block->freeBytes -= request;
    return answer;
}

void FreeBlocks(SMemoryBlock*& chain)
{
    while (chain)
    {
        SMemoryBlock* next = chain->next;
        std::free(chain);
        chain = next;
    }
}

} // namespace mv::core
