/*
 * Tests the clip object that wraps a particle system. The object's quad sets the emitter size,
 * emission and particle scale. A keypoint starts a waiting effect some time ahead, and pausing the
 * clip leaves the particles running. SetUp loads three effects and one clip into the test folder.
 * A GL test renders single-particle effects onto a small canvas and checks pixels around the
 * particle.
 */
#include "anim/ParticleObject.h"

#include "anim/Clip.h"
#include "core/Timer.h"
#include "tests/anim/AnimGlSupport.h"
#include "tests/anim/AnimTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using animtest::StepTime;
using mv::core::CPointF;
using mv::core::CQuad;
using mv::misc::anim::CClip;
using mv::misc::anim::CParticleObject;

// "wide" and "tiny" differ only in emitter size, which decides the object's default quad. "stream"
// is the effect that the waiting clip uses.
const char* const kEffects = R"(
<particle id="wide" emission="10" emiter_size="100 60" system_life_time="10000" life_time_max="1000" max_life_particles="500"/>
<particle id="tiny" emission="10" emiter_size="10 10" system_life_time="10000" life_time_max="1000" max_life_particles="500"/>
<particle id="stream" emission="30" flags="2048" life_time_min="5000" life_time_max="5000" max_life_particles="500"/>
)";

// A particle object of the "stream" effect waiting for the keypoint at 500 ms that starts it; its quad
// is the reference size (the effect's emission as defined).
const char* const kWaiting = R"(<Clip id="waiting" w="100" h="100">
<particle id="o" p_id="stream" adv_time="190" fix_emit="true" vis="true" py="-25 -25 25 -25 25 25 -25 25">
<kp t="0" py="-25 -25 25 -25 25 25 -25 25"/><kp t="500" cf="1" py="-25 -25 25 -25 25 25 -25 25"/>
<kp t="1000" py="-25 -25 25 -25 25 25 -25 25"/></particle></Clip>)";

class ParticleObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder.LoadParticles(kEffects);
        m_Folder.LoadClips({kWaiting});
    }

    animtest::CAnimFolder m_Folder;
};

TEST_F(ParticleObjectTest, QuadScalesEmitterAndEmission)
{
    CParticleObject object("wide");
    // The default quad is centred on the origin with the emitter's 100 x 60 size.
    EXPECT_EQ(object.GetQuad(), CQuad(-50, -30, 100, 60));
    object.SetQuad(CQuad(-100, -60, 200, 120));
    EXPECT_EQ(object.GetSystem().GetEmitterSize(), CPointF(200, 120));
    // Doubling both sides of the quad doubles the emitter size, and emission scales with its area:
    // 10 x 2 x 2 = 40.
    EXPECT_FLOAT_EQ(object.GetSystem().GetEmission(), 40.0f);
    EXPECT_EQ(object.GetSystem().GetParticleScale(), CPointF(1, 1));

    object.SetScaleFlag(true); // with fixed emit the particles themselves grow instead
    // The particle scale follows the quad's ratio to the default, here 200/100 and 120/60.
    EXPECT_EQ(object.GetSystem().GetParticleScale(), CPointF(2, 2));
    // Resetting the quad returns the emitter to the effect's 100 x 60.
    object.ResetQuad();
    EXPECT_EQ(object.GetSystem().GetEmitterSize(), CPointF(100, 60));
}

TEST_F(ParticleObjectTest, SmallEmitterHasTheReferenceQuad)
{
    CParticleObject object("tiny");
    // A 10 x 10 emitter yields the 50 x 50 reference quad rather than its own size.
    EXPECT_EQ(object.GetQuad(), CQuad(-25, -25, 50, 50));
}

TEST_F(ParticleObjectTest, EffectWaitsForItsStartKeypointThenRunsAhead)
{
    CClip clip;
    ASSERT_TRUE(clip.Load("waiting", true));
    auto* object = static_cast<CParticleObject*>(clip.FindObject("o"));
    ASSERT_NE(object, nullptr);
    clip.Update();
    // Frames at 100 to 400 ms come before the start keypoint, so the effect stays paused and
    // empty.
    for (int t = 0; t < 400; t += 100)
    {
        StepTime(100);
        clip.Update();
    }
    EXPECT_EQ(object->GetSystem().GetLiveParticleCount(), 0);
    EXPECT_TRUE(object->GetSystem().IsPaused());
    StepTime(100);
    clip.Update(); // the keypoint at 500 starts the effect, 190 ms ahead
    EXPECT_FALSE(object->GetSystem().IsPaused());
    // 190 ms ahead at 30 per second means one birth per 33.3 ms, so births come at 33.3 ms, 66.7
    // ms and so on. Five have come by 190 ms.
    EXPECT_EQ(object->GetSystem().GetLiveParticleCount(), 5);

    // Stop and Play hold the effect with one pause, which the start keypoint lifts again.
    clip.Stop();
    clip.Play();
    // Stop and Play add a single pause to the effect's clock, which is separate from the clip's
    // clock.
    EXPECT_EQ(object->GetSystem().GetClock()->GetPauseCount(), 1);
    clip.Update();
    // Running 500 ms passes the start keypoint again, which lifts that pause.
    for (int t = 0; t < 500; t += 100)
    {
        StepTime(100);
        clip.Update();
    }
    EXPECT_FALSE(object->GetSystem().IsPaused());
    EXPECT_GT(object->GetSystem().GetLiveParticleCount(), 0);
}

