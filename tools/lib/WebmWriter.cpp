/*
 * Encodes the recipe's pattern frames with libvpx VP8 and muxes them into a WebM image in memory.
 * CEncoder runs one encoding pass, collecting rate-control statistics and frame packets with
 * millisecond times. For hidden reference frames, Encode runs a statistics pass first and feeds
 * its output to a second pass. CMuxer then writes, through CEbmlWriter, the EBML header and a
 * Segment holding Info, Tracks and Clusters of SimpleBlocks. An optional Opus audio track carries
 * blocks of filler bytes.
 */
#include "tools/lib/WebmWriter.h"

#include "tools/lib/EbmlWriter.h"

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <cstdint>
#include <vector>

namespace mvtools
{

namespace
{

// EBML and Matroska element ids as WebM uses them.
enum : uint32_t
{
    kEbml = 0x1A45DFA3,
    kEbmlVersion = 0x4286,
    kEbmlReadVersion = 0x42F7,
    kEbmlMaxIdLength = 0x42F2,
    kEbmlMaxSizeLength = 0x42F3,
    kDocType = 0x4282,
    kDocTypeVersion = 0x4287,
    kDocTypeReadVersion = 0x4285,
    kSegment = 0x18538067,
    kInfo = 0x1549A966,
    kTimecodeScale = 0x2AD7B1,
    kDuration = 0x4489,
    kMuxingApp = 0x4D80,
    kWritingApp = 0x5741,
    kTracks = 0x1654AE6B,
    kTrackEntry = 0xAE,
    kTrackNumber = 0xD7,
    kTrackUid = 0x73C5,
    kTrackType = 0x83,
    kCodecId = 0x86,
    kVideo = 0xE0,
    kPixelWidth = 0xB0,
    kPixelHeight = 0xBA,
    kAudio = 0xE1,
    kSamplingFrequency = 0xB5,
    kChannels = 0x9F,
    kCluster = 0x1F43B675,
    kTimecode = 0xE7,
    kSimpleBlock = 0xA3,
};

// Marks that no invisible packet is waiting for a time.
constexpr size_t kNoneWaiting = SIZE_MAX;

struct SPacket
{
    std::string data;
    int64_t timeMs = 0;
    bool key = false;
    bool invisible = false;
};

class CMuxer
{
public:
    // Holds references, so the recipe and options must outlive the muxer.
    CMuxer(const SVideoRecipe& recipe, const CWebmWriter::SOptions& options) : m_Recipe(recipe), m_Options(options) {}

    std::string Write(const std::vector<SPacket>& packets)
    {
        // EBML header: version 1, ids of up to 4 bytes, sizes of up to 8, doc type "webm" version
        // 2.
        m_Ebml.Open(kEbml);
        m_Ebml.UInt(kEbmlVersion, 1);
        m_Ebml.UInt(kEbmlReadVersion, 1);
        m_Ebml.UInt(kEbmlMaxIdLength, 4);
        m_Ebml.UInt(kEbmlMaxSizeLength, 8);
        m_Ebml.String(kDocType, "webm");
        m_Ebml.UInt(kDocTypeVersion, 2);
        m_Ebml.UInt(kDocTypeReadVersion, 2);
        m_Ebml.Close();
        // Every Open needs a matching Close; the segment encloses everything after the header.
        m_Ebml.Open(kSegment);
        WriteInfo();
        WriteTracks();
        WriteClusters(packets);
        m_Ebml.Close();
        return m_Ebml.Bytes();
    }

private:
    // With an audio track, audio is track 1 and video moves to track 2.
    uint64_t VideoTrack() const { return m_Options.audioTrack ? 2 : 1; }
    static constexpr uint64_t kAudioTrack = 1;
    bool HasAudio() const { return m_Options.audioTrack || m_Options.audioOnly; }
    bool HasVideo() const { return !m_Options.audioOnly; }

    void WriteInfo()
    {
        m_Ebml.Open(kInfo);
        // 1,000,000 ns per tick, so every timecode below is in milliseconds.
        m_Ebml.UInt(kTimecodeScale, 1000000);
        if (m_Options.duration)
            m_Ebml.Float(kDuration, double(m_Recipe.frames) * 1000.0 / m_Recipe.fps);
        m_Ebml.String(kMuxingApp, "make_video");
        m_Ebml.String(kWritingApp, "make_video");
        m_Ebml.Close();
    }

