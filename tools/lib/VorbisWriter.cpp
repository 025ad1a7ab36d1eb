/*
 * Encodes interleaved float samples into an Ogg Vorbis image in memory. Encode checks the layout,
 * sets up a VBR libvorbis encoder, writes the three header packets and flushes them. It then feeds
 * the samples in 1024-frame blocks, draining finished packets into pages after each block. Finally
 * it signals the end of input and flushes the last page. MakeTone builds test input in the layout
 * Encode expects.
 */
#include "tools/lib/VorbisWriter.h"

#include "tools/lib/OggPages.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace mvtools
{

namespace
{

// The encoder takes this many frames per call.
constexpr size_t kBlockFrames = 1024;

// Everything the encoder has ready goes into packets and full pages; `flush` also empties a
// partly filled page.
void DrainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::string& out)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        // A null packet sends the analysed block through the bitrate manager, which may release
        // zero or more packets for it.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
        {
            ogg_stream_packetin(&stream, &packet);
            // pageout releases only full pages; a partly filled page waits for more packets or a
            // flush.
            while (ogg_stream_pageout(&stream, &page) != 0)
                AppendOggPage(page, out);
        }
    }
}

} // namespace

CVorbisWriter::CVorbisWriter(int channels, int sampleRate) : m_Channels(channels), m_SampleRate(sampleRate) {}

bool CVorbisWriter::Encode(const std::vector<float>& interleaved, std::string& out) const
{
    out.clear();
    // A sample count that is not a whole number of frames is refused. An empty vector passes and
    // goes straight to the end of input.
    if (m_Channels < 1 || m_SampleRate < 1 || interleaved.size() % static_cast<size_t>(m_Channels) != 0)
        return false;

    vorbis_info info;
    vorbis_info_init(&info);
    // libvorbisenc refuses channel, rate and quality combinations it has no mode for.
    if (vorbis_encode_init_vbr(&info, m_Channels, m_SampleRate, m_Quality) != 0)
    {
        std::fprintf(stderr, "vorbis_encode_init_vbr refused %d channels at %d Hz\n", m_Channels,
                     m_SampleRate);
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, m_Serial);

    ogg_packet id, commentPacket, setup;
    vorbis_analysis_headerout(&dsp, &comment, &id, &commentPacket, &setup);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &setup);
    // Audio starts on a fresh page, as decoders expect.
    FlushOggPages(stream, out);

    const size_t channels = static_cast<size_t>(m_Channels);
    const size_t frames = interleaved.size() / channels;
    for (size_t start = 0; start < frames; start += kBlockFrames)
    {
        const size_t count = std::min(kBlockFrames, frames - start);
        // The analysis buffer is planar, one array per channel, so the interleaved input is split
        // here: in stereo, frame f of the block comes from interleaved[2(start+f)] and
        // interleaved[2(start+f)+1].
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (size_t f = 0; f < count; ++f)
            for (size_t c = 0; c < channels; ++c)
                buffer[c][f] = interleaved[(start + f) * channels + c];
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        DrainEncoder(dsp, block, stream, out);
    }
    // Writing 0 frames tells the encoder that the input has ended, so the remaining blocks come
    // out with the last packet marked as the end of the stream.
    vorbis_analysis_wrote(&dsp, 0);
    DrainEncoder(dsp, block, stream, out);
    // Writes the final, partly filled page.
    FlushOggPages(stream, out);

    // Released in the reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

std::vector<float> CVorbisWriter::MakeTone(double frequency, double seconds, double amplitude, int channels,
                                           int sampleRate)
{
    std::vector<float> samples;
    // The negated test also refuses NaN seconds.
    if (channels < 1 || sampleRate < 1 || !(seconds > 0.0))
        return samples;
    // For example, 0.5 s at 48000 Hz in stereo gives 24000 frames and 48000 samples.
    const size_t frames = static_cast<size_t>(std::trunc(seconds * sampleRate));
    samples.reserve(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f)
    {
        const double t = static_cast<double>(f) / sampleRate;
        const float value = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * t));
        for (int c = 0; c < channels; ++c)
            samples.push_back(value);
    }
    return samples;
}

} // namespace mvtools
