/*
 * Decodes an Ogg Vorbis file, held whole in memory, to 16-bit PCM on top of the page reader it
 * derives from. Open reads the block through the callbacks set by SetFileSource. ParseHeaders then
 * attaches the reader, finds the first Vorbis identification header, takes the three headers and
 * sets up the libvorbis synthesis state. m_HeadersReady and m_SynthesisReady record which
 * libvorbis objects exist, so ResetDecoder clears only those. Read pulls decoded frames and
 * converts them. SeekTime bisects the block by byte offset on page granule positions, then decodes
 * and throws away samples up to the target. GetDuration scans the end of the block with a separate
 * reader.
 */
#include "sound/OggVorbisStream.h"

#include "core/Log.h"
#include "core/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mv::sound
{

namespace
{

// Shared by every stream; Open fails while no read callback has been set.
COggVorbisStream::FileReadFn g_ReadFile = nullptr;
COggVorbisStream::FileFreeFn g_FreeFile = nullptr;

// Seek targets are held well below the range where sample x 4 bytes would overflow 64 bits.
constexpr double kMaxSeekSample = 9.0e15;
// Skipping is done in steps that are whole frames for mono and stereo.
constexpr uint32_t kSkipStep = 1u << 20;

void LogSound(const char* text)
{
    core::CLog::Instance().Write("sound", 2, "%s", text);
}

} // namespace

void COggVorbisStream::SetFileSource(FileReadFn read, FileFreeFn free)
{
    g_ReadFile = read;
    g_FreeFile = free;
}

COggVorbisStream::COggVorbisStream(uint32_t chunk) : COggPageReader(chunk) {}

COggVorbisStream::~COggVorbisStream()
{
    Close();
}

bool COggVorbisStream::Open(const char* fileName)
{
    // Close first, so a block from an earlier Open is handed back before the new one is read.
    Close();
    if (!g_ReadFile || !fileName)
    {
        core::CLog::Instance().Write("sound", 2, "No file source to read sound '%s'",
                                     fileName ? fileName : "");
        return false;
    }
    uint32_t size = 0;
    const uint8_t* data = g_ReadFile(fileName, &size);
    if (!data)
    {
        core::CLog::Instance().Write("sound", 2, "Cannot read sound '%s'", fileName);
        return false;
    }
    // The reader points into this block, so it stays held until GiveBackFile.
    m_FileData = data;
    m_FileSize = size;
    // When ParseHeaders fails, FailParse has already handed the block back, so only the log
    // remains to be done here.
    if (ParseHeaders())
        return true;
    core::CLog::Instance().Write("sound", 2, "Cannot decode sound '%s'", fileName);
    return false;
}

void COggVorbisStream::Close()
{
    if (!m_FileData)
        return;
    GiveBackFile();
    ResetDecoder();
}

bool COggVorbisStream::Rewind()
{
    if (!IsOpen())
        return false;
    // Rewinding builds the decoder again from the headers. If that fails, FailParse leaves the
    // stream closed.
    ResetDecoder();
    return ParseHeaders();
}

void COggVorbisStream::GiveBackFile()
{
    // The pointer is cleared even when no free callback is set.
    if (m_FileData && g_FreeFile)
        g_FreeFile(m_FileData);
    m_FileData = nullptr;
    m_FileSize = 0;
}

void COggVorbisStream::ResetDecoder()
{
    // The DSP state is built from m_Info, so it and its block are cleared before the info.
    if (m_SynthesisReady)
    {
        vorbis_block_clear(&m_Block);
        vorbis_dsp_clear(&m_Dsp);
        m_SynthesisReady = false;
    }
    if (m_HeadersReady)
    {
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
        m_HeadersReady = false;
    }
    Detach();
    m_SampleRate = 0;
    m_Stereo = false;
    m_EndOfStream = false;
}

bool COggVorbisStream::FailParse(const char* reason)
{
    LogSound(reason);
    // After this, IsOpen is false and every later call sees a closed stream.
    ResetDecoder();
    GiveBackFile();
    return false;
}

bool COggVorbisStream::ParseHeaders()
{
    m_EndOfStream = false;
    vorbis_info_init(&m_Info);
    vorbis_comment_init(&m_Comment);
    // Set at once, so any failure below also clears the info and the comment.
    m_HeadersReady = true;
    // Serial -1 lets packets of other streams that come before the Vorbis stream pass through
    // NextPacket until an identification header is seen.
    Attach(m_FileData, m_FileSize, -1);

    ogg_packet packet;
    int headers = 0;
    while (headers < 3)
    {
        if (!NextPacket(packet))
            return FailParse("Vorbis headers missing");
        if (headers == 0)
        {
            // Streams before the first Vorbis one (or anything else multiplexed in) are passed by.
            if (!vorbis_synthesis_idheader(&packet))
                continue;
            // From here on, the reader keeps the serial of the stream whose identification header
            // was found.
            StopAdoptingSerial();
        }
        // The identification, comment and setup headers must arrive in that order; a nonzero
        // result refuses the packet.
        if (vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) != 0)
            return FailParse("Vorbis header refused");
        ++headers;
    }
    if (m_Info.channels != 1 && m_Info.channels != 2)
        return FailParse("Only mono and stereo Vorbis streams are supported");
    if (vorbis_synthesis_init(&m_Dsp, &m_Info) != 0)
        return FailParse("vorbis_synthesis_init failed");
    if (vorbis_block_init(&m_Dsp, &m_Block) != 0)
    {
        // m_SynthesisReady is still false, so ResetDecoder would not clear this DSP state; it is
        // cleared here.
        vorbis_dsp_clear(&m_Dsp);
        return FailParse("vorbis_block_init failed");
    }
    m_SynthesisReady = true;
    m_Stereo = (m_Info.channels == 2);
    m_SampleRate = static_cast<int32_t>(m_Info.rate);
    return true;
}

