/*
 * Tests the particle library and particle system. It covers the seeded random sequence, reading
 * emitter records from XML, the binary dump round trip and the images it refuses, and birth timing
 * for bursts and streams. It also covers life caps, the emission angle that follows motion, load
 * failures and limits, Advance, and a paused clock. SetUp writes kEffects into the test folder
 * before each test, so the library's count and lookups reflect exactly those entries. Make gives
 * each system its own timer from the time system.
 */
#include "anim/ParticleSystem.h"

#include "anim/EmitterRecord.h"
#include "anim/ParticleLibrary.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using mv::core::CPointF;
using mv::misc::anim::CParticleLibrary;
using mv::misc::anim::CParticleSystem;
using mv::misc::anim::SEmitterRecord;

// Effects of the tests: a burst of 10, a stream of 30 per second, one whose particles would live
// 70 s, one that follows its motion, and particles that live 0 or 1 ms.
const char* const kEffects = R"(
<particle id="burst" flags="4096" emission="10" max_life_particles="100" life_time_min="1000" life_time_max="1000"/>
<particle id="small_burst" flags="4096" emission="10" max_life_particles="5" life_time_min="1000" life_time_max="1000"/>
<particle id="stream" emission="30" system_life_time="10000" max_life_particles="1000" life_time_min="5000" life_time_max="5000"/>
<particle id="long" flags="4096" emission="1" max_life_particles="10" life_time_min="70000" life_time_max="70000"/>
<particle id="follow" flags="8192" emission="0" system_life_time="1000" max_life_particles="10"/>
<particle id="brief" flags="4096" emission="4" max_life_particles="10" life_time_min="0" life_time_max="1" size="1 2 3 1 1" spin="1 2 3 1 1"/>
<particle id="colours" start_color="-1" mid_color="16711680" pos="3 4" spin="1 2 3" emiter_size="5 6" tex_id="missing"/>
<other id="outside" emission="5"/>
<particle id="cased" EMISSION="5"/>
)";

class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Folder.LoadParticles(kEffects); }

    // A system with a clock of the root group.
    static CParticleSystem Make() { return CParticleSystem(mv::core::CTimeSystem::Instance().CreateTimer()); }

    animtest::CAnimFolder m_Folder;
};

TEST_F(ParticleSystemTest, RandomSequenceFromSevenIsTheSeedsOwn)
{
    // Setting the seed makes ParticleRandom repeat. Each value is an integer draw divided by
    // 32767, so it lies within 0..1.
    mv::misc::anim::SetParticleRandomSeed(7);
    const float expected[] = {1.0f / 32767.0f, 30171.0f / 32767.0f, 9477.0f / 32767.0f, 2930.0f / 32767.0f};
    for (float value : expected)
        EXPECT_FLOAT_EQ(mv::misc::anim::ParticleRandom(), value);
}

TEST_F(ParticleSystemTest, LibraryReadsTheXmlAttributes)
{
    // Eight records: "outside" is not a particle tag and is skipped. "cased" is kept even though
    // its upper-case attribute is not read, which is why its emission is 0.
    EXPECT_EQ(CParticleLibrary::Instance().GetCount(), 8u);
    const SEmitterRecord* colours = CParticleLibrary::Instance().Find("colours");
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->m_StartColor, mv::core::CColor(0xFFFFFFFFu));
    EXPECT_EQ(colours->m_MidColor, mv::core::CColor(0x00FF0000u)); // red with alpha 0
    EXPECT_EQ(colours->m_Position, CPointF(3, 4));
    EXPECT_EQ(colours->m_EmitterSize, CPointF(5, 6));
    // Fewer numbers than fields leave the rest as they were.
    EXPECT_EQ(colours->m_Spin[2], 3.0f);
    EXPECT_EQ(colours->m_Spin[3], 0.0f);
    // m_Reserved holds 0.0001 although the XML never sets it.
    EXPECT_FLOAT_EQ(colours->m_Reserved, 0.0001f);
    EXPECT_EQ(std::string(colours->m_TextureId.CStr()), "missing");
    EXPECT_EQ(CParticleLibrary::Instance().Find("outside"), nullptr);
    ASSERT_NE(CParticleLibrary::Instance().Find("cased"), nullptr);
    EXPECT_EQ(CParticleLibrary::Instance().Find("cased")->m_Emission, 0.0f);
    EXPECT_EQ(CParticleLibrary::Instance().Find("nothing"), nullptr);
}

