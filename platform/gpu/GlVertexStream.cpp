#include "platform/gpu/GlVertexStream.h"

#include "platform/gpu/GlHeaders.h"
#include "platform/gpu/GpuTypes.h"

#include <algorithm>
#include <cstring>

namespace plat::gpu
{

namespace
{

constexpr size_t kRingBytes = CGlVertexStream::kSegmentCount * CGlVertexStream::kSegmentBytes;
// The mapped store's first size: room for a busy frame's vertices before it needs a fresh one.
constexpr size_t kMappedStoreBytes = 1u << 20;
constexpr GLbitfield kRingAccess = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;

// A vertex array reading the pre-transformed layout from a store.
unsigned MakeVertexArray(unsigned buffer)
{
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kPretransformedStride, offset(0));
    // Colours are 0xAARRGGBB words, the bytes B, G, R, A: GL_BGRA reads them as RGBA.
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kPretransformedStride, offset(16));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kPretransformedStride, offset(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kPretransformedStride, offset(24));
    return array;
}

} // namespace

CGlVertexStream::~CGlVertexStream()
{
    // Deleting a mapped store unmaps it.
    const GLuint buffers[] = {m_RingBuffer, m_MappedBuffer};
    const GLuint arrays[] = {m_RingArray, m_MappedArray};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(2, arrays);
}

bool CGlVertexStream::Init(bool persistent)
{
    if (!persistent)
        return InitMapped();
    glGenBuffers(1, &m_RingBuffer);
    m_RingArray = MakeVertexArray(m_RingBuffer);
    m_BoundArray = m_RingArray;
    glBufferStorage(GL_ARRAY_BUFFER, GLsizeiptr(kRingBytes), nullptr, kRingAccess);
    m_Ring = static_cast<uint8_t*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(kRingBytes), kRingAccess));
    // A driver that offers the mapping and then refuses it still draws, through a map per draw.
    return m_Ring != nullptr || InitMapped();
}

bool CGlVertexStream::InitMapped()
{
    glGenBuffers(1, &m_MappedBuffer);
    m_MappedArray = MakeVertexArray(m_MappedBuffer);
    m_BoundArray = m_MappedArray;
    Orphan(kMappedStoreBytes);
    return true;
}

int64_t CGlVertexStream::Write(const void* vertices, size_t bytes)
{
    if (m_Ring && bytes <= kSegmentBytes)
        return WriteRing(vertices, bytes);
    if (!m_MappedArray)
        InitMapped();
    return WriteMapped(vertices, bytes);
}

int64_t CGlVertexStream::WriteRing(const void* vertices, size_t bytes)
{
    if (m_SegmentUsed + bytes > kSegmentBytes)
        EnterNextSegment();
    Bind(m_RingArray);
    const size_t offset = m_Segment * kSegmentBytes + m_SegmentUsed;
    memcpy(m_Ring + offset, vertices, bytes);
    m_SegmentUsed += bytes;
    return int64_t(offset);
}

// A segment may be written again once the draws that read it last are done. A frame that waits
// for its event query has always told the stream so before the ring comes round; otherwise the
// stream waits for everything sent so far, itself. Asking GL about a fence of its own at every
// segment would make a threaded driver catch up with the caller each time.
void CGlVertexStream::EnterNextSegment()
{
    m_LeftAt[m_Segment] = ++m_Leaves;
    m_Segment = (m_Segment + 1) % kSegmentCount;
    m_SegmentUsed = 0;
    if (m_LeftAt[m_Segment] <= m_Reached)
        return;
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    constexpr GLuint64 kSecond = 1000000000;
    GLenum status = GL_TIMEOUT_EXPIRED;
    while (status == GL_TIMEOUT_EXPIRED)
        status = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    glDeleteSync(fence);
    m_Reached = m_Leaves;
}

void CGlVertexStream::Reached(uint64_t mark)
{
    m_Reached = std::max(m_Reached, mark);
}

int64_t CGlVertexStream::WriteMapped(const void* vertices, size_t bytes)
{
    Bind(m_MappedArray);
    if (m_MappedOffset + bytes > m_MappedCapacity)
        Orphan(bytes);
    // Unsynchronised: this range of the current store has not been handed to any draw yet.
    void* target =
        glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(m_MappedOffset), GLsizeiptr(bytes),
                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (!target)
        return -1;
    memcpy(target, vertices, bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    const size_t offset = m_MappedOffset;
    m_MappedOffset += bytes;
    return int64_t(offset);
}

// The mapped store's array binds its store too, which the mapping needs.
void CGlVertexStream::Bind(unsigned array)
{
    if (m_BoundArray == array)
        return;
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, array == m_RingArray ? m_RingBuffer : m_MappedBuffer);
    m_BoundArray = array;
}

// A fresh store, taken only when the current one is full: draws still reading the old one keep it
// until they finish, so writing never waits for the GPU, and frames in between append to the same
// store instead of paying for a new one each.
void CGlVertexStream::Orphan(size_t minimumBytes)
{
    m_MappedCapacity = std::max(m_MappedCapacity, minimumBytes);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_MappedCapacity), nullptr, GL_STREAM_DRAW);
    m_MappedOffset = 0;
}

} // namespace plat::gpu