int16_t COggVorbisStream::SampleToPcm16(float sample)
{
    // Scales by 32768 and truncates toward zero. For example, 0.5 becomes 16384, 1.0 becomes 32768
    // and is held at 32767, and -1.0 gives -32768. NaN fails both comparisons, so it is caught by
    // the check after them.
    const double value = static_cast<double>(sample) * 32768.0;
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    if (std::isnan(value))
        return 0;
    return static_cast<int16_t>(value);
}

// False when no packet is left; a packet that fails to decode is logged and passed over.
bool COggVorbisStream::DecodeNextPacket()
{
    ogg_packet packet;
    if (!NextPacket(packet))
        return false;
    // OV_ENOTAUDIO marks a packet that is not audio and is passed over quietly. Any decode failure
    // still returns true, so Read goes on with the next packet.
    const int result = vorbis_synthesis(&m_Block, &packet);
    if (result == 0)
    {
        if (vorbis_synthesis_blockin(&m_Dsp, &m_Block) != 0)
            LogSound("vorbis_synthesis_blockin failed");
    }
    else if (result != OV_ENOTAUDIO)
    {
        LogSound("vorbis_synthesis failed");
    }
    return true;
}

uint32_t COggVorbisStream::Read(void* buffer, uint32_t bytes)
{
    if (IsAtEnd())
        return 0;
    const uint32_t channels = static_cast<uint32_t>(Channels());
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // Room is counted in 16-bit samples, so an odd final byte is never used. For example, with
    // stereo and 10 bytes the room is 5; if 4 frames are ready, 8 samples do not fit, so 2 frames
    // (8 bytes) are written, and the 1 sample left is less than a frame, so the loop stops.
    uint32_t room = bytes / 2;
    uint32_t written = 0;
    for (;;)
    {
        float** pcm = nullptr;
        const int available = vorbis_synthesis_pcmout(&m_Dsp, &pcm);
        if (available <= 0)
        {
            if (!DecodeNextPacket())
                break;
            continue;
        }
        uint32_t frames = static_cast<uint32_t>(available);
        if (frames * channels > room)
            frames = room / channels;
        // Without a buffer the frames are only counted and consumed; SeekTime skips ahead this
        // way.
        for (uint32_t f = 0; out && f < frames; ++f)
        {
            for (uint32_t c = 0; c < channels; ++c)
            {
                const int16_t value = SampleToPcm16(pcm[c][f]);
                // Interleaved: sample c of frame f goes at sample index written + f × channels +
                // c. memcpy makes no alignment assumption about the buffer.
                std::memcpy(out + 2 * (written + f * channels + c), &value, sizeof(value));
            }
        }
        // Marks the frames as consumed, so the next pcmout starts after them.
        vorbis_synthesis_read(&m_Dsp, static_cast<int>(frames));
        room -= frames * channels;
        written += frames * channels;
        if (room < channels)
            break;
    }
    // The stream ends only when the reader has run out of bytes and the decoder holds no pending
    // samples. A short read alone does not end it.
    if (IsAtEndOfData() && vorbis_synthesis_pcmout(&m_Dsp, nullptr) == 0)
        m_EndOfStream = true;
    return written * 2;
}

// Takes pages until one of this stream's own comes; other logical streams carry other clocks.
bool COggVorbisStream::NextStreamPage()
{
    // Unlike TakeStreamPage, this only finds the page and does not put it into the stream state.
    while (NextPage())
    {
        if (ogg_page_serialno(&GetPage()) == GetSerial())
            return true;
    }
    return false;
}

void COggVorbisStream::LandAfterPage(uint32_t offset)
{
    m_EndOfStream = false;
    // The page found after the offset is taken but never paged in, so decoding resumes with the
    // pages after it. The restart drops the decoder's overlap state from before the jump.
    SeekToByte(offset);
    NextStreamPage();
    vorbis_synthesis_restart(&m_Dsp);
}

