#pragma once

#include "sound/OggPageReader.h"

#include <vorbis/codec.h>

#include <cstdint>

namespace mv::sound
{

// Decodes one Ogg Vorbis sound, held whole in memory, to interleaved signed 16-bit PCM. Mono and
// stereo only. Used under its channel's lock; it has no lock of its own.
class COggVorbisStream : public COggPageReader
{
public:
    // How whole files are read and handed back (the engine's file system). Read gives a read-only
    // block and its size, or null when the file is missing.
    using FileReadFn = const uint8_t* (*)(const char* name, uint32_t* size);
    using FileFreeFn = void (*)(const uint8_t* data);
    static void SetFileSource(FileReadFn read, FileFreeFn free);

    explicit COggVorbisStream(uint32_t chunk);
    ~COggVorbisStream();

    bool Open(const char* fileName);
    void Close();
    bool Rewind();
    bool IsOpen() const { return m_FileData != nullptr; }
    bool IsAtEnd() const { return !IsOpen() || m_EndOfStream; }

    // Writes whole frames of interleaved samples; without a buffer the frames are skipped. Returns
    // the bytes written (or skipped), always even.
    uint32_t Read(void* buffer, uint32_t bytes);
    bool SeekTime(double seconds);
    double GetDuration() const;

    int32_t GetSampleRate() const { return m_SampleRate; }
    bool IsStereo() const { return m_Stereo; }

    // trunc(sample x 32,768) held to the 16-bit range; full scale +1.0 becomes 32,767.
    static int16_t SampleToPcm16(float sample);

private:
    bool ParseHeaders();
    bool FailParse(const char* reason);
    void ResetDecoder();
    void GiveBackFile();
    bool DecodeNextPacket();
    bool NextStreamPage();
    // Decoding resumes with the pages after the one found at `offset`.
    void LandAfterPage(uint32_t offset);
    // The frame number of the first sample that decoding gives after LandAfterPage(offset), or -1
    // when no packet up to the end says it. Leaves the stream to be landed again.
    int64_t ProbeFirstFrame(uint32_t offset);
    int Channels() const { return m_Stereo ? 2 : 1; }

    const uint8_t* m_FileData = nullptr;
    uint32_t m_FileSize = 0;
    bool m_EndOfStream = false;
    vorbis_info m_Info{};
    vorbis_comment m_Comment{};
    vorbis_dsp_state m_Dsp{};
    vorbis_block m_Block{};
    bool m_HeadersReady = false;
    bool m_SynthesisReady = false;
    int32_t m_SampleRate = 0;
    bool m_Stereo = false;
};

} // namespace mv::sound