TEST_F(ParticleSystemTest, DumpRoundTripAndRefusals)
{
    m_Folder.Write("properties/particles/extra.xml", animtest::XmlFile(R"(<p><particle id="extra"/></p>)"));
    CParticleLibrary& library = CParticleLibrary::Instance();
    // The image built from the XML is kept to compare with the one read back from the dump.
    const std::string built(reinterpret_cast<const char*>(library.GetBlock()), library.GetSize());
    ASSERT_TRUE(library.WriteDump());
    ASSERT_TRUE(library.Load());
    // After loading the dump, the library does not own its block.
    EXPECT_FALSE(library.IsOwned());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(library.GetBlock()), library.GetSize()), built);
    EXPECT_EQ(library.Find("extra"), nullptr); // "properties/particle.xml" exists: the folder is not read

    // Extra bytes short of a record are accepted; another version or a bad name is refused.
    ASSERT_TRUE(library.LoadImage((built + std::string(100, '\0')).data(), built.size() + 100));
    EXPECT_NE(library.Find("stream"), nullptr);
    std::string versionTwo = built;
    // Byte 3 holds the format version, which the log below reports as 2.
    versionTwo[3] = 2;
    std::string badName = built;
    badName[8] = 100; // a length past the capacity
    // A one-byte truncation is refused like the other two, and each refusal leaves the library
    // empty.
    for (const std::string& bad : {versionTwo, badName, built.substr(0, built.size() - 1)})
    {
        EXPECT_FALSE(library.LoadImage(bad.data(), bad.size()));
        EXPECT_EQ(library.Find("stream"), nullptr);
    }

    mvtest::CLogCapture log;
    m_Folder.Write(CParticleLibrary::kDumpName, versionTwo);
    // A corrupt dump file still lets Load succeed, with zero records and a log line naming the
    // versions.
    EXPECT_TRUE(library.Load());
    EXPECT_EQ(library.GetCount(), 0u);
    EXPECT_NE(log.Text().find("'properties/particles.bindump' has wrong format version or is corrupted.\n"
                              "Supported format: 1, format in bindump: 2"),
              std::string::npos);
}

TEST_F(ParticleSystemTest, BurstEmitsOnceAcrossTheFirstStep)
{
    struct SCase
    {
        const char* effect;
        int expected;
    };
    for (const SCase& c : {SCase{"burst", 10}, SCase{"small_burst", 5}})
    {
        CParticleSystem system = Make();
        ASSERT_TRUE(system.Load(c.effect));
        // A 20 ms first step spreads the births over it: 10 births are 2 ms apart, so their ages
        // are 0, 2, ..., 18. small_burst stops at its max of 5 live particles.
        system.Step(20);
        ASSERT_EQ(system.GetLiveParticleCount(), c.expected) << c.effect;
        for (int i = 0; i < c.expected; ++i)
            EXPECT_EQ(system.GetParticles()[i].m_Age, 2 * i) << c.effect; // births spread over 0..20 ms
        EXPECT_FALSE(system.IsFinished());
        system.Step(20);
        EXPECT_EQ(system.GetLiveParticleCount(), c.expected) << "no second burst";
        // A 1000 ms step ends every 1000 ms life, and a burst effect with no particles left is
        // finished.
        system.Step(1000);
        EXPECT_EQ(system.GetLiveParticleCount(), 0);
        EXPECT_TRUE(system.IsFinished());
        system.Restart();
        system.Step(20);
        EXPECT_EQ(system.GetLiveParticleCount(), c.expected) << "a restart bursts again";
    }
}

TEST_F(ParticleSystemTest, StreamSpacesBirthsAndCarriesTheRemainder)
{
    CParticleSystem system = Make();
    ASSERT_TRUE(system.Load("stream"));
    EXPECT_EQ(system.GetMaxParticles(), 225); // 5 s x 1.5 x 30
    // Steps of 30 ms: the first carries 30 ms, every later one brings one particle and carries the rest.
    const int expected[] = {0, 1, 1, 1, 1, 1, 1};
    int live = 0;
    for (int births : expected)
    {
        system.Step(30);
        live += births;
        EXPECT_EQ(system.GetLiveParticleCount(), live);
    }
    // Seven steps give 210 ms, and six births used 6 x 33.3 ms, which leaves 10 ms.
    EXPECT_NEAR(system.GetAccumulator(), 210.0f - 6 * 1000.0f / 30.0f, 0.01f);
    // Stopping emission clears the accumulator, so the 20 ms step brings no birth.
    system.SetEmitterFlags(system.GetEmitterFlags() | SEmitterRecord::kStopEmitting);
    system.Step(20);
    EXPECT_EQ(system.GetAccumulator(), 0.0f);
    EXPECT_EQ(system.GetLiveParticleCount(), live);
}

