/*
 * Feeds a byte block owned by the caller to libogg in slices of at most m_Chunk bytes, frames Ogg
 * pages out of it and assembles the packets of one logical stream. Attach must come first: it sets
 * up the sync state, which finds pages, and the stream state, which turns pages into packets.
 * NextPage takes one page and feeds more bytes only when no whole page is buffered. NextPacket
 * builds on it through TakeStreamPage, which drops pages of other serial numbers. SeekToByte
 * empties both states, so the next page is found by scanning forward from the new offset.
 */
#include "sound/OggPageReader.h"

#include "core/Log.h"

#include <algorithm>
#include <cstring>

namespace mv::sound
{

COggPageReader::COggPageReader(uint32_t chunk) : m_Chunk(std::max<uint32_t>(chunk, 1)) {}

COggPageReader::~COggPageReader()
{
    Detach();
}

void COggPageReader::Attach(const uint8_t* data, uint32_t size, int serial)
{
    // Detach first, so attaching again frees the libogg state left by the block before.
    Detach();
    m_Data = data;
    // A null block gets size 0, and NextPage and NextPacket refuse to run on it.
    m_Size = data ? size : 0;
    ogg_stream_init(&m_Stream, serial);
    ogg_sync_init(&m_Sync);
    m_Page = ogg_page{};
    // While this is set, TakeStreamPage moves the stream to the serial number of each page it
    // takes.
    m_AdoptSerial = (serial == -1);
    m_ReadOffset = 0;
    m_EndOfData = false;
}

void COggPageReader::Detach()
{
    if (!m_Data)
        return;
    ogg_sync_clear(&m_Sync);
    ogg_stream_clear(&m_Stream);
    m_Page = ogg_page{};
    m_Data = nullptr;
    m_Size = 0;
}

bool COggPageReader::SeekToByte(uint32_t offset)
{
    // An offset equal to the size is accepted; the next NextPage then has nothing left to feed and
    // reports the end.
    if (!m_Data || offset > m_Size)
        return false;
    m_ReadOffset = offset;
    // Both resets drop buffered bytes and half-built packets, so data from before the seek never
    // mixes with data after it. The stream keeps its serial number.
    ogg_sync_reset(&m_Sync);
    ogg_stream_reset(&m_Stream);
    m_EndOfData = false;
    return true;
}

int COggPageReader::GetSerial() const
{
    return m_Data ? static_cast<int>(m_Stream.serialno) : -1;
}

bool COggPageReader::FeedChunk()
{
    // Never reads past the block. For example, with a chunk of 4096, a size of 10000 and an offset
    // of 8192, 1808 bytes are fed.
    const uint32_t count = std::min(m_Chunk, m_Size - m_ReadOffset);
    char* buffer = ogg_sync_buffer(&m_Sync, static_cast<long>(count));
    if (!buffer)
    {
        core::CLog::Instance().Write("sound", 2, "ogg_sync_buffer failed");
        return false;
    }
    std::memcpy(buffer, m_Data + m_ReadOffset, count);
    ogg_sync_wrote(&m_Sync, static_cast<long>(count));
    m_ReadOffset += count;
    return true;
}

bool COggPageReader::NextPage()
{
    if (!m_Data)
        return false;
    for (;;)
    {
        // A result of 1 is a whole page and 0 means more bytes are needed. A negative result means
        // libogg lost sync and skipped bytes, so it is asked again.
        const int result = ogg_sync_pageout(&m_Sync, &m_Page);
        if (result > 0)
            return true;
        if (result < 0)
            continue; // bytes skipped while looking for the next page
        // The end is recorded here, and COggVorbisStream::Read checks it before marking its stream
        // ended.
        if (m_ReadOffset >= m_Size || !FeedChunk())
        {
            m_EndOfData = true;
            return false;
        }
    }
}

// Takes pages until one belongs to the stream; false when the data runs out first.
bool COggPageReader::TakeStreamPage()
{
    while (NextPage())
    {
        if (m_AdoptSerial)
            ogg_stream_reset_serialno(&m_Stream, ogg_page_serialno(&m_Page));
        if (ogg_page_serialno(&m_Page) != m_Stream.serialno)
            continue;
        // A page that pagein refuses is logged and passed over, and the loop looks for the next
        // one.
        if (ogg_stream_pagein(&m_Stream, &m_Page) == 0)
            return true;
        core::CLog::Instance().Write("sound", 2, "ogg_stream_pagein failed");
    }
    return false;
}

bool COggPageReader::NextPacket(ogg_packet& packet)
{
    if (!m_Data)
        return false;
    for (;;)
    {
        // Like pageout: 1 is a packet, 0 needs another page, and a negative result marks lost
        // data.
        const int result = ogg_stream_packetout(&m_Stream, &packet);
        if (result > 0)
            return true;
        if (result < 0)
            continue; // a gap in the data; the packets after it are still good
        if (!TakeStreamPage())
            return false;
    }
}

} // namespace mv::sound
