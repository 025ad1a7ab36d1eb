/*
 * Implements the fixed-string operations on raw byte blocks. The 16-bit header fields are read and
 * written byte by byte, and characters are addressed as 1- or 2-byte units after the 8-byte
 * header. Every change to length or content ends in SetLength, which writes the length, zeroes the
 * stored hash and writes the terminator, so no stale hash outlives a change; SetAt clears the hash
 * itself. Each path that sets a length passes through FitLength, so overlong text is cut rather
 * than written past the capacity. IsWellFormed guards bytes from files before any other call reads
 * them.
 */
#include "core/StringBlock.h"

#include "core/Log.h"

#include <bit>
#include <cstring>

namespace mv::core
{

// Wide fixed strings hand out their characters as char16_t arrays, which must read the same as
// the little-endian units of the layout.
static_assert(std::endian::native == std::endian::little);

namespace
{

// Byte offsets of the header fields. Offset 6 is written only by Init's memset, which zeroes it.
constexpr int kLengthOffset = 0;
constexpr int kCapacityOffset = 2;
constexpr int kHashOffset = 4;

uint16_t Read16(const unsigned char* p)
{
    // Low byte first, one byte at a time, so it works at any address; bytes 0x34, 0x12 give
    // 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Write16(unsigned char* p, unsigned value)
{
    // Only the low 16 bits of value are kept, low byte first.
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

unsigned char* Bytes(void* block)
{
    return static_cast<unsigned char*>(block);
}

const unsigned char* Bytes(const void* block)
{
    return static_cast<const unsigned char*>(block);
}

unsigned char* Chars(void* block)
{
    return Bytes(block) + CStringBlock::kHeaderBytes;
}

const unsigned char* Chars(const void* block)
{
    return Bytes(block) + CStringBlock::kHeaderBytes;
}

// The index is in characters. Width 1 reads one byte; any other width reads the unit at byte 2 *
// index.
unsigned CharAt(const unsigned char* chars, int index, int width)
{
    return width == 1 ? chars[index] : Read16(chars + 2 * index);
}

void SetCharAt(unsigned char* chars, int index, unsigned value, int width)
{
    if (width == 1)
        chars[index] = static_cast<unsigned char>(value);
    else
        Write16(chars + 2 * index, value);
}

// Sets length and terminator, and drops the hash: the characters changed.
void SetLength(void* block, int length, int width)
{
    Write16(Bytes(block) + kLengthOffset, static_cast<unsigned>(length));
    Write16(Bytes(block) + kHashOffset, 0);
    SetCharAt(Chars(block), length, 0, width);
}

// The largest length up to `wanted` that the block can hold.
int FitLength(const void* block, int wanted)
{
    // One slot is kept for the terminator. With capacity 16 the limit is 15, so wanted 20 is
    // logged and returns 15.
    const int limit = CStringBlock::GetCapacity(block) - 1;
    if (wanted <= limit)
        return wanted;
    CLog::Instance().Write("core", 2, "text of %d characters cut to the fixed string's %d", wanted, limit);
    return limit;
}

void AppendCount(void* block, const void* chars, int count, int width)
{
    // If length is 10, capacity is 16 and count is 8, total is cut to 15 and only 5 characters are
    // copied. When nothing fits, nothing is copied, but SetLength still drops the hash.
    const int length = CStringBlock::GetLength(block);
    const int total = FitLength(block, length + count);
    // memmove because AppendBlock may pass the block's own characters as the source.
    if (total > length)
        std::memmove(Chars(block) + static_cast<std::size_t>(length) * width, chars,
                     static_cast<std::size_t>(total - length) * width);
    SetLength(block, total, width);
}

int Sign(unsigned a, unsigned b)
{
    // Only called when a != b, so it never needs to return 0.
    return a < b ? -1 : 1;
}

int CompareChars(const unsigned char* chars, const unsigned char* text, int width)
{
    // The walk stops at the first difference or at a zero shared by both. The block side relies on
    // its terminator at the length; "ab" against "abc" meets 0 against 'c' at i = 2 and gives -1.
    for (int i = 0;; ++i)
    {
        const unsigned a = CharAt(chars, i, width);
        const unsigned b = CharAt(text, i, width);
        if (a != b)
            return Sign(a, b);
        if (b == 0)
            return 0;
    }
}

} // namespace

int CStringBlock::GetLength(const void* block)
{
    return Read16(Bytes(block) + kLengthOffset);
}

int CStringBlock::GetCapacity(const void* block)
{
    return Read16(Bytes(block) + kCapacityOffset);
}

uint16_t CStringBlock::GetStoredHash(const void* block)
{
    return Read16(Bytes(block) + kHashOffset);
}

void CStringBlock::SetStoredHash(void* block, uint16_t hash)
{
    Write16(Bytes(block) + kHashOffset, hash);
}

const void* CStringBlock::GetChars(const void* block)
{
    return Chars(block);
}

void CStringBlock::Init(void* block, int capacity, int width)
{
    // Zeroing the whole block makes the length 0, the hash "not computed" and every slot a
    // terminator.
    std::memset(block, 0, kHeaderBytes + static_cast<std::size_t>(capacity) * width);
    Write16(Bytes(block) + kCapacityOffset, static_cast<unsigned>(capacity));
}

void CStringBlock::Clear(void* block, int width)
{
    // Going through SetLength also clears the hash and zeroes slot 0.
    SetLength(block, 0, width);
}

int CStringBlock::CountChars(const void* text, int width)
{
    // A missing text (an absent attribute, say) reads as empty.
    if (!text)
        return 0;
    const unsigned char* chars = Bytes(text);
    int count = 0;
    // Counts units up to the first zero unit, so with width 2 a surrogate pair counts as two.
    while (CharAt(chars, count, width) != 0)
        ++count;
    return count;
}

void CStringBlock::Assign(void* block, const void* text, int width)
{
    // Counts first, so text longer than the capacity is cut by AssignChars through FitLength.
    AssignChars(block, text, CountChars(text, width), width);
}

void CStringBlock::AssignChars(void* block, const void* chars, int count, int width)
{
    // A negative count is treated as empty.
    const int length = FitLength(block, count < 0 ? 0 : count);
    // memmove: the source may be this block's own characters.
    if (length > 0)
        std::memmove(Chars(block), chars, static_cast<std::size_t>(length) * width);
    SetLength(block, length, width);
}

void CStringBlock::AssignRange(void* block, const void* array, int start, int count, int width)
{
    // start is in characters and is scaled by the width into a byte offset.
    AssignChars(block, Bytes(array) + static_cast<std::size_t>(start) * width, count, width);
}

void CStringBlock::AppendChars(void* block, const void* text, int width)
{
    AppendCount(block, text, CountChars(text, width), width);
}

void CStringBlock::AppendBlock(void* block, const void* other, int width)
{
    AppendCount(block, Chars(other), GetLength(other), width);
}

int CStringBlock::Compare(const void* block, const void* text, int width)
{
    // text is a plain zero-terminated string, read from its first byte rather than after a header.
    return CompareChars(Chars(block), Bytes(text), width);
}

int CStringBlock::CompareBlock(const void* block, const void* other, int width)
{
    return CompareChars(Chars(block), Chars(other), width);
}

bool CStringBlock::Equals(void* block, void* other, int width)
{
    // Unequal lengths settle it without touching either hash.
    if (GetLength(block) != GetLength(other))
        return false;
    // Computed hashes are stored in both blocks, so later comparisons skip the computation. Equal
    // 16-bit hashes can still come from different texts, so the characters are compared last.
    const uint16_t hash = GetStoredHash(block) != 0 ? GetStoredHash(block) : UpdateHash(block, width);
    const uint16_t otherHash = GetStoredHash(other) != 0 ? GetStoredHash(other) : UpdateHash(other, width);
    return hash == otherHash && CompareBlock(block, other, width) == 0;
}

uint16_t CStringBlock::UpdateHash(void* block, int width)
{
    const uint16_t hash = ComputeHash(Chars(block), GetLength(block), width);
    // Storing the hash lets GetHash and Equals reuse it until the next change.
    Write16(Bytes(block) + kHashOffset, hash);
    return hash;
}

bool CStringBlock::SetAt(void* block, int index, unsigned c, int width)
{
    const int length = GetLength(block);
    // Only indexes below the length are accepted; the terminator slot cannot be overwritten here.
    if (index < 0 || index >= length)
    {
        CLog::Instance().Write("core", 2, "character %d set outside a string of %d", index, length);
        return false;
    }
    SetCharAt(Chars(block), index, c, width);
    // The length and terminator stay, so only the hash is dropped rather than calling SetLength.
    Write16(Bytes(block) + kHashOffset, 0);
    return true;
}

int CStringBlock::Find(const void* block, const void* text, int start, int width)
{
    const int length = GetLength(block);
    // start may equal the length; an empty text is then found at start, because a zero-byte memcmp
    // matches.
    if (start < 0 || start > length)
        return -1;
    const int count = CountChars(text, width);
    const unsigned char* chars = Chars(block);
    const std::size_t bytes = static_cast<std::size_t>(count) * width;
    // Byte comparison at each position that leaves room for the whole text. For "abcab" and "ab"
    // from start 1, positions 1 and 2 fail and 3 is returned.
    for (int i = start; i + count <= length; ++i)
    {
        if (std::memcmp(chars + static_cast<std::size_t>(i) * width, text, bytes) == 0)
            return i;
    }
    return -1;
}

void CStringBlock::Resize(void* block, int length, int width)
{
    ResizeFill(block, length, 0, width);
}

void CStringBlock::ResizeFill(void* block, int length, unsigned fill, int width)
{
    // Growth is capped by FitLength and shrinking only moves the terminator. Length 3 resized to 6
    // with '.' fills slots 3 to 5 and puts the terminator at 6.
    const int newLength = FitLength(block, length < 0 ? 0 : length);
    for (int i = GetLength(block); i < newLength; ++i)
        SetCharAt(Chars(block), i, fill, width);
    SetLength(block, newLength, width);
}

void CStringBlock::Erase(void* block, int from, int to, int width)
{
    const int length = GetLength(block);
    // from == to is accepted and removes nothing, but it still drops the hash.
    if (from < 0 || from > to || to > length)
    {
        CLog::Instance().Write("core", 2, "erase of characters %d to %d outside a string of %d", from, to,
                               length);
        return;
    }
    unsigned char* chars = Chars(block);
    // The tail from `to` to the length moves down to `from`; "abcdef" erased from 1 to 3 becomes
    // "adef".
    std::memmove(chars + static_cast<std::size_t>(from) * width, chars + static_cast<std::size_t>(to) * width,
                 static_cast<std::size_t>(length - to) * width);
    SetLength(block, length - (to - from), width);
}

uint16_t CStringBlock::ComputeHash(const void* chars, int length, int width)
{
    // Little-endian 16-bit words of the character bytes; an odd count takes the terminating zero
    // as the high byte of its last word.
    const unsigned char* bytes = Bytes(chars);
    const std::size_t count = static_cast<std::size_t>(length) * width;
    unsigned hash = 0;
    // Each step rotates the 16-bit hash right by one bit and adds the next word. "ab" at width 1
    // is the single word 0x6261, so the hash is 0x6261.
    for (std::size_t i = 0; i < count; i += 2)
    {
        const unsigned word = bytes[i] | (i + 1 < count ? bytes[i + 1] << 8 : 0);
        hash = ((hash >> 1) | ((hash & 1) << 15)) + word;
        hash &= 0xFFFF;
    }
    // A result of 0 is stored as 1, so a stored 0 always means not computed.
    return static_cast<uint16_t>(hash == 0 ? 1 : hash);
}

uint16_t CStringBlock::GetHash(const void* block, int width)
{
    const uint16_t stored = GetStoredHash(block);
    // Nothing is written, so this works on read-only mapped blocks.
    return stored != 0 ? stored : ComputeHash(Chars(block), GetLength(block), width);
}

bool CStringBlock::EqualsReadOnly(const void* block, const void* other, int width)
{
    // The same order as Equals: length, then hash, then characters.
    return GetLength(block) == GetLength(other) && GetHash(block, width) == GetHash(other, width) &&
           CompareBlock(block, other, width) == 0;
}

bool CStringBlock::IsWellFormed(const void* bytes, std::size_t available, int width)
{
    // The header must be present before capacity and length are read from it.
    if (available < static_cast<std::size_t>(kHeaderBytes))
        return false;
    const int capacity = GetCapacity(bytes);
    const int length = GetLength(bytes);
    // With width 2 and capacity 4, 16 bytes are needed, so 15 available fails. Checking the fit
    // first means the read at the length stays within the bytes.
    if (capacity < 1 || kHeaderBytes + static_cast<std::size_t>(capacity) * width > available)
        return false;
    // A length below the capacity puts the terminator slot inside the checked bytes.
    return length < capacity && CharAt(Chars(bytes), length, width) == 0;
}

} // namespace mv::core
