#include "graphics/video/WebMIndex.h"

#include "graphics/video/MVMkvReader.h"

#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <cmath>

namespace mv::graphics
{

namespace
{

constexpr uint64_t kVideoTrackType = 1;
constexpr double kNsPerMs = 1000000.0;
// Longer times (about 285,000 years) belong to no real file; they are cut so they stay exact i64.
constexpr double kLongestMs = 9.0e15;
constexpr uint64_t kLargestSide = 8192;

// Collects the track list, the segment information and every block with its first frame.
class CIndexCallback : public webm::Callback
{
public:
    struct SBlock
    {
        uint64_t track = 0;
        SWebMBlock block;
        bool hasFrame = false;
        // From its group's BlockDuration; negative when the file does not say.
        double lastsMs = -1.0;
    };

    explicit CIndexCallback(uint64_t fileLength) : m_FileLength(fileLength) {}

    // The parser allocates an element's declared size before reading it: a size no file of this
    // length can hold is refused here, before it becomes an allocation.
    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        if (metadata.size != webm::kUnknownElementSize && metadata.size > m_FileLength)
            return webm::Status(webm::Status::kInvalidElementSize);
        *action = webm::Action::kRead;
        return Ok();
    }

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        m_Scale = info.timecode_scale.value();
        m_HasDuration = info.duration.is_present();
        if (m_HasDuration)
            m_Duration = info.duration.value();
        return Ok();
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& track) override
    {
        if (m_HasVideo || uint64_t(track.track_type.value()) != kVideoTrackType)
            return Ok();
        m_HasVideo = true;
        m_Track = track.track_number.value();
        if (track.default_duration.is_present())
            m_FrameMs = double(track.default_duration.value()) / kNsPerMs;
        if (track.video.is_present())
        {
            m_Width = track.video.value().pixel_width.value();
            m_Height = track.video.value().pixel_height.value();
        }
        return Ok();
    }

    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        m_ClusterTime = cluster.timecode.value();
        *action = webm::Action::kRead;
        return Ok();
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        StartBlock(block, block.is_key_frame);
        *action = webm::Action::kRead;
        return Ok();
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block,
                              webm::Action* action) override
    {
        // A block of a group is a key frame when the group references no other block.
        StartBlock(block, true);
        *action = webm::Action::kRead;
        return Ok();
    }

    webm::Status OnBlockGroupBegin(const webm::ElementMetadata&, webm::Action* action) override
    {
        m_GroupFirst = m_Blocks.size();
        *action = webm::Action::kRead;
        return Ok();
    }

    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override
    {
        if (m_Blocks.size() == m_GroupFirst)
            return Ok();
        if (!group.references.empty())
            m_Blocks.back().block.key = false;
        if (group.duration.is_present())
            m_Blocks.back().lastsMs = ScaledMs(double(group.duration.value()));
        return Ok();
    }

    webm::Status OnFrame(const webm::FrameMetadata& frame, webm::Reader* reader,
                         std::uint64_t* remaining) override
    {
        if (!m_Blocks.empty() && !m_Blocks.back().hasFrame)
        {
            m_Blocks.back().hasFrame = true;
            m_Blocks.back().block.position = frame.position;
            m_Blocks.back().block.size = frame.size;
        }
        return webm::Callback::OnFrame(frame, reader, remaining);
    }

    bool HasVideo() const { return m_HasVideo; }
    uint64_t Track() const { return m_Track; }
    uint64_t Width() const { return m_Width; }
    uint64_t Height() const { return m_Height; }
    bool HasDuration() const { return m_HasDuration; }
    double DurationMs() const { return ScaledMs(m_Duration); }
    // The frame duration the track declares; 0 when it does not.
    double FrameMs() const { return m_FrameMs; }
    uint64_t Scale() const { return m_Scale; }
    const std::vector<SBlock>& Blocks() const { return m_Blocks; }

private:
    static webm::Status Ok() { return webm::Status(webm::Status::kOkCompleted); }
    double ScaledMs(double ticks) const { return ticks * double(m_Scale) / kNsPerMs; }

    void StartBlock(const webm::Block& block, bool key)
    {
        SBlock entry;
        entry.track = block.track_number;
        const double ms = ScaledMs(double(m_ClusterTime) + double(block.timecode));
        entry.block.time = int64_t(std::clamp(ms, -kLongestMs, kLongestMs));
        entry.block.key = key;
        m_Blocks.push_back(entry);
    }

    uint64_t m_Scale = 1000000;
    double m_Duration = 0.0;
    bool m_HasDuration = false;
    double m_FrameMs = 0.0;
    size_t m_GroupFirst = 0;
    bool m_HasVideo = false;
    uint64_t m_Track = 0;
    uint64_t m_Width = 0;
    uint64_t m_Height = 0;
    uint64_t m_ClusterTime = 0;
    uint64_t m_FileLength = 0;
    std::vector<SBlock> m_Blocks;
};

// A file without a duration (a streaming muxer cannot go back to write one) lasts to the end of its
// last block: the block's own duration, else the track's frame duration, else the gap before it.
double EndOfLastBlock(const std::vector<CIndexCallback::SBlock>& blocks, uint64_t track, double frameMs)
{
    double end = 0.0;
    int64_t latest = 0;
    int64_t gap = 0;
    bool any = false;
    for (const CIndexCallback::SBlock& entry : blocks)
    {
        if (entry.track != track || !entry.hasFrame)
            continue;
        const int64_t time = entry.block.time;
        if (any && time > latest)
            gap = time - latest;
        latest = any ? std::max(latest, time) : time;
        any = true;
        const double lasts = entry.lastsMs >= 0.0 ? entry.lastsMs : frameMs > 0.0 ? frameMs : double(gap);
        end = std::max(end, double(time) + lasts);
    }
    return std::min(end, kLongestMs - 1.0);
}

} // namespace

bool CWebMIndex::Build(MVMkvReader& reader)
{
    *this = CWebMIndex();
    CIndexCallback callback(uint64_t(reader.GetLength()));
    webm::WebmParser parser;
    if (parser.Feed(&callback, &reader).code != webm::Status::kOkCompleted || !callback.HasVideo())
        return false;
    const double duration = callback.HasDuration()
                                ? callback.DurationMs()
                                : EndOfLastBlock(callback.Blocks(), callback.Track(), callback.FrameMs());
    if (!(duration >= 0.0 && duration < kLongestMs) || callback.Width() == 0 || callback.Height() == 0 ||
        callback.Width() > kLargestSide || callback.Height() > kLargestSide)
        return false;
    m_Duration = int64_t(duration);
    m_TrackNumber = callback.Track();
    m_Width = uint32_t(callback.Width());
    m_Height = uint32_t(callback.Height());
    const uint64_t length = uint64_t(reader.GetLength());
    for (const CIndexCallback::SBlock& entry : callback.Blocks())
    {
        if (entry.track != m_TrackNumber || !entry.hasFrame)
            continue;
        // A frame that reaches past the file's end makes the whole file suspect.
        if (entry.block.size > length || entry.block.position > length - entry.block.size)
            return false;
        m_Blocks.push_back(entry.block);
    }
    return true;
}

uint64_t CWebMIndex::GetLargestFrame() const
{
    uint64_t largest = 0;
    for (const SWebMBlock& block : m_Blocks)
        largest = std::max(largest, block.size);
    return largest;
}

} // namespace mv::graphics
