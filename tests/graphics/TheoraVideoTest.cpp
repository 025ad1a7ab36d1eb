/*
 * Checks the Theora opaque and translucent video classes against clips that the rig or the Theora
 * writer encodes on the spot. Each clip is one second of frames, and each frame carries a code
 * that identifies it. Each test opens a video and moves its clock with the rig's Tick. It then
 * reads the drawn code and alpha back through the rig's Show and compares them with the frame
 * FrameAt predicts. The tests cover playback from disk and from a pack, pausing, seeking, looping,
 * translucent pairs, refused or truncated files, and coded frames whose picture is padded or
 * offset.
 */
#include "graphics/video/TheoraOpaqueVideo.h"
#include "graphics/video/TheoraTranslucentVideo.h"
#include "graphics/video/VideoFactory.h"

#include "tests/graphics/VideoRig.h"
#include "tools/lib/TheoraWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

using mv::graphics::CTheoraOpaqueVideo;
using mv::graphics::CTheoraTranslucentVideo;
using mvtools::CVideoPattern;
using mvtools::SVideoRecipe;
using videotest::CVideoRig;

namespace
{

// 25 frames at 25 per second: one second of video.
SVideoRecipe OneSecond()
{
    SVideoRecipe recipe;
    recipe.width = 64;
    recipe.height = 48;
    return recipe;
}

// A frame's time runs up to the end of its 40 ms, and a draw decodes until it reaches the position:
// frame i shows for positions (40 i, 40 (i + 1)].
int FrameAt(uint32_t position, int frames)
{
    // Position 0 and position 40 both give frame 0, and 41 gives frame 1. Anything past 960
    // reaches the clamp: 1120 gives 27, which becomes the last frame, 24.
    return std::min(position == 0 ? 0 : int((position - 1) / 40), frames - 1);
}

} // namespace

TEST(TheoraVideo, ShowsTheFrameOfEachDrawFromDiskAndFromAPack)
{
    // The same checks run a second time after the clip is packed, so both loading paths must show
    // identical frames.
    for (const bool packed : {false, true})
    {
        CVideoRig rig;
        ASSERT_TRUE(rig.IsValid());
        ASSERT_TRUE(rig.WriteVideo("clip.ogv", OneSecond()));
        if (packed)
            ASSERT_TRUE(rig.PackFiles({"clip.ogv"}));
        CTheoraOpaqueVideo video;
        ASSERT_TRUE(video.Open("clip.ogv"));
        EXPECT_EQ(video.GetWidth(), 64u);
        EXPECT_EQ(video.GetHeight(), 48u);
        EXPECT_EQ(video.GetDuration(), 1000u);
        // Before any tick the position is 0, so frame 0 shows.
        EXPECT_EQ(rig.Show(video).code, 0);
        // A draw every 16 ms shows each frame two or three times; the last frame stays at the end.
        for (uint32_t tick = 1; tick <= 70; ++tick)
        {
            // Seventy ticks of 16 ms reach 1120 ms, past the 1000 ms duration, so the clamp in
            // FrameAt covers the last frame holding.
            rig.Tick(video, 16);
            ASSERT_EQ(rig.Show(video).code, FrameAt(video.GetPosition(), 25))
                << "position " << video.GetPosition() << (packed ? " packed" : "");
        }
    }
}

TEST(TheoraVideo, DrawsEveryHundredMillisecondsSkipFrames)
{
    CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    ASSERT_TRUE(rig.WriteVideo("clip.ogv", OneSecond()));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("clip.ogv"));
    for (int draw = 1; draw <= 9; ++draw)
    {
        rig.Tick(video, 100);
        // Draw 1 at 100 ms expects frame 2 (99 / 40), and draw 9 at 900 ms expects frame 22, so
        // the frames in between are skipped rather than shown one per draw.
        EXPECT_EQ(rig.Show(video).code, FrameAt(uint32_t(draw) * 100, 25)) << draw;
    }
}

