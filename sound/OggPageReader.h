#pragma once

#include <ogg/ogg.h>

#include <cstdint>

namespace mv::sound
{

// Frames Ogg pages out of a block of memory that somebody else owns, handing the block to libogg a
// fixed chunk at a time, and assembles the packets of one logical stream.
class COggPageReader
{
public:
    // A chunk of 0 would never make progress, so it is raised to 1.
    explicit COggPageReader(uint32_t chunk);
    ~COggPageReader();
    COggPageReader(const COggPageReader&) = delete;
    COggPageReader& operator=(const COggPageReader&) = delete;

    // A serial of -1 lets the stream take the serial number of every page until StopAdoptingSerial.
    void Attach(const uint8_t* data, uint32_t size, int serial);
    void Detach();
    bool IsAttached() const { return m_Data != nullptr; }

    bool SeekToByte(uint32_t offset);
    bool NextPage();
    bool NextPacket(ogg_packet& packet);

    const ogg_page& GetPage() const { return m_Page; }
    int GetSerial() const;
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetChunk() const { return m_Chunk; }
    bool IsAtEndOfData() const { return m_EndOfData; }
    void StopAdoptingSerial() { m_AdoptSerial = false; }

private:
    bool FeedChunk();
    bool TakeStreamPage();

    ogg_stream_state m_Stream{};
    ogg_sync_state m_Sync{};
    ogg_page m_Page{};
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_ReadOffset = 0;
    bool m_EndOfData = false;
    uint32_t m_Chunk;
    bool m_AdoptSerial = false;
};

} // namespace mv::sound
