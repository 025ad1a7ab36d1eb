/*
 * Exercises WebM playback end to end on the video rig. Each test writes pattern videos, sometimes
 * moves them into a pack and may start the process thread pool. It then ticks the clock in 16 ms
 * steps and checks that the drawn pixel's pattern code matches the frame FrameAt expects for the
 * reported position. The pool scope is declared before the video, so the video is destroyed while
 * the pool still exists, and the rig outlives both. Other tests cover seeking, looping, hidden
 * frames, translucent pairs, refused files and the factory's choice by file name.
 */
#include "core/ThreadPool.h"
#include "graphics/video/VideoFactory.h"
#include "graphics/video/WebMOpaqueVideo.h"
#include "graphics/video/WebMStream.h"
#include "graphics/video/WebMTranslucentVideo.h"

#include "tests/graphics/VideoRig.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

using mv::graphics::CWebMOpaqueVideo;
using mv::graphics::CWebMStream;
using mv::graphics::CWebMTranslucentVideo;
using mv::mt::CThreadPool;
using mvtools::CVideoPattern;
using mvtools::CWebmWriter;
using mvtools::SVideoRecipe;
using videotest::CVideoRig;

namespace
{

// Only the size is set; the tests treat the remaining defaults as 25 frames over 1000 ms.
SVideoRecipe OneSecond()
{
    SVideoRecipe recipe;
    recipe.width = 64;
    recipe.height = 48;
    return recipe;
}

// Frame i shows for positions [40 i, 40 (i + 1)); the last stays when the video ends.
int FrameAt(uint32_t position, int frames, int period = 40)
{
    // Example: position 130 gives frame 3; position 1100 gives 27, capped to frame 24 of 25.
    return std::min(int(position) / period, frames - 1);
}

// The process-wide thread pool, running while the object lives.
class CPoolScope
{
public:
    explicit CPoolScope(bool start)
    {
        if (!start)
            return;
        // With start false neither call runs, which gives each test loop its case without the
        // pool.
        CThreadPool::Create();
        CThreadPool::Instance()->Start();
    }
    ~CPoolScope() { CThreadPool::Destroy(); }
};

// Keeps every worker of the started pool busy with a task that holds it until the object goes.
class CBusyPool
{
public:
    CBusyPool()
    {
        CThreadPool& pool = *CThreadPool::Instance();
        // The one task object is enqueued once per worker; the loop below spins until each worker
        // has entered it, so no worker is free when the test goes on.
        for (int32_t i = 0; i < pool.GetWorkerCount(); ++i)
            m_Ids.push_back(pool.Enqueue(&m_Task));
        while (m_Task.m_Entered < pool.GetWorkerCount())
            std::this_thread::yield();
    }
    ~CBusyPool()
    {
        // The flag must be set before waiting: every held worker loops until it is set, so waiting
        // first would never return.
        m_Task.m_Released = true;
        for (const int32_t id : m_Ids)
            CThreadPool::Instance()->Wait(id);
    }

private:
    class CHoldTask : public CThreadPool::CTask
    {
    public:
        bool Run(const CThreadPool::CWorker&) override
        {
            ++m_Entered;
            while (!m_Released)
                std::this_thread::yield();
            return false;
        }

        std::atomic<int32_t> m_Entered{0};
        std::atomic<bool> m_Released{false};
    };

    CHoldTask m_Task;
    std::vector<int32_t> m_Ids;
};

} // namespace

TEST(WebMVideo, ShowsEachFrameInItsWindowSyncAndOnThePoolFromDiskAndPack)
{
    for (const bool pool : {false, true})
    {
        for (const bool packed : {false, true})
        {
            CVideoRig rig;
            ASSERT_TRUE(rig.IsValid());
            ASSERT_TRUE(rig.WriteVideo("clip.webm", OneSecond()));
            // The packed case removes clip.webm from disk, so the video must open it through the
            // pack.
            if (packed)
                ASSERT_TRUE(rig.PackFiles({"clip.webm"}));
            CPoolScope scope(pool);
            CWebMOpaqueVideo video;
            ASSERT_TRUE(video.Open("clip.webm"));
            EXPECT_EQ(video.GetWidth(), 64u);
            EXPECT_EQ(video.GetDuration(), 1000u);
            EXPECT_EQ(rig.Show(video).code, 0);
            // 60 ticks a second over a 25-frames video: each frame covers two or three ticks.
            for (uint32_t tick = 1; tick <= 70; ++tick)
            {
                // 70 ticks reach 1120 ms, past the 1000 ms duration, so the capped last frame is
                // checked too.
                rig.Tick(video, 16);
                ASSERT_EQ(rig.Show(video).code, FrameAt(video.GetPosition(), 25))
                    << "position " << video.GetPosition() << (pool ? " pool" : "")
                    << (packed ? " packed" : "");
            }
        }
    }
}