TEST_F(ParticleSystemTest, LivesAreCappedAndShortLivesStayFinite)
{
    CParticleSystem longLived = Make();
    ASSERT_TRUE(longLived.Load("long"));
    longLived.Step(1);
    ASSERT_EQ(longLived.GetLiveParticleCount(), 1);
    // A 70 s life is cut down to kMaxLife.
    EXPECT_EQ(longLived.GetParticles()[0].m_Life, CParticleSystem::kMaxLife);

    CParticleSystem brief = Make();
    ASSERT_TRUE(brief.Load("brief"));
    // Lives of 0 or 1 ms must still give finite rates for size and rotation; two 1 ms steps then
    // end them all.
    brief.Step(0);
    ASSERT_EQ(brief.GetLiveParticleCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const mv::misc::anim::SParticle& p = brief.GetParticles()[i];
        EXPECT_LE(p.m_Life, 1);
        EXPECT_TRUE(std::isfinite(p.m_SizeRate1) && std::isfinite(p.m_RotationRate2));
    }
    brief.Step(1);
    brief.Step(1);
    EXPECT_EQ(brief.GetLiveParticleCount(), 0);
}

TEST_F(ParticleSystemTest, MotionTurnsTheEmission)
{
    CParticleSystem system = Make();
    ASSERT_TRUE(system.Load("follow"));
    system.MoveTo(CPointF(0, 0));
    // Moving right gives -pi/2, moving up (negative y) gives pi, and no movement gives 0.
    system.MoveTo(CPointF(10, 0));
    EXPECT_FLOAT_EQ(system.GetMotionAngle(), float(-M_PI / 2));
    system.MoveTo(CPointF(10, -10));
    EXPECT_FLOAT_EQ(system.GetMotionAngle(), float(M_PI));
    system.MoveTo(CPointF(10, -10));
    EXPECT_EQ(system.GetMotionAngle(), 0.0f);
    EXPECT_EQ(system.GetEmitterPosition(), CPointF(10, -10));
}

TEST_F(ParticleSystemTest, LoadFailuresAndLimits)
{
    mvtest::CLogCapture log;
    CParticleSystem system = Make();
    // An empty name fails without logging; an unknown name fails and logs its name.
    EXPECT_FALSE(system.Load(""));
    EXPECT_EQ(log.Text().find("cannot load particle"), std::string::npos);
    EXPECT_FALSE(system.Load("nothing"));
    EXPECT_NE(log.Text().find("cannot load particle: nothing"), std::string::npos);
    // A missing texture is logged, but the effect still loads.
    EXPECT_TRUE(system.Load("colours"));
    EXPECT_NE(log.Text().find("texture not found: missing"), std::string::npos);

    // SetMaxParticles clamps into 0..kMaxParticles.
    system.SetMaxParticles(100000);
    EXPECT_EQ(system.GetMaxParticles(), CParticleSystem::kMaxParticles);
    system.SetMaxParticles(-3);
    EXPECT_EQ(system.GetMaxParticles(), 0);
}

TEST_F(ParticleSystemTest, AdvanceRunsAheadInSteps)
{
    CParticleSystem system = Make();
    ASSERT_TRUE(system.Load("stream"));
    // Three 30 ms steps move the clock and emission time to 90. Births come at 33.3 and 66.7 ms.
    system.Advance(90, 30);
    EXPECT_EQ(system.GetClock()->GetElapsed(), 90);
    EXPECT_EQ(system.GetEmissionTime(), 90u);
    EXPECT_EQ(system.GetLiveParticleCount(), 2);
    // One 50 ms step brings emission time to 140, adding births at 100 and 133.3 ms.
    system.Advance(50, 0); // a step of 0 takes the whole time at once
    EXPECT_EQ(system.GetEmissionTime(), 140u);
    EXPECT_EQ(system.GetLiveParticleCount(), 4);
    // A time of 0 changes nothing.
    system.Advance(0, 20);
    EXPECT_EQ(system.GetEmissionTime(), 140u);
}

TEST_F(ParticleSystemTest, PausedClockFreezesTheSimulation)
{
    CParticleSystem system = Make();
    ASSERT_TRUE(system.Load("stream"));
    system.SetPaused(true);
    EXPECT_TRUE(system.IsPaused());
    animtest::StepTime(200);
    // While paused, the 200 ms pass without births.
    system.Update();
    EXPECT_EQ(system.GetLiveParticleCount(), 0);
    system.SetPaused(false);
    // Only the 190 ms after resuming count: births at 33.3, 66.7, 100, 133.3 and 166.7 ms give 5.
    animtest::StepTime(190);
    system.Update();
    EXPECT_EQ(system.GetLiveParticleCount(), 5);
}

} // namespace
