/*
 * Keeps one Theora file's bytes and drives libogg and libtheora over them. Parse sets up the sync
 * layer, finds the Theora stream's beginning page, reads its three header packets and checks the
 * frame size. StartDecoder must come before MeasureDuration, Restart or decoding. MeasureDuration
 * reuses the sync state on the file's tail, so Restart must follow before decoding from the start.
 * FeedChunk moves m_Fed through the data, shared by header parsing and decoding.
 */
#include "graphics/video/TheoraStreamPart.h"

#include "core/FileSystem.h"
#include "core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace mv::graphics
{

namespace
{

constexpr uint32_t kLargeFile = 65536;
constexpr uint32_t kLargeChunk = 32768;
constexpr uint32_t kTailStep = 4096;
// Tails of 4 KiB, 8 KiB and so on up to 64 KiB are tried for the duration.
constexpr int kTailSteps = 16;
// Larger frames than any texture can hold are refused before the decoder allocates them.
constexpr uint32_t kLargestSide = 8192;

// Whole files of 64 KiB and more go in 32 KiB chunks; smaller ones in an eighth of the power of two
// that holds them.
uint32_t ChunkSize(uint32_t size)
{
    if (size >= kLargeFile)
        return kLargeChunk;
    uint32_t power = 1;
    // For 3000 bytes the power becomes 4096 and the chunk 512; sizes up to 4 give a chunk of 0,
    // which Parse refuses.
    while (power < size)
        power <<= 1;
    return power / 8;
}

} // namespace

CTheoraStreamPart::CTheoraStreamPart()
{
    std::memset(&m_Sync, 0, sizeof(m_Sync));
    std::memset(&m_Stream, 0, sizeof(m_Stream));
    std::memset(&m_Page, 0, sizeof(m_Page));
    std::memset(&m_Packet, 0, sizeof(m_Packet));
    std::memset(&m_Comment, 0, sizeof(m_Comment));
    std::memset(&m_Info, 0, sizeof(m_Info));
    std::memset(&m_Decoder, 0, sizeof(m_Decoder));
}

CTheoraStreamPart::~CTheoraStreamPart()
{
    Clear();
}

bool CTheoraStreamPart::Load(const char* name)
{
    Clear();
    if (!name)
        return false;
    uint32_t size = 0;
    const void* data = core::CFileSystem::Instance().ReadFile(name, size);
    if (!data)
        return false;
    m_Data = static_cast<const uint8_t*>(data);
    // The file system's buffer is handed back in Clear; LoadMemory leaves m_OwnsData false.
    m_OwnsData = true;
    m_Size = size;
    return Parse(name);
}

bool CTheoraStreamPart::LoadMemory(const uint8_t* data, uint32_t size)
{
    Clear();
    if (!data)
        return false;
    m_Data = data;
    m_Size = size;
    return Parse("memory");
}

bool CTheoraStreamPart::Parse(const char* name)
{
    m_Chunk = ChunkSize(m_Size);
    ogg_sync_init(&m_Sync);
    theora_comment_init(&m_Comment);
    theora_info_init(&m_Info);
    // A chunk of 0 is refused before any feeding, since FeedChunk could then never feed a byte.
    if (m_Chunk == 0 || !ParseHeaders())
    {
        core::CLog::Instance().Write("video", 2, "Theora headers not found in %s", name);
        Clear();
        return false;
    }
    if (!HasSoundSize())
    {
        core::CLog::Instance().Write(
            "video", 2, "Theora frame size %ux%u (picture %ux%u at %u,%u) of %s refused", m_Info.width,
            m_Info.height, m_Info.frame_width, m_Info.frame_height, m_Info.offset_x, m_Info.offset_y, name);
        Clear();
        return false;
    }
    return true;
}

bool CTheoraStreamPart::HasSoundSize() const
{
    const theora_info& info = m_Info;
    // Widening to 64 bits keeps offset plus picture size from wrapping; width 640 with offset_x 8
    // takes a frame_width of 632 but not 633.
    return info.width != 0 && info.height != 0 && info.width <= kLargestSide && info.height <= kLargestSide &&
           info.frame_width != 0 && info.frame_height != 0 &&
           uint64_t(info.offset_x) + info.frame_width <= info.width &&
           uint64_t(info.offset_y) + info.frame_height <= info.height;
}

uint32_t CTheoraStreamPart::FeedChunk()
{
    // m_Fed never passes m_Size, so the subtraction does not wrap; 0 once all data is fed or no
    // sync buffer is given.
    const uint32_t bytes = std::min(m_Chunk, m_Size - m_Fed);
    if (bytes == 0)
        return 0;
    char* buffer = ogg_sync_buffer(&m_Sync, long(bytes));
    if (!buffer)
        return 0;
    std::memcpy(buffer, m_Data + m_Fed, bytes);
    ogg_sync_wrote(&m_Sync, long(bytes));
    m_Fed += bytes;
    return bytes;
}

bool CTheoraStreamPart::FindTheoraStream(int& headers)
{
    for (;;)
    {
        // Running out of data before a Theora stream and a page after the beginning pages fails
        // the search.
        if (FeedChunk() == 0)
            return false;
        while (ogg_sync_pageout(&m_Sync, &m_Page) > 0)
        {
            // The first page that is not a beginning page ends the beginning pages: it joins the
            // Theora stream when one was found, otherwise the search fails.
            if (!ogg_page_bos(&m_Page))
            {
                if (m_StreamStarted)
                    ogg_stream_pagein(&m_Stream, &m_Page);
                return m_StreamStarted;
            }
            // Beginning pages of other streams (audio, for one) are passed over.
            if (m_StreamStarted)
                continue;
            ogg_stream_state trial;
            ogg_stream_init(&trial, ogg_page_serialno(&m_Page));
            // A beginning page must give its first packet; one that does not fails the whole
            // search.
            if (ogg_stream_pagein(&trial, &m_Page) != 0 || ogg_stream_packetout(&trial, &m_Packet) != 1)
            {
                ogg_stream_clear(&trial);
                return false;
            }
            // The first stream whose first packet decodes as a Theora header is kept; the others
            // are cleared.
            if (theora_decode_header(&m_Info, &m_Comment, &m_Packet) == 0)
            {
                m_Stream = trial;
                m_StreamStarted = true;
                headers = 1;
            }
            else
                ogg_stream_clear(&trial);
        }
    }
}

bool CTheoraStreamPart::ParseHeaders()
{
    int headers = 0;
    if (!FindTheoraStream(headers))
        return false;
    // Takes packets until three headers have decoded, pulling pages from the sync layer and
    // feeding chunks as needed; a bad packet or the end of the data fails.
    while (headers < 3)
    {
        int result = 0;
        while (headers < 3 && (result = ogg_stream_packetout(&m_Stream, &m_Packet)) != 0)
        {
            if (result < 0 || theora_decode_header(&m_Info, &m_Comment, &m_Packet) != 0)
                return false;
            ++headers;
        }
        if (headers == 3)
            break;
        if (ogg_sync_pageout(&m_Sync, &m_Page) > 0)
            ogg_stream_pagein(&m_Stream, &m_Page);
        else if (FeedChunk() == 0)
            return false;
    }
    m_HeadersReady = true;
    return true;
}

void CTheoraStreamPart::StartDecoder()
{
    if (!m_HeadersReady || m_DecoderStarted)
        return;
    m_DecoderStarted = theora_decode_init(&m_Decoder, &m_Info) == 0;
    m_FrameDecoded = false;
}

uint32_t CTheoraStreamPart::GranuleMs(ogg_int64_t granule)
{
    if (!m_DecoderStarted || granule < 0)
        return 0;
    // A non-positive or NaN time gives 0 and a time beyond uint32 saturates; 2.5 s gives 2500.
    const double ms = theora_granule_time(&m_Decoder, granule) * 1000.0;
    if (!(ms > 0))
        return 0;
    return ms >= double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                              : uint32_t(ms);
}

void CTheoraStreamPart::ResetFeed()
{
    ogg_sync_reset(&m_Sync);
    m_Fed = 0;
}

uint32_t CTheoraStreamPart::MeasureDuration()
{
    uint32_t duration = 0;
    // Only pages of the Theora stream count, so later pages of another stream do not set the
    // duration.
    const int serial = m_Stream.serialno;
    for (int n = 1; n <= kTailSteps && duration == 0; ++n)
    {
        // The tail grows by 4 KiB until a page with a positive granule position is found or the
        // whole file was searched; a 10 KiB file tries 4, 8, then 10 KiB.
        const uint32_t tail = std::min(m_Size, uint32_t(n) * kTailStep);
        ogg_sync_reset(&m_Sync);
        char* buffer = ogg_sync_buffer(&m_Sync, long(tail));
        if (!buffer)
            break;
        std::memcpy(buffer, m_Data + (m_Size - tail), tail);
        ogg_sync_wrote(&m_Sync, long(tail));
        // The last page of the stream in the tail carries the end time; holes are skipped.
        for (int result; (result = ogg_sync_pageout(&m_Sync, &m_Page)) != 0;)
        {
            if (result > 0 && ogg_page_serialno(&m_Page) == serial && ogg_page_granulepos(&m_Page) > 0)
                duration = GranuleMs(ogg_page_granulepos(&m_Page));
        }
        if (tail == m_Size)
            break;
    }
    ResetFeed();
    return duration;
}

void CTheoraStreamPart::Restart()
{
    if (!m_DecoderStarted)
        return;
    // The stream is reset and the decoder rebuilt from m_Info, so the data fed again from its
    // start meets fresh state.
    ogg_stream_reset(&m_Stream);
    theora_clear(&m_Decoder);
    m_DecoderStarted = theora_decode_init(&m_Decoder, &m_Info) == 0;
    ResetFeed();
    m_EndOfFile = false;
    m_DecodedTime = 0;
    m_FrameDecoded = false;
    // The three header packets come first and are refused as bad packets; the fourth is the first
    // frame.
    for (int i = 0; i < 4 && m_DecoderStarted; ++i)
    {
        if (DecodeNextPacket())
            break;
    }
}

bool CTheoraStreamPart::DecodeNextPacket()
{
    if (!m_DecoderStarted)
        return false;
    for (;;)
    {
        const int result = ogg_stream_packetout(&m_Stream, &m_Packet);
        if (result > 0)
        {
            // A refused packet returns false without moving the time; the next call goes on with
            // the following packet.
            if (theora_decode_packetin(&m_Decoder, &m_Packet) != 0)
                return false;
            m_DecodedTime = GranuleMs(m_Decoder.granulepos);
            m_FrameDecoded = true;
            return true;
        }
        // A hole in the data: the packets after it follow on the next call.
        if (result < 0)
            continue;
        // Reached only when the stream has no packet: another chunk is fed and every complete page
        // moved in; no data left marks the end.
        if (FeedChunk() == 0)
        {
            m_EndOfFile = true;
            return false;
        }
        while (ogg_sync_pageout(&m_Sync, &m_Page) > 0)
            ogg_stream_pagein(&m_Stream, &m_Page);
    }
}

bool CTheoraStreamPart::DecodeUpTo(uint32_t ms)
{
    bool decoded = false;
    // A refused packet does not stop the loop; at 1000 ms with frames every 40 ms, it decodes
    // until the time is 1000 or more.
    while (m_DecodedTime < ms && !m_EndOfFile)
        decoded = DecodeNextPacket() || decoded;
    return decoded;
}

bool CTheoraStreamPart::TakePicture(STheoraPicture& picture)
{
    yuv_buffer yuv;
    // The decoder's luma size must match the coded size in m_Info, or the offsets below could
    // leave the planes.
    if (!m_DecoderStarted || !m_FrameDecoded || theora_decode_YUVout(&m_Decoder, &yuv) != 0 ||
        uint32_t(yuv.y_width) != m_Info.width || uint32_t(yuv.y_height) != m_Info.height)
        return false;
    // Offsets count from the top-left; the planes start at the top row, whatever their stride's sign.
    // An odd offset (which the format advises against) leaves the chroma half a sample off.
    const ptrdiff_t x = m_Info.offset_x;
    const ptrdiff_t y = m_Info.offset_y;
    picture.width = m_Info.frame_width;
    picture.height = m_Info.frame_height;
    picture.yStride = yuv.y_stride;
    picture.uvStride = yuv.uv_stride;
    // Offsets 2,4 with a luma stride of 640 start luma 4 × 640 + 2 bytes in, and chroma at row 2,
    // column 1.
    picture.y = yuv.y + y * yuv.y_stride + x;
    picture.u = yuv.u + (y / 2) * yuv.uv_stride + x / 2;
    picture.v = yuv.v + (y / 2) * yuv.uv_stride + x / 2;
    return true;
}

void CTheoraStreamPart::Clear()
{
    // Nothing is set up before data is held, so a part that never loaded has nothing to free.
    if (!m_Data)
        return;
    if (m_StreamStarted)
        ogg_stream_clear(&m_Stream);
    if (m_DecoderStarted)
        theora_clear(&m_Decoder);
    theora_comment_clear(&m_Comment);
    theora_info_clear(&m_Info);
    ogg_sync_clear(&m_Sync);
    if (m_OwnsData)
        core::CFileSystem::Instance().FreeFile(m_Data);
    m_OwnsData = false;
    std::memset(&m_Stream, 0, sizeof(m_Stream));
    std::memset(&m_Decoder, 0, sizeof(m_Decoder));
    std::memset(&m_Info, 0, sizeof(m_Info));
    m_StreamStarted = m_DecoderStarted = m_HeadersReady = false;
    m_Data = nullptr;
    m_Fed = m_Size = m_Chunk = m_DecodedTime = 0;
    m_EndOfFile = false;
}

} // namespace mv::graphics