TEST(WebMVideo, PlaysOnWhileEveryPoolWorkerIsBusy)
{
    CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    SVideoRecipe alpha = OneSecond();
    alpha.alpha = true;
    ASSERT_TRUE(rig.WriteVideo("color.webm", OneSecond()));
    ASSERT_TRUE(rig.WriteVideo("alpha.webm", alpha));
    CPoolScope scope(true);
    // Built after the pool scope, so its destructor releases the workers before the pool is
    // destroyed.
    CBusyPool busy;
    // The videos' decode tasks wait in the queue behind work that never ends while they play.
    CWebMOpaqueVideo opaque;
    CWebMTranslucentVideo translucent;
    ASSERT_TRUE(opaque.Open("color.webm"));
    ASSERT_TRUE(translucent.Open("color.webm", "alpha.webm"));
    for (uint32_t tick = 1; tick <= 70; ++tick)
    {
        rig.Tick(opaque, 16);
        rig.Tick(translucent, 16);
        ASSERT_EQ(rig.Show(opaque).code, FrameAt(opaque.GetPosition(), 25)) << opaque.GetPosition();
        const int frame = FrameAt(translucent.GetPosition(), 25);
        // The translucent video is judged by alpha alone, within 3 of the pattern's alpha for the
        // expected frame.
        ASSERT_NEAR(rig.Show(translucent).alpha, CVideoPattern::CodeAlpha(uint32_t(frame)), 3)
            << translucent.GetPosition();
    }
    // A seek is served with every worker still held: 300 ms lands in frame 7.
    opaque.Seek(300);
    EXPECT_EQ(rig.Show(opaque).code, FrameAt(300, 25));
}

TEST(WebMVideo, LoopsSeeksAndIgnoresSeeksToTheEnd)
{
    for (const bool pool : {false, true})
    {
        CVideoRig rig;
        ASSERT_TRUE(rig.IsValid());
        SVideoRecipe recipe = OneSecond();
        // A key frame every 8 frames, so some seeks land inside a group and others must go back to
        // an earlier key frame.
        recipe.keyInterval = 8;
        ASSERT_TRUE(rig.WriteVideo("clip.webm", recipe));
        CPoolScope scope(pool);
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open("clip.webm"));
        // Forward within a group of pictures, backward across key frames, and to the last frame.
        for (uint32_t target : {100u, 260u, 900u, 30u, 600u, 999u, 0u})
        {
            video.Seek(target);
            EXPECT_EQ(video.GetPosition(), target);
            EXPECT_EQ(rig.Show(video).code, FrameAt(target, 25)) << target;
        }
        video.Seek(1000);
        // The position is still 0 from the last seek of the loop above.
        EXPECT_EQ(video.GetPosition(), 0u) << "a seek to the duration is ignored";

        video.SetLooping(true);
        // From 960, ten ticks of 16 cross the 1000 ms end, so the position must wrap and stay
        // below 1000.
        video.Seek(960);
        for (int tick = 0; tick < 10; ++tick)
        {
            rig.Tick(video, 16);
            ASSERT_LT(video.GetPosition(), 1000u);
            EXPECT_EQ(rig.Show(video).code, FrameAt(video.GetPosition(), 25)) << video.GetPosition();
        }
        video.SetLooping(false);
        // 80 ticks add 1280 ms, well past the end once looping is off.
        for (int tick = 0; tick < 80; ++tick)
            rig.Tick(video, 16);
        EXPECT_EQ(rig.Show(video).code, 24) << "an ended video keeps its last frame";
    }
}

TEST(WebMVideo, WithoutADurationPlaysToTheEndOfItsLastBlock)
{
    for (const bool pool : {false, true})
    {
        CVideoRig rig;
        ASSERT_TRUE(rig.IsValid());
        CWebmWriter::SOptions options;
        options.duration = false;
        ASSERT_TRUE(rig.WriteVideo("clip.webm", OneSecond(), options));
        CPoolScope scope(pool);
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open("clip.webm"));
        // The last block starts at 960 ms and lasts as long as the one before it.
        EXPECT_EQ(video.GetDuration(), 1000u);
        for (uint32_t tick = 1; tick <= 70; ++tick)
        {
            rig.Tick(video, 16);
            ASSERT_EQ(rig.Show(video).code, FrameAt(video.GetPosition(), 25)) << video.GetPosition();
        }
        video.Seek(500);
        EXPECT_EQ(rig.Show(video).code, FrameAt(500, 25));
    }
}