TEST_F(ParticleObjectTest, PausingTheObjectDoesNotFreezeTheParticles)
{
    CClip clip;
    ASSERT_TRUE(clip.Load("waiting", true));
    auto* object = static_cast<CParticleObject*>(clip.FindObject("o"));
    clip.Update();
    for (int t = 0; t < 600; t += 100)
    {
        StepTime(100);
        clip.Update();
    }
    // By 600 ms the effect has been running since the keypoint at 500.
    const uint16_t before = object->GetSystem().GetLiveParticleCount();
    // The effect's own clock is not paused with the clip, so births continue through these 300 ms.
    clip.Pause();
    StepTime(300);
    clip.Update();
    EXPECT_GT(object->GetSystem().GetLiveParticleCount(), before);
}

// One red particle of 4 x 4 pixels standing at (20, 20); the same, added to what is below.
const char* const kDrawnEffects = R"(
<particle id="red_dot" flags="4096" emission="1" max_life_particles="1" life_time_min="60000" life_time_max="60000"
 pos="20 20" emiter_type="2" size="1 1 1 0 0"  start_color="-65536" mid_color="-65536" end_color="-65536"
 var_color="0" base_var_color="0" tex_id="dot"/>
<particle id="added_dot" flags="4608" emission="1" max_life_particles="1" life_time_min="60000" life_time_max="60000"
 pos="20 20" emiter_type="2" size="1 1 1 0 0"  start_color="-65536" mid_color="-65536" end_color="-65536"
 var_color="0" base_var_color="0" tex_id="dot"/>
)";

TEST(ParticleDrawGl, ParticleIsATexturedQuadAtItsPosition)
{
    // The effects go into the GL test data, since the rendered systems below are loaded through
    // it.
    animtest::CGlData::Instance().LoadParticles(kDrawnEffects);
    constexpr uint32_t kClear = 0xFF404040u;
    animtest::CGlCanvas canvas(32, 32);
    ASSERT_TRUE(canvas.IsValid());
    struct SCase
    {
        const char* effect;
        uint32_t inside;
    };
    for (const SCase& c : {SCase{"red_dot", animtest::kRed}, SCase{"added_dot", 0xFFFF4040u}})
    {
        // The system is built with no clock and advanced by hand with Step.
        mv::misc::anim::CParticleSystem system(nullptr);
        ASSERT_TRUE(system.Load(c.effect));
        system.Step(10);
        ASSERT_EQ(system.GetLiveParticleCount(), 1);
        mv::graphics::CRenderer& renderer = canvas.Renderer();
        // Two full frames are drawn before reading, and the canvas is then read once.
        for (int frame = 0; frame < 2; ++frame)
        {
            ASSERT_TRUE(renderer.BeginFrame());
            renderer.Clear(mv::core::CColor(kClear));
            system.Render(renderer);
            ASSERT_TRUE(renderer.EndFrame());
        }
        const std::vector<uint32_t> frame = canvas.Frame();
        // The particle covers x 18 to 21 on row 20, a width of 4 around x 20. Near allows for
        // small colour differences inside, while pixels just outside must equal the clear colour
        // exactly.
        for (uint32_t x : {18u, 19u, 20u, 21u})
            EXPECT_TRUE(animtest::Near(canvas.Pixel(frame, x, 20), c.inside))
                << c.effect << " x " << x << ": " << std::hex << canvas.Pixel(frame, x, 20);
        for (uint32_t x : {16u, 17u, 22u, 23u})
            EXPECT_EQ(canvas.Pixel(frame, x, 20), kClear) << c.effect << " x " << x;
        EXPECT_EQ(canvas.Pixel(frame, 20, 17), kClear) << c.effect;
    }
}

} // namespace
