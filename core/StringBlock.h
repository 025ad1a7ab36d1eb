#pragma once

#include <cstddef>
#include <cstdint>

namespace mv::core
{

// The operations of every fixed string, written once for characters of one byte (width 1) or of one
// UTF-16 unit (width 2). A block is the fixed-string layout, the same in memory and in files:
//   offset 0  u16 length (characters)
//   offset 2  u16 capacity (character slots including the terminating zero)
//   offset 4  u16 hash (0 = not computed since the characters last changed)
//   offset 6  u16 reserved
//   offset 8  capacity characters of `width` bytes, the one at `length` zero
// All values are little-endian and read byte by byte, so a block may lie at any address (pool
// entries and pack directories are not aligned). Positions and counts are in characters.
// Text that would not fit the capacity is cut to capacity - 1 characters and logged.
class CStringBlock
{
public:
    static constexpr int kHeaderBytes = 8;

    static int GetLength(const void* block);
    static int GetCapacity(const void* block);
    // The hash field as stored; 0 when not computed.
    static uint16_t GetStoredHash(const void* block);
    // Stores a hash computed elsewhere for the same characters (copies of a value keep its hash).
    static void SetStoredHash(void* block, uint16_t hash);
    // The first character, at offset 8.
    static const void* GetChars(const void* block);

    // Sets the capacity and makes the block empty with every character slot zero.
    static void Init(void* block, int capacity, int width);
    static void Clear(void* block, int width);

    // Characters of a zero-terminated string of the width.
    static int CountChars(const void* text, int width);
    static void Assign(void* block, const void* text, int width);
    // Copies `count` characters (need not be zero-terminated) and terminates them.
    static void AssignChars(void* block, const void* chars, int count, int width);
    // AssignChars from `array` starting at element `start`.
    static void AssignRange(void* block, const void* array, int start, int count, int width);
    static void AppendChars(void* block, const void* text, int width);
    static void AppendBlock(void* block, const void* other, int width);

    // -1, 0 or 1 in unsigned character order (that of strcmp), against a zero-terminated string
    // or another block's characters.
    static int Compare(const void* block, const void* text, int width);
    static int CompareBlock(const void* block, const void* other, int width);
    // Equal lengths, hashes and characters. Fills in a missing hash of either block.
    static bool Equals(void* block, void* other, int width);
    static uint16_t UpdateHash(void* block, int width);

    // Replaces the character at `index` below the length; false (and logged) outside it.
    static bool SetAt(void* block, int index, unsigned c, int width);

    // Index of the first occurrence of a zero-terminated string at or after `start`, or -1.
    static int Find(const void* block, const void* text, int start, int width);

    // New length; grown characters are `fill` (zero for Resize).
    static void Resize(void* block, int length, int width);
    static void ResizeFill(void* block, int length, unsigned fill, int width);
    // Removes the characters from `from` up to (not including) `to`.
    static void Erase(void* block, int from, int to, int width);

    // For blocks that must not be written, such as names in read-only mapped packs and dumps.
    // The hash of `length` characters as UpdateHash would store it.
    static uint16_t ComputeHash(const void* chars, int length, int width);
    // The stored hash, or the computed one when none is stored; writes nothing.
    static uint16_t GetHash(const void* block, int width);
    // Equals without writing: a missing hash is computed into a local.
    static bool EqualsReadOnly(const void* block, const void* other, int width);
    // True when `available` bytes hold a whole block: a capacity of at least 1 whose characters fit,
    // a length below the capacity and a zero character at the length. Check before any other use
    // of a block read from a file.
    static bool IsWellFormed(const void* bytes, std::size_t available, int width);
};

} // namespace mv::core