TEST(WebMVideo, HiddenReferenceFramesAreDecodedWithTheFrameAfterThem)
{
    for (const bool pool : {false, true})
    {
        CVideoRig rig;
        ASSERT_TRUE(rig.IsValid());
        CWebmWriter::SOptions options;
        options.invisible = true;
        SVideoRecipe recipe = OneSecond();
        recipe.busy = true;
        recipe.keyInterval = 0;
        // 60 frames of 40 ms make a 2400 ms video; the 160 ticks below reach 2560 ms, past its
        // end.
        recipe.frames = 60;
        ASSERT_TRUE(rig.WriteVideo("clip.webm", recipe, options));
        // The file holds blocks that last no time.
        CWebMStream stream;
        ASSERT_TRUE(stream.Open("clip.webm"));
        int hidden = 0;
        stream.DecodeNext();
        for (int block = 0; block < 70; ++block)
        {
            // DecodeAhead reports how many blocks it consumed; more than one means a hidden frame
            // was decoded together with the visible one after it, and SkipBlocks moves past all of
            // them.
            const uint32_t decoded = stream.DecodeAhead();
            hidden += decoded > 1 ? 1 : 0;
            stream.SkipBlocks(decoded);
        }
        EXPECT_GT(hidden, 0) << "the encoder made hidden frames";
        stream.Close();

        CPoolScope scope(pool);
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open("clip.webm"));
        for (uint32_t tick = 1; tick <= 160; ++tick)
        {
            rig.Tick(video, 16);
            ASSERT_EQ(rig.Show(video).code, FrameAt(video.GetPosition(), 60))
                << video.GetPosition() << (pool ? " pool" : "");
        }
    }
}

TEST(WebMVideo, TranslucentStreamsKeepTheirOwnFrameTimes)
{
    for (const bool pool : {false, true})
    {
        CVideoRig rig;
        ASSERT_TRUE(rig.IsValid());
        SVideoRecipe alpha = OneSecond();
        alpha.alpha = true;
        // The alpha stream changes frame every 100 ms while the colour stream changes every 40 ms.
        alpha.fps = 10;
        alpha.frames = 10;
        ASSERT_TRUE(rig.WriteVideo("color.webm", OneSecond()));
        ASSERT_TRUE(rig.WriteVideo("alpha.webm", alpha));
        // On the pool the pair comes from a pack.
        if (pool)
            ASSERT_TRUE(rig.PackFiles({"color.webm", "alpha.webm"}));
        CPoolScope scope(pool);
        CWebMTranslucentVideo video;
        ASSERT_TRUE(video.Open("color.webm", "alpha.webm"));
        for (uint32_t tick = 0; tick < 60; ++tick)
        {
            // The position is read before Show and the tick, so the first check is at 0.
            const uint32_t position = video.GetPosition();
            const int alphaFrame = FrameAt(position, 10, 100);
            const videotest::SShown shown = rig.Show(video);
            EXPECT_NEAR(shown.alpha, CVideoPattern::CodeAlpha(uint32_t(alphaFrame)), 3) << position;
            // A nearly transparent pixel carries too little colour to recover its code, so the
            // code is only compared above alpha 60.
            if (CVideoPattern::CodeAlpha(uint32_t(alphaFrame)) > 60)
                EXPECT_EQ(shown.code, FrameAt(position, 25)) << position;
            rig.Tick(video, 16);
        }
        // Reopening closes the streams first.
        EXPECT_TRUE(video.Open("color.webm", "alpha.webm"));
        EXPECT_EQ(video.GetPosition(), 0u);
    }
}

