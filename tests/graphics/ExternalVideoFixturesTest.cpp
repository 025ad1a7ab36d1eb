// Videos made by ffmpeg (tests/fixtures/external/make_videos.sh): other muxers and encoder wrappers
// than our own writers, so that our readers are not tried only on files they were made to agree with.
// Frame i of each is one flat colour, the code of frame i.
#include "graphics/video/Video.h"
#include "graphics/video/VideoFactory.h"

#include "tests/graphics/VideoRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{

using videotest::CVideoRig;

std::string ReadFixture(const std::string& name)
{
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/fixtures/external/" + name,
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct SFixture
{
    const char* name;
    uint32_t width;
    uint32_t height;
    uint32_t duration;
    int frames;
    // Frames per second as a fraction.
    double rateNumerator;
    double rateDenominator;
    // When the first frame starts: the muxer delays the video after a sound track with a codec delay.
    int64_t firstMs;
};

// Frame i starts i / rate seconds after the first, which the WebM muxer rounds to the nearest
// millisecond; before the first frame's start the first frame shows.
int64_t FrameStart(const SFixture& fixture, int frame)
{
    return fixture.firstMs + std::llround(frame * 1000.0 * fixture.rateDenominator / fixture.rateNumerator);
}

bool IsTheora(const SFixture& fixture)
{
    return std::string(fixture.name).find(".ogv") != std::string::npos;
}

// A WebM frame shows from its start up to the next frame's start; a Theora frame's time is where it
// ends, and a draw decodes until that reaches the position, so it shows just after its start.
int FrameAt(const SFixture& fixture, uint32_t position)
{
    int frame = 0;
    for (int i = 1; i < fixture.frames; ++i)
    {
        const int64_t start = FrameStart(fixture, i);
        if (IsTheora(fixture) ? start < int64_t(position) : start <= int64_t(position))
            frame = i;
    }
    return frame;
}

const SFixture kFixtures[] = {
    {"odd.ogv", 333, 211, 1000, 10, 10, 1, 0},
    {"odd.webm", 333, 211, 1000, 10, 10, 1, 0},
    {"ntsc.webm", 64, 48, 1001, 30, 30000, 1001, 0},
    {"sound_first.ogv", 64, 48, 1000, 10, 10, 1, 0},
    // The segment lasts to the end of the delayed video.
    {"sound_first.webm", 64, 48, 1023, 10, 10, 1, 23},
    // Its alpha lies in block additions, which an opaque video does not read.
    {"alpha.webm", 64, 48, 1000, 10, 10, 1, 0},
    // No Duration: the track's frame duration after the last block.
    {"streamed.webm", 64, 48, 1000, 10, 10, 1, 0},
};

} // namespace

TEST(ExternalVideoFixtures, PlayEveryFrameInItsTimeAndSeek)
{
    for (const SFixture& fixture : kFixtures)
    {
        SCOPED_TRACE(fixture.name);
        CVideoRig rig;
        ASSERT_TRUE(rig.IsValid());
        const std::string bytes = ReadFixture(fixture.name);
        ASSERT_FALSE(bytes.empty());
        rig.WriteFile(fixture.name, bytes);
        bool ok = false;
        std::unique_ptr<mv::graphics::CVideo> video(mv::graphics::CreateOpaqueVideo(fixture.name, &ok));
        ASSERT_TRUE(ok);
        EXPECT_EQ(video->GetWidth(), fixture.width);
        EXPECT_EQ(video->GetHeight(), fixture.height);
        EXPECT_EQ(video->GetDuration(), fixture.duration);
        for (uint32_t tick = 0; tick * 16 < fixture.duration + 100; ++tick)
        {
            const videotest::SShown shown = rig.Show(*video);
            ASSERT_EQ(shown.code, FrameAt(fixture, video->GetPosition())) << video->GetPosition();
            ASSERT_EQ(shown.alpha, 255);
            rig.Tick(*video, 16);
        }
        // Backward across key frames, forward, and back to the start.
        for (const uint32_t target : {800u, 250u, 620u, 0u})
        {
            video->Seek(target);
            EXPECT_EQ(rig.Show(*video).code, FrameAt(fixture, target)) << target;
        }
    }
}
