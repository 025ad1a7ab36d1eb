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
        if (info.duration.is_present())
            m_Duration = info.duration.value();
        return Ok();
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& track) override
    {
        if (m_HasVideo || uint64_t(track.track_type.value()) != kVideoTrackType)
            return Ok();
        m_HasVideo = true;
        m_Track = track.track_number.value();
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

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override
    {
        // A block of a group is a key frame when the group references no other block.
        StartBlock(block, true);
        *action = webm::Action::kRead;
        return Ok();
    }

    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override
    {
        if (!m_Blocks.empty() && !group.references.empty())
            m_Blocks.back().block.key = false;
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
    double DurationMs() const { return m_Duration * double(m_Scale) / kNsPerMs; }
    uint64_t Scale() const { return m_Scale; }
    const std::vector<SBlock>& Blocks() const { return m_Blocks; }

private:
    static webm::Status Ok() { return webm::Status(webm::Status::kOkCompleted); }

    void StartBlock(const webm::Block& block, bool key)
    {
        SBlock entry;
        entry.track = block.track_number;
        const double ms = (double(m_ClusterTime) + double(block.timecode)) * double(m_Scale) / kNsPerMs;
        entry.block.time = int64_t(std::clamp(ms, -kLongestMs, kLongestMs));
        entry.block.key = key;
        m_Blocks.push_back(entry);
    }

    uint64_t m_Scale = 1000000;
    double m_Duration = 0.0;
    bool m_HasVideo = false;
    uint64_t m_Track = 0;
    uint64_t m_Width = 0;
    uint64_t m_Height = 0;
    uint64_t m_ClusterTime = 0;
    uint64_t m_FileLength = 0;
    std::vector<SBlock> m_Blocks;
};

} // namespace

bool CWebMIndex::Build(MVMkvReader& reader)
{
    *this = CWebMIndex();
    CIndexCallback callback(uint64_t(reader.GetLength()));
    webm::WebmParser parser;
    if (parser.Feed(&callback, &reader).code != webm::Status::kOkCompleted || !callback.HasVideo())
        return false;
    const double duration = callback.DurationMs();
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
