/*
 * Reads and writes the fields of a texture information record straight in its bytes at fixed
 * little-endian offsets, checks dump bytes before they are used as a record, and works out
 * animation timing from the delays and frame map. Every accessor goes through At, which offsets
 * from the object's own address, so a record is only usable where its full bytes lie, such as
 * inside the catalogue. Clear and SetName prepare a fresh record before the other setters fill it.
 * GetFrameAtTime and GetFrameStartTime walk the frame map, summing the delays of the frames it
 * names.
 */
#include "graphics/TextureInfo.h"

#include "core/LittleEndian.h"
#include "core/StringBlock.h"

#include <cstring>

namespace mv::graphics
{

using namespace core::bytes;

namespace
{

// These offsets match the layout table in the header; bytes 0..95 hold the name block.
constexpr size_t kAnimTypeOffset = 96;
constexpr size_t kFlagsOffset = 100;
constexpr size_t kFrameWidthOffset = 104;
constexpr size_t kFrameHeightOffset = 106;
constexpr size_t kDelaysOffset = 108;
constexpr size_t kFrameMapOffset = 172;
constexpr size_t kGroupOffset = 204;
constexpr size_t kSurfaceOffset = 208;
constexpr size_t kColumnsOffset = 212;
constexpr size_t kRowsOffset = 213;
constexpr size_t kFrameCountOffset = 214;
constexpr size_t kFrameMapLengthOffset = 215;
constexpr size_t kTotalOffset = 216;
constexpr size_t kUVCountOffset = 218;

// Only the 32 fixed delay and map slots are addressable: getters return a sentinel and setters do
// nothing for any other index.
bool InSlots(int index)
{
    return index >= 0 && index < TextureInfo::kMaxFrames;
}

// Records the reason (when asked) and returns false, so each check below is a single return.
bool Fail(const char** why, const char* text)
{
    if (why != nullptr)
        *why = text;
    return false;
}

} // namespace

bool TextureInfo::IsWellFormed(const uint8_t* bytes, size_t available, const char** why)
{
    // The header size is checked first because every later read, the name and UV count included,
    // lies inside those 220 bytes.
    if (available < kHeaderSize)
        return Fail(why, "information record cut short");
    if (!core::CStringBlock::IsWellFormed(bytes, kNameBytes, 1))
        return Fail(why, "information record name not terminated within its capacity");
    const TextureInfo& info = *reinterpret_cast<const TextureInfo*>(bytes);
    // The count is capped at 512 and the whole record must fit: for example 3 rectangles need 220
    // + 48 = 268 available bytes.
    if (info.GetUVCount() > kMaxUVRects || GetRecordSize(info.GetUVCount()) > available)
        return Fail(why, "information record UV rectangles outside the block");
    const int frames = info.GetFrameCount();
    const int mapLength = info.GetFrameMapLength();
    if (frames > kMaxFrames || mapLength > kMaxFrames)
        return Fail(why, "information record with more than 32 frames or frame-map entries");
    // Each entry must be below the frame count (with 4 frames, an entry of 4 fails), so
    // GetFrameAtTime only looks up delays of real frames.
    for (int i = 0; i < mapLength; ++i)
    {
        if (info.GetFrameMapEntry(i) >= frames)
            return Fail(why, "frame map names a frame the record does not have");
    }
    return true;
}

const char* TextureInfo::GetName() const
{
    return static_cast<const char*>(core::CStringBlock::GetChars(m_Bytes));
}

uint32_t TextureInfo::GetAnimType() const
{
    return ReadU32(At(kAnimTypeOffset));
}

uint32_t TextureInfo::GetFlags() const
{
    return ReadU32(At(kFlagsOffset));
}

uint16_t TextureInfo::GetFrameWidth() const
{
    return ReadU16(At(kFrameWidthOffset));
}

uint16_t TextureInfo::GetFrameHeight() const
{
    return ReadU16(At(kFrameHeightOffset));
}

int16_t TextureInfo::GetFrameDelay(int index) const
{
    // Delay slot i sits at 108 + 2i, so slot 31 ends at byte 171, just before the frame map.
    return InSlots(index) ? ReadI16(At(kDelaysOffset + 2 * index)) : -1;
}

uint8_t TextureInfo::GetFrameMapEntry(int index) const
{
    return InSlots(index) ? *At(kFrameMapOffset + index) : 0xFF;
}

uint32_t TextureInfo::GetGroupOffset() const
{
    return ReadU32(At(kGroupOffset));
}

uint32_t TextureInfo::GetSurfaceOffset() const
{
    return ReadU32(At(kSurfaceOffset));
}

uint8_t TextureInfo::GetColumns() const
{
    return *At(kColumnsOffset);
}

uint8_t TextureInfo::GetRows() const
{
    return *At(kRowsOffset);
}

uint8_t TextureInfo::GetFrameCount() const
{
    return *At(kFrameCountOffset);
}

uint8_t TextureInfo::GetFrameMapLength() const
{
    return *At(kFrameMapLengthOffset);
}

int16_t TextureInfo::GetTotalDuration() const
{
    return ReadI16(At(kTotalOffset));
}

uint16_t TextureInfo::GetUVCount() const
{
    return ReadU16(At(kUVCountOffset));
}

SUVRect TextureInfo::GetUV(int index) const
{
    if (index < 0 || index >= GetUVCount())
        return SUVRect();
    // Rectangle i starts at 220 + 16i; for example, index 2 is at byte 252.
    const uint8_t* p = At(kHeaderSize + kUVSize * static_cast<size_t>(index));
    return SUVRect{ReadF32(p), ReadF32(p + 4), ReadF32(p + 8), ReadF32(p + 12)};
}

int TextureInfo::GetFrameAtTime(int ms) const
{
    const int frames = GetFrameCount();
    // A single frame is shown at every time, whatever the map says; a single map entry is likewise
    // a still.
    if (frames == 0)
        return -1;
    if (frames == 1)
        return 0;
    const int mapLength = GetFrameMapLength();
    if (mapLength == 0)
        return -1;
    if (mapLength == 1)
        return GetFrameMapEntry(0);
    const int total = GetTotalDuration();
    // A play-once animation holds its last map entry from the total onward; every other type
    // wraps, e.g. total 300 and ms 750 become 150.
    if (GetAnimType() == kAnimOnce && ms >= total)
        return GetFrameMapEntry(mapLength - 1);
    if (total > 0 && ms >= total)
        ms %= total;
    // Each map position subtracts its frame's delay, and the frame whose delay takes ms below zero
    // is shown: with delays 100 and 200 and map [0, 1], ms 150 gives 50, then -150, so frame 1.
    // When the summed delays never pass ms and the total is nonzero, the result is -1.
    for (int position = 0; position < mapLength; ++position)
    {
        const int frame = GetFrameMapEntry(position);
        ms -= GetFrameDelay(frame);
        if (ms < 0)
            return frame;
    }
    // Frames that all last 0 ms define no frame after time 0: keep showing the first one.
    return total == 0 ? GetFrameMapEntry(0) : -1;
}

// Sums the delays of the positions before `position`: with delays 100 and 200 and map [0, 1, 0],
// position 2 starts at 300.
int TextureInfo::GetFrameStartTime(int position) const
{
    if (position < 0 || position >= GetFrameMapLength())
        return 0;
    int start = 0;
    for (int i = 0; i < position; ++i)
        start += GetFrameDelay(GetFrameMapEntry(i));
    // Truncated to 16 bits like the stored total duration.
    return static_cast<int16_t>(start);
}

// Zeroes GetRecordSize(uvCount) bytes, so the memory must hold that many. The count is written
// last, after zeroing and the name set-up.
void TextureInfo::Clear(size_t uvCount)
{
    std::memset(At(0), 0, GetRecordSize(uvCount));
    core::CStringBlock::Init(m_Bytes, kNameCapacity, 1);
    SetUVCount(static_cast<uint16_t>(uvCount));
}

void TextureInfo::SetName(const char* name)
{
    // Resetting the block before assigning means no earlier text survives. The hash is refreshed
    // only once the new text is in place.
    core::CStringBlock::Init(m_Bytes, kNameCapacity, 1);
    core::CStringBlock::Assign(m_Bytes, name, 1);
    core::CStringBlock::UpdateHash(m_Bytes, 1);
}

void TextureInfo::SetNameBlock(const void* block)
{
    // Copies all 96 bytes as they stand, so the source must be a complete name block.
    std::memcpy(m_Bytes, block, kNameBytes);
}

void TextureInfo::SetAnimType(uint32_t type)
{
    WriteU32(At(kAnimTypeOffset), type);
}

void TextureInfo::SetFlags(uint32_t flags)
{
    WriteU32(At(kFlagsOffset), flags);
}

void TextureInfo::SetFrameSize(uint16_t width, uint16_t height)
{
    WriteU16(At(kFrameWidthOffset), width);
    WriteU16(At(kFrameHeightOffset), height);
}

void TextureInfo::SetFrameDelay(int index, int16_t delay)
{
    // Stored as its 16-bit pattern, so -1 becomes 0xFFFF.
    if (InSlots(index))
        WriteU16(At(kDelaysOffset + 2 * index), static_cast<uint16_t>(delay));
}

void TextureInfo::SetFrameMapEntry(int index, uint8_t frame)
{
    if (InSlots(index))
        *At(kFrameMapOffset + index) = frame;
}

void TextureInfo::SetGroupOffset(uint32_t offset)
{
    WriteU32(At(kGroupOffset), offset);
}

void TextureInfo::SetSurfaceOffset(uint32_t offset)
{
    WriteU32(At(kSurfaceOffset), offset);
}

void TextureInfo::SetGrid(uint8_t columns, uint8_t rows)
{
    *At(kColumnsOffset) = columns;
    *At(kRowsOffset) = rows;
}

void TextureInfo::SetFrameCount(uint8_t count)
{
    *At(kFrameCountOffset) = count;
}

void TextureInfo::SetFrameMapLength(uint8_t length)
{
    *At(kFrameMapLengthOffset) = length;
}

void TextureInfo::SetTotalDuration(int16_t total)
{
    WriteU16(At(kTotalOffset), static_cast<uint16_t>(total));
}

void TextureInfo::SetUVCount(uint16_t count)
{
    WriteU16(At(kUVCountOffset), count);
}

void TextureInfo::SetUV(int index, const SUVRect& rect)
{
    // Only indices below the stored count are written, so Clear or SetUVCount must run first.
    if (index < 0 || index >= GetUVCount())
        return;
    uint8_t* p = At(kHeaderSize + kUVSize * static_cast<size_t>(index));
    WriteF32(p, rect.m_Left);
    WriteF32(p + 4, rect.m_Top);
    WriteF32(p + 8, rect.m_Right);
    WriteF32(p + 12, rect.m_Bottom);
}

} // namespace mv::graphics
