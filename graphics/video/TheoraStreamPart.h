#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>

namespace mv::graphics
{

// The shown part of a decoded Theora frame (the coded frame is padded to whole 16 x 16 blocks): its
// size, and its 4:2:0 planes from its top-left pixel. Valid until the next decode.
struct STheoraPicture
{
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t yStride = 0;
    int32_t uvStride = 0;
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
};

// One Ogg Theora file of a video: the whole file held in memory and fed to the Ogg sync layer in
// chunks, the Theora stream found among the file's streams, and libtheora's decoder over it. Main
// thread only.
class CTheoraStreamPart
{
public:
    CTheoraStreamPart();
    ~CTheoraStreamPart();
    CTheoraStreamPart(const CTheoraStreamPart&) = delete;
    CTheoraStreamPart& operator=(const CTheoraStreamPart&) = delete;

    // Reads the file through the file system and parses the three headers; false (and nothing held)
    // for a missing, short or non-Theora file.
    bool Load(const char* name);
    // The same over a block the caller keeps alive until Clear.
    bool LoadMemory(const uint8_t* data, uint32_t size);
    // Starts the decoder from the parsed headers.
    void StartDecoder();
    // The end time of the stream's last page with a granule position, searched in growing tails of
    // the file; 0 when none is found. Leaves the data to be fed again from its start.
    uint32_t MeasureDuration();
    // Feeds the data again from the start with a fresh stream and decoder, and decodes up to the
    // first frame.
    void Restart();
    // Decodes the next packet; false at the end of the data or for a bad packet.
    bool DecodeNextPacket();
    // Decodes while the decoded time is below `ms` and the data lasts; true when any frame was decoded.
    bool DecodeUpTo(uint32_t ms);
    // The picture of the last decoded frame; false when the decoder has none.
    bool TakePicture(STheoraPicture& picture);
    // Everything held goes back.
    void Clear();

    bool IsLoaded() const { return m_Data != nullptr; }
    uint32_t GetDecodedTime() const { return m_DecodedTime; }
    bool IsAtEnd() const { return m_EndOfFile; }
    void ClearEnd() { m_EndOfFile = false; }
    // The picture's size, which the video shows.
    uint32_t GetWidth() const { return m_Info.frame_width; }
    uint32_t GetHeight() const { return m_Info.frame_height; }

private:
    uint32_t FeedChunk();
    bool Parse(const char* name);
    // The coded frame within the limits, and the picture non-empty and inside it.
    bool HasSoundSize() const;
    bool ParseHeaders();
    bool FindTheoraStream(int& headers);
    uint32_t GranuleMs(ogg_int64_t granule);
    void ResetFeed();

    ogg_sync_state m_Sync;
    ogg_stream_state m_Stream;
    ogg_page m_Page;
    ogg_packet m_Packet;
    theora_comment m_Comment;
    theora_info m_Info;
    theora_state m_Decoder;
    bool m_StreamStarted = false;
    bool m_DecoderStarted = false;
    bool m_HeadersReady = false;
    const uint8_t* m_Data = nullptr;
    // The data came from the file system and goes back to it.
    bool m_OwnsData = false;
    uint32_t m_Fed = 0;
    uint32_t m_Size = 0;
    uint32_t m_Chunk = 0;
    uint32_t m_DecodedTime = 0;
    bool m_EndOfFile = false;
    // A decoder made anew hands out the buffers of the one it replaced until it decodes a frame.
    bool m_FrameDecoded = false;
};

} // namespace mv::graphics