    void WriteTracks()
    {
        m_Ebml.Open(kTracks);
        if (HasAudio())
        {
            m_Ebml.Open(kTrackEntry);
            m_Ebml.UInt(kTrackNumber, kAudioTrack);
            m_Ebml.UInt(kTrackUid, 0x1001);
            // Matroska track type 2 is audio and 1 is video. The audio track always declares 48
            // kHz mono Opus.
            m_Ebml.UInt(kTrackType, 2);
            m_Ebml.String(kCodecId, "A_OPUS");
            m_Ebml.Open(kAudio);
            m_Ebml.Float(kSamplingFrequency, 48000.0);
            m_Ebml.UInt(kChannels, 1);
            m_Ebml.Close();
            m_Ebml.Close();
        }
        if (HasVideo())
        {
            m_Ebml.Open(kTrackEntry);
            m_Ebml.UInt(kTrackNumber, VideoTrack());
            m_Ebml.UInt(kTrackUid, 0x1002);
            m_Ebml.UInt(kTrackType, 1);
            m_Ebml.String(kCodecId, "V_VP8");
            m_Ebml.Open(kVideo);
            m_Ebml.UInt(kPixelWidth, m_Recipe.width);
            m_Ebml.UInt(kPixelHeight, m_Recipe.height);
            m_Ebml.Close();
            m_Ebml.Close();
        }
        m_Ebml.Close();
    }

    void Block(uint64_t track, int64_t relative, bool key, bool invisible, const std::string& data)
    {
        std::string bytes;
        // The track number is a one-byte EBML varint marked by 0x80, which holds track numbers up
        // to 126.
        bytes.push_back(char(0x80 | track));
        // The relative time is a signed 16-bit big-endian value, hence the 30 s cluster limit in
        // WriteClusters.
        bytes.push_back(char((relative >> 8) & 0xFF));
        bytes.push_back(char(relative & 0xFF));
        // 0x80 marks a key frame and 0x08 an invisible frame.
        bytes.push_back(char((key ? 0x80 : 0) | (invisible ? 0x08 : 0)));
        m_Ebml.Binary(kSimpleBlock, bytes + data);
    }

    void StartCluster(int64_t time)
    {
        // Only one cluster is open at a time; starting a new one closes the previous one.
        if (m_ClusterOpen)
            m_Ebml.Close();
        m_Ebml.Open(kCluster);
        m_Ebml.UInt(kTimecode, uint64_t(time));
        m_ClusterTime = time;
        m_ClusterOpen = true;
    }

    void WriteClusters(const std::vector<SPacket>& packets)
    {
        for (const SPacket& packet : packets)
        {
            // A new cluster starts at every key frame, and whenever a packet is more than 30000 ms
            // past the cluster start, which keeps the relative time within 16 bits.
            if (!m_ClusterOpen || packet.key || packet.timeMs - m_ClusterTime > 30000)
                StartCluster(packet.timeMs);
            // One audio block per visible packet: eight filler bytes flagged as key. Invisible
            // packets get no audio.
            if (HasAudio() && !packet.invisible)
                Block(kAudioTrack, packet.timeMs - m_ClusterTime, true, false, std::string(8, '\x55'));
            // In audio-only files the packets still set the timing, but no video blocks are
            // written.
            if (HasVideo())
                Block(VideoTrack(), packet.timeMs - m_ClusterTime, packet.key, packet.invisible, packet.data);
        }
        // Closes the final cluster; Write closes the segment.
        if (m_ClusterOpen)
            m_Ebml.Close();
    }

    const SVideoRecipe& m_Recipe;
    const CWebmWriter::SOptions& m_Options;
    CEbmlWriter m_Ebml;
    int64_t m_ClusterTime = 0;
    bool m_ClusterOpen = false;
};

// One encoding pass over the pattern frames. The first of two passes only gathers statistics.
class CEncoder
{
public:
    CEncoder(const SVideoRecipe& recipe, const CWebmWriter::SOptions& options) : m_Recipe(recipe), m_Options(options) {}