TEST(TheoraVideo, PausesNestAndAResumeWithoutPauseHolds)
{
    CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    ASSERT_TRUE(rig.WriteVideo("clip.ogv", OneSecond()));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("clip.ogv"));
    // Two pauses need two resumes: after only the first resume, the 100 ms tick leaves the
    // position at 0.
    video.Pause();
    video.Pause();
    rig.Tick(video, 100);
    video.Resume();
    rig.Tick(video, 100);
    EXPECT_EQ(video.GetPosition(), 0u);
    video.Resume();
    rig.Tick(video, 100);
    EXPECT_EQ(video.GetPosition(), 100u);
    // No pause is outstanding here, and the test expects the position to stay at 100 through the
    // next tick.
    video.Resume();
    rig.Tick(video, 100);
    EXPECT_EQ(video.GetPosition(), 100u) << "a resume without a pause holds the video";
}

TEST(TheoraVideo, LoopsSeeksBackwardAndForward)
{
    CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    ASSERT_TRUE(rig.WriteVideo("clip.ogv", OneSecond()));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("clip.ogv"));
    video.Seek(900);
    // 900 ms gives frame 22.
    EXPECT_EQ(rig.Show(video).code, FrameAt(900, 25));
    video.Seek(200);
    EXPECT_EQ(video.GetPosition(), 200u);
    // Seeking back from 900 to 200 must show frame 4, which is decoded from the start.
    EXPECT_EQ(rig.Show(video).code, FrameAt(200, 25)) << "backwards restarts and decodes forward";
    video.Seek(1000);
    EXPECT_EQ(video.GetPosition(), 1000u) << "the opaque video seeks to exactly its duration";
    // A seek past the end is clamped to the duration.
    video.Seek(1001);
    EXPECT_EQ(video.GetPosition(), 1000u);

    // 1,000 ms of video at position 1,016 wraps to 16 and goes on from the beginning.
    video.SetLooping(true);
    rig.Tick(video, 16);
    EXPECT_EQ(rig.Show(video).code, 0);
    EXPECT_EQ(video.GetPosition(), 16u);
    rig.Tick(video, 100);
    // The position is 116, which gives frame 2.
    EXPECT_EQ(rig.Show(video).code, FrameAt(116, 25));
}

TEST(TheoraVideo, TranslucentPairTakesItsAlphaFromTheSecondVideo)
{
    CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    SVideoRecipe alpha = OneSecond();
    alpha.alpha = true;
    ASSERT_TRUE(rig.WriteVideo("color.ogv", OneSecond()));
    ASSERT_TRUE(rig.WriteVideo("alpha.ogv", alpha));
    ASSERT_TRUE(rig.PackFiles({"color.ogv", "alpha.ogv"}));
    bool ok = false;
    std::unique_ptr<mv::graphics::CVideo> video(
        mv::graphics::CreateTranslucentVideo("color.ogv", "alpha.ogv", &ok));
    ASSERT_TRUE(ok);
    // Thirty ticks of 40 ms step through every frame once and then run 200 ms past the end, where
    // FrameAt keeps returning 24. The frame is taken before Show so that it matches the drawn
    // position.
    for (uint32_t tick = 0; tick < 30; ++tick)
    {
        const int frame = FrameAt(video->GetPosition(), 25);
        const videotest::SShown shown = rig.Show(*video);
        EXPECT_NEAR(shown.alpha, CVideoPattern::CodeAlpha(uint32_t(frame)), 3) << video->GetPosition();
        // The colour code is compared only where the frame's alpha is above 60; at lower alpha the
        // test checks alpha alone.
        if (CVideoPattern::CodeAlpha(uint32_t(frame)) > 60)
            EXPECT_EQ(shown.code, frame) << video->GetPosition();
        rig.Tick(*video, 40);
    }
    video->Seek(1000);
    // The opaque video accepts a seek to exactly 1000, so the two classes differ here.
    EXPECT_NE(video->GetPosition(), 1000u) << "the translucent video ignores a seek to its duration";
}