TEST(WebMVideo, RefusesAudioOnlyMismatchedAndBrokenFiles)
{
    CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    CWebmWriter::SOptions audioOnly, audioFirst;
    audioOnly.audioOnly = true;
    audioFirst.audioTrack = true;
    SVideoRecipe small = OneSecond();
    small.height = 32;
    ASSERT_TRUE(rig.WriteVideo("audio.webm", OneSecond(), audioOnly));
    ASSERT_TRUE(rig.WriteVideo("both.webm", OneSecond(), audioFirst));
    ASSERT_TRUE(rig.WriteVideo("color.webm", OneSecond()));
    ASSERT_TRUE(rig.WriteVideo("small.webm", small));
    CWebMOpaqueVideo video;
    EXPECT_FALSE(video.Open("audio.webm"));
    EXPECT_FALSE(video.Open("missing.webm"));
    ASSERT_TRUE(video.Open("both.webm")) << "the first video track is taken";
    // One tick of 500 ms lands in frame 12.
    rig.Tick(video, 500);
    EXPECT_EQ(rig.Show(video).code, FrameAt(500, 25));
    CWebMTranslucentVideo pair;
    // The streams differ in height, 48 against 32, so the pair is refused.
    EXPECT_FALSE(pair.Open("color.webm", "small.webm"));

    const std::string whole = rig.ReadFile("color.webm");
    rig.WriteFile("garbage.webm", std::string(3000, '\x1A'));
    EXPECT_FALSE(video.Open("garbage.webm"));
    // Prefixes from four bytes up to three short of the whole file must all be refused.
    for (size_t cut : {size_t(4), size_t(40), size_t(120), whole.size() / 2, whole.size() - 3})
    {
        rig.WriteFile("cut.webm", whole.substr(0, cut));
        EXPECT_FALSE(video.Open("cut.webm")) << cut;
    }
    // The last successful open was both.webm, yet after the failed opens nothing is drawn: the
    // pixel differs by 255 over black and white, giving alpha 0 and code -1.
    rig.Tick(video, 16);
    EXPECT_EQ(rig.Show(video).code, -1) << "a failed video draws nothing";
}

TEST(WebMVideo, RefusesAKeyFrameLargerThanItsTrackBeforeDecodingIt)
{
    // A 16 x 16 track whose key frame claims 16,358 x 16,367 pixels.
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    // Without the environment variable the path is taken relative to the working directory.
    std::ifstream in(std::string(source ? source : ".") +
                         "/tests/fuzz/seeds/webm_stream_fuzz/huge_key_frame.webm",
                     std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 292u);
    mvtest::CLogCapture log;
    CWebMStream stream;
    ASSERT_TRUE(stream.OpenMemory(reinterpret_cast<const uint8_t*>(file.data()), int64_t(file.size())));
    EXPECT_EQ(stream.GetWidth(), 16u);
    stream.DecodeNext();
    // No image comes out, and the captured log names both sizes.
    EXPECT_EQ(stream.GetImage(), nullptr);
    EXPECT_NE(log.Text().find("WebM key frame of 16358x16367 refused in a track of 16x16"), std::string::npos)
        << log.Text();
}

TEST(VideoFactory, ChoosesByNameAndReportsFailures)
{
    CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    ASSERT_TRUE(rig.WriteVideo("clip.ogv", OneSecond()));
    ASSERT_TRUE(rig.WriteVideo("clip.webm", OneSecond()));
    // Copied byte for byte, since WriteVideo would encode an upper-case suffix as WebM.
    rig.WriteFile("clip.OGV", rig.ReadFile("clip.ogv"));
    mvtest::CLogCapture log;
    bool ok = false;
    std::unique_ptr<mv::graphics::CVideo> theora(mv::graphics::CreateOpaqueVideo("clip.ogv", &ok));
    EXPECT_TRUE(ok);
    std::unique_ptr<mv::graphics::CVideo> webm(mv::graphics::CreateOpaqueVideo("clip.webm", &ok));
    EXPECT_TRUE(ok);
    // Capitals make a WebM video, which cannot read Theora data.
    std::unique_ptr<mv::graphics::CVideo> capitals(mv::graphics::CreateOpaqueVideo("clip.OGV", &ok));
    // The factory returns an object even when opening fails and reports the failure through ok.
    ASSERT_NE(capitals, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_NE(log.Text().find("Can't load opaque WebM video: clip.OGV"), std::string::npos) << log.Text();
    std::unique_ptr<mv::graphics::CVideo> pair(
        mv::graphics::CreateTranslucentVideo("missing.ogv", "clip.ogv", nullptr));
    EXPECT_NE(log.Text().find("Can't load translucent Theora video: 'missing.ogv' and 'clip.ogv'"),
              std::string::npos);
    EXPECT_EQ(rig.Show(*capitals).code, -1);
    EXPECT_EQ(rig.Show(*theora).code, 0);
    // Natural size in opaque white: the last column of the frame is drawn, the one after is not.
    EXPECT_EQ(rig.Show(*webm, 63, 47).code, 0);
    // Column 64 is just past the 64-pixel frame, so the background stays bare there and Show
    // reports no code.
    EXPECT_EQ(rig.Show(*webm, 64, 47).code, -1);
}
