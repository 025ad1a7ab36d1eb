#pragma once

#include "graphics/video/WebMTrackReader.h"

#include <cstdint>
#include <memory>

struct vpx_codec_ctx;
struct vpx_image;

namespace mv::graphics
{

class CWebMIndex;
class MVMkvReader;

// One WebM file of a video: its VP8 track read through the file system (straight from a mounted
// pack, or from disk) and decoded by libvpx. It decodes the next frame, decodes ahead to the next
// frame that lasts, skips blocks a decode task already decoded, and seeks decoding as little as
// possible. No lock: used by the main thread, or by the video's decode task while that runs.
class CWebMStream
{
public:
    CWebMStream();
    ~CWebMStream();
    CWebMStream(const CWebMStream&) = delete;
    CWebMStream& operator=(const CWebMStream&) = delete;

    // The file from the first mounted pack holding it, else from disk.
    bool Open(const char* name);
    // The file from a block the caller keeps alive while the stream is open.
    bool OpenMemory(const uint8_t* data, int64_t size);
    void Close();
    bool IsOpen() const { return m_Open; }

    int64_t GetDuration() const;
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;

    void DecodeNext();
    // Decodes blocks up to and including the next one that lasts (a hidden reference frame lasts
    // no time); returns how many, leaving the position where it was.
    uint32_t DecodeAhead();
    void SkipBlocks(uint32_t count);
    void SeekTo(int64_t t);

    // The decoder's frame from the last decode that showed one; null when none.
    const vpx_image* GetImage() const { return m_Image; }
    // Converts that frame into width x height pixels; false when there is no frame of the size.
    bool ConvertImage(uint8_t* pixels) const;
    // The same with the alpha stream's frame as alpha.
    static bool ConvertPair(uint8_t* pixels, const CWebMStream& color, const CWebMStream& alpha);

    SVideoWindow CurrentWindow();
    SVideoWindow PeekNext();
    // PeekNext, or the window one block further when the next block lasts no time.
    SVideoWindow PeekNextLasting();

private:
    bool OpenReader();
    void DecodeCurrent();
    // False, logged, for a key frame larger than the track says its frames are.
    bool FitsTrack(uint64_t size) const;
    bool HasImageOfSize() const;

    std::unique_ptr<MVMkvReader> m_Reader;
    std::unique_ptr<CWebMIndex> m_Index;
    std::unique_ptr<CWebMTrackReader> m_Track;
    std::unique_ptr<vpx_codec_ctx> m_Decoder;
    std::unique_ptr<uint8_t[]> m_FrameData;
    const vpx_image* m_Image = nullptr;
    bool m_DecoderReady = false;
    bool m_Open = false;
};

} // namespace mv::graphics
