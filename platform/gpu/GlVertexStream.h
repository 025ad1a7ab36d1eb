#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::gpu
{

// Where the GL device's draws take their vertices from. Where the driver can keep a store mapped
// for good, a ring of segments in it: a draw is a copy into memory the driver already sees, with
// no map, no call that has to wait for a threaded driver, and no wait for the GPU unless a segment
// comes round again before the draws that read it last are known to be done. Without that, and
// for a draw larger than a segment, a store mapped per draw that takes a fresh store when full.
// Needs the device's context current; the device owns one.
class CGlVertexStream
{
public:
    CGlVertexStream() = default;
    CGlVertexStream(const CGlVertexStream&) = delete;
    CGlVertexStream& operator=(const CGlVertexStream&) = delete;
    ~CGlVertexStream();

    // Sets the stores up; "persistent" when the context can map a store for good.
    bool Init(bool persistent);
    // Copies the vertices where the next draw reads them, with the vertex array that reads them
    // bound; the offset of the copy in bytes, or -1 when it could not be placed.
    int64_t Write(const void* vertices, size_t bytes);
    // How far the stream has gone: a fence set now covers every segment left before it.
    uint64_t GetMark() const { return m_Leaves; }
    // A fence set at the mark has been passed: the segments left before it are free again.
    void Reached(uint64_t mark);

    static constexpr size_t kSegmentCount = 4;
    static constexpr size_t kSegmentBytes = 512u * 1024u;

private:
    int64_t WriteRing(const void* vertices, size_t bytes);
    int64_t WriteMapped(const void* vertices, size_t bytes);
    void EnterNextSegment();
    bool InitMapped();
    void Bind(unsigned array);
    void Orphan(size_t minimumBytes);

    unsigned m_RingArray = 0;
    unsigned m_RingBuffer = 0;
    uint8_t* m_Ring = nullptr;
    // When each segment was last left, counted in segments left; 0 for never.
    uint64_t m_LeftAt[kSegmentCount] = {};
    uint64_t m_Leaves = 0;
    // Every segment left up to this count is known to be read to the end.
    uint64_t m_Reached = 0;
    size_t m_Segment = 0;
    size_t m_SegmentUsed = 0;

    unsigned m_MappedArray = 0;
    unsigned m_MappedBuffer = 0;
    size_t m_MappedCapacity = 0;
    size_t m_MappedOffset = 0;

    unsigned m_BoundArray = 0;
};

} // namespace plat::gpu
