/*
 * Checks frame timing, frame start times, record checks and UV access on a texture information
 * record standing alone. CRecord lays out a record in a byte buffer sized for its frame count and
 * fills it through the setters, summing the total duration over the frame map. The tests then ask
 * GetFrameAtTime which frame shows at given milliseconds under each animation type. They also
 * cover records with no frames, no map, or frames of zero length.
 */
#include "graphics/TextureInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using mv::graphics::SUVRect;
using mv::graphics::TextureInfo;

// A record in memory of its own, as texture handles keep them.
class CRecord
{
public:
    // Each map entry indexes delays to add to the total, so the map must name frames below
    // delays.size(). For example, ping-pong delays {10,20,30,40} with map {0,1,2,3,2,1} give 10 +
    // 20 + 30 + 40 + 30 + 20 = 150.
    CRecord(uint32_t type, const std::vector<int>& delays, const std::vector<int>& map)
        : m_Bytes(TextureInfo::GetRecordSize(delays.size()))
    {
        TextureInfo& info = Info();
        // Clear comes before any field is set and uses the same frame count the buffer was sized
        // for.
        info.Clear(delays.size());
        info.SetName("anim");
        info.SetAnimType(type);
        info.SetFrameCount(static_cast<uint8_t>(delays.size()));
        int total = 0;
        for (size_t i = 0; i < delays.size(); ++i)
            info.SetFrameDelay(static_cast<int>(i), static_cast<int16_t>(delays[i]));
        for (size_t p = 0; p < map.size(); ++p)
        {
            info.SetFrameMapEntry(static_cast<int>(p), static_cast<uint8_t>(map[p]));
            total += delays[map[p]];
        }
        info.SetFrameMapLength(static_cast<uint8_t>(map.size()));
        info.SetTotalDuration(static_cast<int16_t>(total));
    }

