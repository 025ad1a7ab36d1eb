#pragma once

#include <cstddef>
#include <cstdint>

namespace mv::graphics
{

// One frame's rectangle on its surface, in 0..1 of the surface's size.
struct SUVRect
{
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 0.0f;
    float m_Bottom = 0.0f;

    bool operator==(const SUVRect&) const = default;
};

// A texture's information record: how a surface is cut into frames and how they play. The record is
// the same bytes in the catalogue's dump and in memory (220 bytes, then n UV rectangles of 16), so
// texture handles can point straight into the catalogue. The object is only its bytes: every field
// is read and written little-endian at its offset, never through the compiler's layout, and a record
// is only ever addressed where GetRecordSize bytes exist (checked by IsWellFormed for dump bytes).
//
//   0   name, a capacity-88 fixed string (96 bytes)
//   96  u32 animation type          100 u32 flags (bit 0 load on demand, bit 1 shared)
//   104 u16 frame width             106 u16 frame height
//   108 i16 x 32 frame delays (-1 after the last)
//   172 u8 x 32 frame map (0xFF after the last)
//   204 u32 group record offset     208 u32 surface record offset (0 = none)
//   212 u8 columns  213 u8 rows  214 u8 frame count  215 u8 frame map length
//   216 i16 total duration          218 u16 UV rectangle count n
//   220 n x (f32 left, top, right, bottom)
struct TextureInfo
{
    static constexpr size_t kHeaderSize = 220;
    static constexpr size_t kUVSize = 16;
    static constexpr int kNameCapacity = 88;
    static constexpr size_t kNameBytes = 96;
    static constexpr int kMaxFrames = 32;
    static constexpr int kMaxUVRects = 512;

    static constexpr uint32_t kFlagLoadOnDemand = 1;
    static constexpr uint32_t kFlagShared = 2;

    enum AnimType : uint32_t
    {
        kAnimNone = 0,
        kAnimOnce = 1,
        kAnimLoop = 2,
        kAnimPingPong = 3,
        kAnimBackwardLoop = 4,
        kAnimBackwardPingPong = 5
    };

    uint8_t m_Bytes[kHeaderSize];

    static size_t GetRecordSize(size_t uvCount) { return kHeaderSize + uvCount * kUVSize; }
    size_t GetRecordSize() const { return GetRecordSize(GetUVCount()); }

    // True when `available` bytes hold a whole record: a terminated name within its capacity, at
    // most 32 frames and map entries, every map entry naming an existing frame, at most 512 UV
    // rectangles, all inside the bytes. `why` (may be null) receives the first fault found.
    static bool IsWellFormed(const uint8_t* bytes, size_t available, const char** why);

    // The name as a fixed-string block (for CStringBlock operations that do not write) and as text.
    const void* GetNameBlock() const { return m_Bytes; }
    const char* GetName() const;

    uint32_t GetAnimType() const;
    uint32_t GetFlags() const;
    bool IsShared() const { return (GetFlags() & kFlagShared) != 0; }
    uint16_t GetFrameWidth() const;
    uint16_t GetFrameHeight() const;
    // Slot `index` of the delays (-1 outside 0..31).
    int16_t GetFrameDelay(int index) const;
    // Slot `index` of the frame map (0xFF outside 0..31).
    uint8_t GetFrameMapEntry(int index) const;
    uint32_t GetGroupOffset() const;
    uint32_t GetSurfaceOffset() const;
    uint8_t GetColumns() const;
    uint8_t GetRows() const;
    uint8_t GetFrameCount() const;
    uint8_t GetFrameMapLength() const;
    int16_t GetTotalDuration() const;
    uint16_t GetUVCount() const;
    // UV rectangle `index`; a zero rectangle outside 0..count-1.
    SUVRect GetUV(int index) const;

    // The frame shown `ms` milliseconds into the animation: an index of the frame map's values, or
    // -1 when the record defines none.
    int GetFrameAtTime(int ms) const;
    // Milliseconds at which frame-map position `position` starts (16-bit sum); 0 outside the map.
    int GetFrameStartTime(int position) const;

    // Writers for records being built in memory that holds GetRecordSize bytes.
    void Clear(size_t uvCount);
    void SetName(const char* name);
    void SetNameBlock(const void* block);
    void SetAnimType(uint32_t type);
    void SetFlags(uint32_t flags);
    void SetFrameSize(uint16_t width, uint16_t height);
    void SetFrameDelay(int index, int16_t delay);
    void SetFrameMapEntry(int index, uint8_t frame);
    void SetGroupOffset(uint32_t offset);
    void SetSurfaceOffset(uint32_t offset);
    void SetGrid(uint8_t columns, uint8_t rows);
    void SetFrameCount(uint8_t count);
    void SetFrameMapLength(uint8_t length);
    void SetTotalDuration(int16_t total);
    // Sets the count field only: the caller has sized the record for it.
    void SetUVCount(uint16_t count);
    void SetUV(int index, const SUVRect& rect);

private:
    const uint8_t* At(size_t offset) const { return reinterpret_cast<const uint8_t*>(this) + offset; }
    uint8_t* At(size_t offset) { return reinterpret_cast<uint8_t*>(this) + offset; }
};

} // namespace mv::graphics