int64_t COggVorbisStream::ProbeFirstFrame(uint32_t offset)
{
    LandAfterPage(offset);
    int64_t decoded = 0;
    for (;;)
    {
        // The decoder knows the absolute position once a packet that ends a page went in: its
        // pending samples end at that page's granule position.
        const int pending = vorbis_synthesis_pcmout(&m_Dsp, nullptr);
        // The granule position stays -1 until a packet that ends a page has gone in. For example,
        // with a granule of 48000, 1024 frames read and 512 pending, the first frame is 48000 -
        // 1024 - 512 = 46464.
        if (m_Dsp.granulepos >= 0)
            return m_Dsp.granulepos - decoded - pending;
        if (pending > 0)
        {
            // Pending samples are read away so decoding can go on until the granule position is
            // known.
            vorbis_synthesis_read(&m_Dsp, pending);
            decoded += pending;
        }
        if (!DecodeNextPacket())
            return -1;
    }
}

bool COggVorbisStream::SeekTime(double seconds)
{
    // Also refuses NaN; times near zero are the caller's rewind.
    if (!IsOpen() || !(seconds >= 0.001))
        return false;
    // For example, a rate of 44100 and 2.5 seconds give a target of frame 110250.
    const double wanted = std::trunc(static_cast<double>(m_SampleRate) * seconds);
    const int64_t target = static_cast<int64_t>(std::min(wanted, kMaxSeekSample));

    // Bisection for the last page whose granule position is not past the target.
    uint32_t low = 0;
    uint32_t high = GetSize();
    bool found = false;
    uint32_t best = 0;
    int64_t bestGranule = 0;
    while (low < high)
    {
        // low and high are byte offsets. When no page of the stream lies at or after mid, or its
        // granule is past the target, the upper half is dropped; otherwise the search moves above
        // mid.
        const uint32_t mid = low + (high - low) / 2;
        SeekToByte(mid);
        if (!NextStreamPage())
        {
            high = mid;
            continue;
        }
        const int64_t granule = ogg_page_granulepos(&GetPage());
        if (granule > target)
        {
            high = mid;
            continue;
        }
        // A page on which no packet ends (granule -1) tells no time and cannot be a landing point.
        if (granule >= 0 && (!found || granule > bestGranule))
        {
            found = true;
            // best is the byte offset that was searched from, not the start of the page. Landing
            // from it again finds the same page.
            best = mid;
            bestGranule = granule;
        }
        low = mid + 1;
    }
    if (!found)
    {
        // A message box is shown when no page with a known granule position at or below the target
        // was found.
        diag::ShowMessageBoxF("Error", "Audio seek to time failed.");
        return false;
    }

    // The first packet after the landing page only primes the decoder, so the first sample decoded
    // lies somewhat after that page's granule position; counted exactly, a target in the last page
    // is reached instead of running out of data.
    const int64_t probed = ProbeFirstFrame(best);
    // When probing found no granule position, the landing page's own granule position is used.
    const int64_t firstFrame = probed >= 0 ? probed : bestGranule;
    // Probing consumed decoded samples, so the stream is landed again before skipping.
    LandAfterPage(best);

    const int64_t frames = std::max<int64_t>(0, target - firstFrame);
    // Bytes to skip are frames × 2 × channels. For example, target 110250, first frame 109000 and
    // stereo give 1250 × 4 = 5000 bytes.
    uint64_t toSkip = static_cast<uint64_t>(frames) * 2u * static_cast<uint64_t>(Channels());
    while (toSkip > 0)
    {
        // The skip goes in steps of kSkipStep, so each request fits in 32 bits. A Read that
        // returns 0 means the data ended before the target.
        const uint32_t skipped = Read(nullptr, static_cast<uint32_t>(std::min<uint64_t>(toSkip, kSkipStep)));
        if (skipped == 0)
            return false;
        toSkip -= skipped;
    }
    return true;
}

double COggVorbisStream::GetDuration() const
{
    if (!IsOpen() || m_SampleRate <= 0)
        return 0.0;
    const uint32_t chunk = GetChunk();
    const int serial = GetSerial();
    // A separate reader leaves the playing stream's position and decoder untouched; it is detached
    // when it goes out of scope.
    COggPageReader reader(chunk);
    reader.Attach(m_FileData, m_FileSize, serial);
    // The scan starts one chunk before the end. For example, a size of 100000 and a chunk of 4096
    // start it at 95904. If that window holds no timed page of this stream, the start moves back
    // one more chunk and the scan runs to the end again.
    uint32_t windowStart = m_FileSize > chunk ? m_FileSize - chunk : 0;
    reader.SeekToByte(windowStart);

    bool found = false;
    int64_t lastGranule = 0;
    for (;;)
    {
        if (reader.NextPage())
        {
            const ogg_page& page = reader.GetPage();
            const int64_t granule = ogg_page_granulepos(&page);
            if (ogg_page_serialno(&page) != serial || granule < 0)
                continue;
            found = true;
            lastGranule = granule;
            // An end-of-stream page closes the stream, so its granule position is the last one.
            if (ogg_page_eos(&page))
                break;
            continue;
        }
        if (found || windowStart == 0)
            break;
        windowStart = windowStart > chunk ? windowStart - chunk : 0;
        reader.SeekToByte(windowStart);
    }
    // The duration is the last granule over the rate; for example, 441000 at 44100 is 10 seconds.
    return found ? static_cast<double>(lastGranule) / m_SampleRate : 0.0;
}

} // namespace mv::sound