    // Views the buffer as the record; the reference holds only while m_Bytes is neither resized
    // nor destroyed.
    TextureInfo& Info() { return *reinterpret_cast<TextureInfo*>(m_Bytes.data()); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

struct TimeCase
{
    int ms;
    int frame;
};

void ExpectFrames(CRecord& record, const std::vector<TimeCase>& cases)
{
    for (const TimeCase& c : cases)
        EXPECT_EQ(record.Info().GetFrameAtTime(c.ms), c.frame) << "at " << c.ms << " ms";
}

TEST(TextureCatalogFrames, LoopWrapsAroundItsTotal)
{
    CRecord loop(TextureInfo::kAnimLoop, {100, 100, 100, 100}, {0, 1, 2, 3});
    // The total is 400 ms: 950 wraps to 150, which is the second frame, and a negative time gives
    // frame 0.
    ExpectFrames(loop, {{0, 0}, {99, 0}, {100, 1}, {399, 3}, {400, 0}, {950, 1}, {-5, 0}});
}

TEST(TextureCatalogFrames, OnceStopsOnItsLastFrame)
{
    CRecord once(TextureInfo::kAnimOnce, {100, 100, 100, 100}, {0, 1, 2, 3});
    // At and past its 400 ms total, a once animation holds frame 3 instead of wrapping.
    ExpectFrames(once, {{0, 0}, {399, 3}, {400, 3}, {10000, 3}});
}

TEST(TextureCatalogFrames, BackwardLoopAndPingPongPlayTheirMaps)
{
    CRecord backward(TextureInfo::kAnimBackwardLoop, {100, 100, 100, 100}, {3, 2, 1, 0});
    // The map plays 3,2,1,0: 150 ms is map position 1, which is frame 2, and 400 wraps back to
    // frame 3.
    ExpectFrames(backward, {{0, 3}, {400, 3}, {150, 2}, {399, 0}});

    CRecord pingPong(TextureInfo::kAnimPingPong, {10, 20, 30, 40}, {0, 1, 2, 3, 2, 1});
    ASSERT_EQ(pingPong.Info().GetTotalDuration(), 150);
    // Map positions start at 0, 10, 30, 60, 100 and 130 ms. So 100 shows frame 2 on the way back,
    // 149 still shows frame 1, and 150 wraps to frame 0.
    ExpectFrames(pingPong, {{0, 0}, {10, 1}, {30, 2}, {60, 3}, {100, 2}, {130, 1}, {149, 1}, {150, 0}});
}

TEST(TextureCatalogFrames, DegenerateRecords)
{
    CRecord still(TextureInfo::kAnimNone, {0}, {0});
    ExpectFrames(still, {{0, 0}, {12345, 0}});

    CRecord noFrames(TextureInfo::kAnimLoop, {}, {});
    // With no frames, or with frames but an empty map, there is no frame to show and -1 comes
    // back.
    EXPECT_EQ(noFrames.Info().GetFrameAtTime(0), -1);

    CRecord noMap(TextureInfo::kAnimLoop, {10, 10}, {});
    EXPECT_EQ(noMap.Info().GetFrameAtTime(0), -1);

    CRecord oneEntry(TextureInfo::kAnimLoop, {10, 10}, {1});
    // A one-entry map shows its frame at any time, here 500 ms against a 10 ms total.
    EXPECT_EQ(oneEntry.Info().GetFrameAtTime(500), 1);

    // Frames that all last 0 ms keep showing the first mapped frame.
    CRecord zero(TextureInfo::kAnimLoop, {0, 0, 0}, {2, 0, 1});
    ExpectFrames(zero, {{0, 2}, {100, 2}});
}

TEST(TextureCatalogFrames, FrameStartTimesSumTheMappedDelays)
{
    CRecord pingPong(TextureInfo::kAnimPingPong, {10, 20, 30, 40}, {0, 1, 2, 3, 2, 1});
    const TextureInfo& info = pingPong.Info();
    EXPECT_EQ(info.GetFrameStartTime(0), 0);
    EXPECT_EQ(info.GetFrameStartTime(1), 10);
    EXPECT_EQ(info.GetFrameStartTime(4), 100);
    EXPECT_EQ(info.GetFrameStartTime(5), 130);
    // Past the map's six entries, and below zero, the start time reads 0.
    EXPECT_EQ(info.GetFrameStartTime(6), 0);
    EXPECT_EQ(info.GetFrameStartTime(-1), 0);
}

TEST(TextureCatalogFrames, RecordChecksRefuseWhatReadersCouldNotUse)
{
    CRecord good(TextureInfo::kAnimLoop, {10, 20}, {0, 1});
    const std::vector<uint8_t>& bytes = good.Bytes();
    const char* why = nullptr;
    EXPECT_TRUE(TextureInfo::IsWellFormed(bytes.data(), bytes.size(), &why));
    // The size given must match the record: one byte short, or 100 bytes, is refused.
    EXPECT_FALSE(TextureInfo::IsWellFormed(bytes.data(), bytes.size() - 1, &why));
    EXPECT_FALSE(TextureInfo::IsWellFormed(bytes.data(), 100, &why));

    CRecord badMap(TextureInfo::kAnimLoop, {10, 20}, {0, 1});
    // Map entry 2 names a frame that a two-frame record lacks, and why receives the reason.
    badMap.Info().SetFrameMapEntry(1, 2);
    EXPECT_FALSE(TextureInfo::IsWellFormed(badMap.Bytes().data(), badMap.Bytes().size(), &why));
    EXPECT_STREQ(why, "frame map names a frame the record does not have");

    CRecord tooMany(TextureInfo::kAnimLoop, {10, 20}, {0, 1});
    tooMany.Info().SetFrameCount(33);
    // A frame count of 33 is refused, and a null reason pointer is accepted.
    EXPECT_FALSE(TextureInfo::IsWellFormed(tooMany.Bytes().data(), tooMany.Bytes().size(), nullptr));

    // UV rectangles read back as written; outside the count a zero rectangle.
    CRecord uv(TextureInfo::kAnimNone, {0}, {0});
    uv.Info().SetUV(0, SUVRect{0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_EQ(uv.Info().GetUV(0), (SUVRect{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(uv.Info().GetUV(1), SUVRect());
    // Out of range, a delay reads -1 and a map entry reads 0xFF.
    EXPECT_EQ(uv.Info().GetFrameDelay(32), -1);
    EXPECT_EQ(uv.Info().GetFrameMapEntry(-1), 0xFF);
}

} // namespace