TEST(TheoraVideo, RefusesPairsOfDifferentSizesAndBadFiles)
{
    CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    SVideoRecipe small = OneSecond();
    small.width = 32;
    small.alpha = true;
    ASSERT_TRUE(rig.WriteVideo("color.ogv", OneSecond()));
    ASSERT_TRUE(rig.WriteVideo("small.ogv", small));
    CTheoraTranslucentVideo pair;
    // The widths are 64 and 32, so the pair is refused, as is a pair whose alpha file does not
    // exist.
    EXPECT_FALSE(pair.Open("color.ogv", "small.ogv"));
    EXPECT_FALSE(pair.Open("color.ogv", "missing.ogv"));

    const std::string whole = rig.ReadFile("color.ogv");
    // The bad inputs are 5000 copies of one byte, a four-byte file holding only the Ogg capture
    // pattern, and an empty file.
    rig.WriteFile("garbage.ogv", std::string(5000, '\x5A'));
    rig.WriteFile("tiny.ogv", "OggS");
    rig.WriteFile("empty.ogv", "");
    CTheoraOpaqueVideo video;
    for (const char* name : {"missing.ogv", "garbage.ogv", "tiny.ogv", "empty.ogv"})
        EXPECT_FALSE(video.Open(name)) << name;
    // Cut anywhere: the headers are missing (refused) or the frames end early (plays what is there).
    for (size_t cut : {size_t(20), size_t(60), size_t(200), whole.size() / 2, whole.size() - 7})
    {
        rig.WriteFile("cut.ogv", whole.substr(0, cut));
        // No result is asserted: a truncated file may open or not, and when it opens, 40 ticks of
        // playback must simply complete.
        if (video.Open("cut.ogv"))
        {
            for (int tick = 0; tick < 40; ++tick)
            {
                rig.Tick(video, 40);
                rig.Show(video);
            }
        }
    }
    // After every failed open, the same object must still open a good file.
    EXPECT_TRUE(video.Open("color.ogv"));
}

TEST(TheoraVideo, ShowsOnlyThePictureOfTheCodedFrame)
{
    // An odd size whose padding repeats the edge, and a picture set into a white margin.
    for (const uint32_t offset : {0u, 6u})
    {
        CVideoRig rig;
        ASSERT_TRUE(rig.IsValid());
        SVideoRecipe recipe = OneSecond();
        recipe.width = 75;
        recipe.height = 45;
        SVideoRecipe alpha = recipe;
        alpha.alpha = true;
        mvtools::CTheoraWriter::SOptions options;
        options.pictureX = offset;
        options.pictureY = offset > 0 ? 4 : 0;
        // Both the colour clip and the alpha clip use the same picture options.
        for (const auto& [name, what] : {std::pair("clip.ogv", recipe), std::pair("alpha.ogv", alpha)})
        {
            mvtools::CTheoraWriter writer(what);
            writer.SetOptions(options);
            std::string bytes, error;
            ASSERT_TRUE(writer.Encode(bytes, error)) << error;
            rig.WriteFile(name, bytes);
        }
        CTheoraOpaqueVideo video;
        ASSERT_TRUE(video.Open("clip.ogv"));
        EXPECT_EQ(video.GetWidth(), 75u);
        EXPECT_EQ(video.GetHeight(), 45u);
        for (uint32_t tick = 0; tick < 5; ++tick)
        {
            const int frame = FrameAt(video.GetPosition(), 25);
            // The corners (0, 0) and (74, 44) lie inside the 75 by 45 picture. One pixel past
            // either edge, Show must report -1.
            EXPECT_EQ(rig.Show(video, 0, 0).code, frame) << offset;
            EXPECT_EQ(rig.Show(video, 74, 44).code, frame) << offset;
            EXPECT_EQ(rig.Show(video, 75, 44).code, -1) << offset;
            EXPECT_EQ(rig.Show(video, 74, 45).code, -1) << offset;
            rig.Tick(video, 100);
        }
        CTheoraTranslucentVideo pair;
        ASSERT_TRUE(pair.Open("clip.ogv", "alpha.ogv"));
        EXPECT_EQ(pair.GetWidth(), 75u);
        EXPECT_EQ(pair.GetHeight(), 45u);
        // The bottom-right corner of the pair must carry frame 0's alpha, within 3.
        EXPECT_NEAR(rig.Show(pair, 74, 44).alpha, CVideoPattern::CodeAlpha(0), 3) << offset;
    }
}