    bool Run(vpx_enc_pass pass, std::string& stats, std::vector<SPacket>& packets)
    {
        vpx_codec_enc_cfg_t cfg;
        if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
            return false;
        cfg.g_w = m_Recipe.width;
        cfg.g_h = m_Recipe.height;
        cfg.g_timebase.num = 1;
        // A time base of 1/fps makes each frame's pts equal its index.
        cfg.g_timebase.den = int(m_Recipe.fps);
        cfg.g_threads = 1;
        cfg.g_pass = pass;
        if (!m_Options.invisible)
            cfg.rc_target_bitrate = m_Recipe.busy ? 4000 : 400;
        // Constant quality (CQ level 10, set below) for one pass; VBR for the two-pass
        // hidden-frame mode.
        cfg.rc_end_usage = m_Options.invisible ? VPX_VBR : VPX_Q;
        // Automatic key frames are off, so key frames come only from the forced flag below.
        cfg.kf_mode = VPX_KF_DISABLED;
        // Hidden reference frames need the look-ahead and the statistics of a first pass.
        cfg.g_lag_in_frames = m_Options.invisible ? 16 : 0;
        if (pass == VPX_RC_LAST_PASS)
        {
            // The second pass reads the first pass's statistics, so `stats` must stay unchanged
            // while the codec is alive.
            cfg.rc_twopass_stats_in.buf = stats.data();
            cfg.rc_twopass_stats_in.sz = stats.size();
        }
        vpx_codec_ctx_t codec;
        if (vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
            return false;
        vpx_codec_control(&codec, VP8E_SET_CQ_LEVEL, 10);
        // A CPU use of 8 favours speed; 0 favours quality in the hidden-frame mode.
        vpx_codec_control(&codec, VP8E_SET_CPUUSED, m_Options.invisible ? 0 : 8);
        if (m_Options.invisible)
            vpx_codec_control(&codec, VP8E_SET_ENABLEAUTOALTREF, 1);
        vpx_image_t image;
        // I420 planes aligned to 16 bytes; FillFrame writes straight into them at their strides.
        vpx_img_alloc(&image, VPX_IMG_FMT_I420, m_Recipe.width, m_Recipe.height, 16);
        size_t waiting = kNoneWaiting;
        bool ok = true;
        for (uint32_t i = 0; i < m_Recipe.frames && ok; ++i)
        {
            CVideoPattern::FillFrame(m_Recipe, i, image.planes[VPX_PLANE_Y], image.stride[VPX_PLANE_Y],
                                     image.planes[VPX_PLANE_U], image.planes[VPX_PLANE_V], image.stride[VPX_PLANE_U]);
            // Frame 0 is always a key frame, then every keyInterval-th frame; a keyInterval of 0
            // leaves only frame 0.
            const bool key = i == 0 || (m_Recipe.keyInterval && i % m_Recipe.keyInterval == 0);
            ok = vpx_codec_encode(&codec, &image, i, 1, key ? VPX_EFLAG_FORCE_KF : 0, VPX_DL_GOOD_QUALITY) ==
                 VPX_CODEC_OK;
            Collect(codec, stats, packets, waiting);
        }
        // Drain what the look-ahead still holds.
        for (size_t before = SIZE_MAX; ok && before != packets.size() + stats.size();)
        {
            before = packets.size() + stats.size();
            // A null image asks the encoder to flush its look-ahead.
            ok = vpx_codec_encode(&codec, nullptr, -1, 1, 0, VPX_DL_GOOD_QUALITY) == VPX_CODEC_OK;
            Collect(codec, stats, packets, waiting);
        }
        vpx_img_free(&image);
        vpx_codec_destroy(&codec);
        return ok;
    }

private:
    // Takes the encoder's output; invisible frames wait (from index `waiting` on) for the next
    // visible frame's time.
    void Collect(vpx_codec_ctx_t& codec, std::string& stats, std::vector<SPacket>& packets, size_t& waiting)
    {
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&codec, &iter))
        {
            // Statistics packets arrive in a first pass and are collected for the second. Packets
            // that are neither statistics nor frames are skipped.
            if (pkt->kind == VPX_CODEC_STATS_PKT)
                stats.append(static_cast<const char*>(pkt->data.twopass_stats.buf), pkt->data.twopass_stats.sz);
            if (pkt->kind != VPX_CODEC_CX_FRAME_PKT)
                continue;
            SPacket packet;
            packet.data.assign(static_cast<const char*>(pkt->data.frame.buf), pkt->data.frame.sz);
            // Frames to milliseconds: pts 3 at 25 fps is 120 ms.
            packet.timeMs = int64_t(pkt->data.frame.pts) * 1000 / m_Recipe.fps;
            packet.key = (pkt->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
            packet.invisible = (pkt->data.frame.flags & VPX_FRAME_IS_INVISIBLE) != 0;
            // The first invisible packet of a run records where the run begins.
            if (packet.invisible && waiting == kNoneWaiting)
                waiting = packets.size();
            if (!packet.invisible && waiting != kNoneWaiting)
            {
                // Every waiting invisible packet takes this visible frame's time. A hidden frame
                // at index 5 followed by a visible frame at 200 ms gets 200 ms.
                for (size_t i = waiting; i < packets.size(); ++i)
                    packets[i].timeMs = packet.timeMs;
                waiting = kNoneWaiting;
            }
            packets.push_back(packet);
        }
    }

    const SVideoRecipe& m_Recipe;
    const CWebmWriter::SOptions& m_Options;
};

} // namespace

bool CWebmWriter::Encode(std::string& out, std::string& error) const
{
    // A zero fps would divide by zero in the time conversions; a zero size or frame count leaves
    // nothing to encode.
    if (m_Recipe.width == 0 || m_Recipe.height == 0 || m_Recipe.fps == 0 || m_Recipe.frames == 0)
    {
        error = "width, height, fps and frames must be above 0";
        return false;
    }
    CEncoder encoder(m_Recipe, m_Options);
    std::string stats;
    std::vector<SPacket> packets;
    bool ok = true;
    if (m_Options.invisible)
    {
        ok = encoder.Run(VPX_RC_FIRST_PASS, stats, packets);
        // The first pass's frame packets are dropped; only its statistics carry over to the second
        // pass.
        packets.clear();
        ok = ok && encoder.Run(VPX_RC_LAST_PASS, stats, packets);
    }
    else
        ok = encoder.Run(VPX_RC_ONE_PASS, stats, packets);
    if (!ok)
    {
        error = "VP8 encoding failed";
        return false;
    }
    CMuxer muxer(m_Recipe, m_Options);
    // Muxing waits until every packet is collected, because invisible packets have their times
    // rewritten by later ones.
    out = muxer.Write(packets);
    return true;
}

} // namespace mvtools
