/*
 * Exercises the audio manager singleton against a fake sound output and in-memory sound files. It
 * covers types loaded from XML, handle numbering, the values each sound takes, stops, pauses,
 * volumes, ducking, fades, balance, repeats, limits and positions. The fixture adds six files,
 * parses kXml and loads its types, and TearDown destroys the instance so each test starts with a
 * fresh manager. Time moves only through Advance, which updates the sound clock group, and Frame,
 * which advances and then runs Update. Many checks rely on a stopped or finished sound staying
 * listed until the next Update removes it.
 */
#include "sound/AudioManager.h"

#include "core/Application.h"
#include "core/TimeGroup.h"
#include "sound/AudioManagerHooks.h"
#include "sound/SoundClock.h"
#include "sound/SoundDefinitions.h"
#include "tests/support/FakeSoundOutput.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using mv::core::CFixedString;
using mv::sound::CAudioManager;
using mvtest::CFakeChannel;

// Sound definitions: music sets every value; limited, delayed and loop each set one rule; and
// missing names a file that the fixture never adds.
const char* const kXml = R"(<?xml version="1.0"?>
<sounds>
  <sound_group>
    <sound id="music" file="sounds/music.ogg" group_template="music" volume="80" priority="1" balance="0.25"
           repeat="2"/>
    <sound id="click" file="sounds/click.ogg" group_template="sfx"/>
    <sound id="voice" file="sounds/voice.ogg" group_template="voice" priority="5"/>
    <sound id="limited" file="sounds/limited.ogg" max_concurrent_sound_play="2"/>
    <sound id="delayed" file="sounds/delayed.ogg" concurrent_sound_play_delay="300"/>
    <sound id="loop" file="sounds/loop.ogg" repeat="-5"/>
    <sound id="missing" file="sounds/nowhere.ogg"/>
  </sound_group>
</sounds>
)";

class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"sounds/music.ogg", "sounds/click.ogg", "sounds/voice.ogg",
                                 "sounds/limited.ogg", "sounds/delayed.ogg", "sounds/loop.ogg"})
            m_Files.Add(name, "data");
        mv::sound::CSoundDefinitions definitions;
        ASSERT_TRUE(definitions.ParseXml(kXml, static_cast<uint32_t>(std::strlen(kXml))));
        Manager().LoadSoundTypes(definitions);
    }
    // Destroying the singleton drops its types and sounds, so no state crosses between tests.
    void TearDown() override { CAudioManager::DestroyInstance(); }

    static CAudioManager& Manager() { return CAudioManager::Instance(); }
    // Game time of the sound clocks moves on.
    static void Advance(uint32_t ms) { mv::sound::CSoundClock::GetGroup()->Update(ms); }
    // Advances and runs one frame of the manager.
    static void Frame(uint32_t ms)
    {
        Advance(ms);
        Manager().Update();
    }
    CFakeChannel* Channel(uint32_t handle)
    {
        mv::sound::CSound* sound = Manager().FindSound(handle);
        // Null for a handle the manager no longer knows; the cast holds because every channel
        // comes from the fake output.
        return sound != nullptr ? static_cast<CFakeChannel*>(sound->GetChannel()) : nullptr;
    }

    // The argument is the number of channels: a fake output built with 0 has none to give.
    mvtest::CFakeSoundOutput m_Output{8};
    mvtest::CSoundFiles m_Files;
};

TEST_F(AudioManagerTest, TypesTakeTheDefinitionsValues)
{
    EXPECT_TRUE(Manager().HasSoundType("music"));
    // A type whose file is absent is not loaded at all.
    EXPECT_FALSE(Manager().HasSoundType("missing")); // its file does not exist
    EXPECT_FLOAT_EQ(Manager().GetTypeVolume("music"), 80.0f);
    EXPECT_EQ(Manager().GetTypePriority("music"), 1);
    EXPECT_EQ(Manager().GetTypeRepeatCount("music"), 2);
    EXPECT_FLOAT_EQ(Manager().GetTypeBalance("music"), 0.25f);
    // Without attributes a type repeats once at priority 0, and a negative repeat such as loop's
    // -5 becomes -1.
    EXPECT_EQ(Manager().GetTypeRepeatCount("click"), 1);
    EXPECT_EQ(Manager().GetTypePriority("click"), 0);
    EXPECT_EQ(Manager().GetTypeRepeatCount("loop"), -1);
    EXPECT_FLOAT_EQ(Manager().GetTypeSpeed("music"), 1.0f);
    EXPECT_EQ(Manager().GetTypeLength("music"), -1.0);
    // An unknown type's length reads 0, while music's type length reads -1 before anything has
    // played it.
    EXPECT_EQ(Manager().GetTypeLength("nothing"), 0.0);
    EXPECT_FLOAT_EQ(Manager().GetGroupVolume("music"), 100.0f);
}

TEST_F(AudioManagerTest, HandlesStartAtOneAndAreNeverReused)
{
    // An unknown or empty name returns 0 without using up a handle, so the first real sound still
    // gets 1.
    EXPECT_EQ(Manager().PlaySound("nothing"), 0u);
    EXPECT_EQ(Manager().PlaySound(CFixedString()), 0u);
    const uint32_t first = Manager().PlaySound("click");
    EXPECT_EQ(first, 1u);
    // A start that fails for want of a channel uses up its handle.
    mvtest::CFakeSoundOutput full{0};
    EXPECT_EQ(Manager().PlaySound("click"), 0u);
    mv::sound::CSoundOutput::Install(&m_Output);
    // Handle 2 went to the failed start, so this sound gets 3, and only the two started sounds are
    // counted.
    EXPECT_EQ(Manager().PlaySound("click"), 3u);
    EXPECT_EQ(Manager().GetSoundCount(), 2u);
}

TEST_F(AudioManagerTest, KeepValuesPlayWithTheTypes)
{
    // Passing -2 for every value keeps the type's values.
    const uint32_t handle = Manager().PlaySound("music", -2, -2, -2, -2, -2);
    ASSERT_NE(handle, 0u);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(handle), 80.0f);
    EXPECT_FLOAT_EQ(Manager().GetSoundBalance(handle), 0.25f);
    EXPECT_EQ(Manager().GetSoundPriority(handle), 1);
    EXPECT_EQ(Manager().GetSoundRepeatCount(handle), 2);
    EXPECT_FLOAT_EQ(Manager().GetSoundSpeed(handle), 1.0f);
    // Gain is volume over 100 with group and master at 100: 80 gives 0.8.
    EXPECT_FLOAT_EQ(Channel(handle)->m_Gain, 0.8f);
    EXPECT_EQ(Channel(handle)->m_State, CFakeChannel::kPlaying);
    EXPECT_EQ(Manager().GetSoundLength(handle), 2000.0);

    // Out-of-range values come out clamped: balance 1, volume 100, priority 0, and a repeat of -1
    // that makes the channel loop.
    const uint32_t other = Manager().PlaySound("music", 3, 150, -7, -5, 2);
    EXPECT_FLOAT_EQ(Manager().GetSoundBalance(other), 1.0f);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(other), 100.0f);
    EXPECT_EQ(Manager().GetSoundPriority(other), 0);
    EXPECT_EQ(Manager().GetSoundRepeatCount(other), -1);
    EXPECT_TRUE(Channel(other)->m_Looping);
}

TEST_F(AudioManagerTest, StopAtOnceAndWithFade)
{
    const uint32_t now = Manager().PlaySound("click");
    const uint32_t faded = Manager().PlaySound("click");
    // Stopping at once drops the volume to 0 at once, but the sound stays listed as playing until
    // the next Update.
    EXPECT_TRUE(Manager().StopSound(now));
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(now), 0.0f);
    EXPECT_TRUE(Manager().IsSoundPlaying(now));
    EXPECT_TRUE(Manager().StopSound(faded, 1000));
    Frame(0);
    EXPECT_FALSE(Manager().IsSoundPlaying(now));

    // The fade is linear: 500 of 1000 ms takes 100 to 50, so the gain is 0.5.
    Frame(500);
    EXPECT_NEAR(Manager().GetSoundVolume(faded), 50.0f, 0.01f);
    EXPECT_NEAR(Channel(faded)->m_Gain, 0.5f, 0.001f);
    // At the end of the fade the volume reaches 0, but the sound is removed only by the next
    // frame, which also releases its channel.
    Frame(500);
    EXPECT_TRUE(Manager().IsSoundPlaying(faded));
    EXPECT_NEAR(Manager().GetSoundVolume(faded), 0.0f, 0.01f);
    Frame(16);
    EXPECT_FALSE(Manager().IsSoundPlaying(faded));
    EXPECT_EQ(m_Output.CountInUse(), 0);
    // Stopping a removed handle fails.
    EXPECT_FALSE(Manager().StopSound(faded));
}

TEST_F(AudioManagerTest, StopGroupLetsTheMusicPlayOn)
{
    const uint32_t music = Manager().PlaySound("music");
    const uint32_t click = Manager().PlaySound("click");
    // Only the music group is stopped, and only after 500 ms: at 499 ms it still plays at full
    // volume 80.
    Manager().StopGroup("music", 500);
    Frame(499);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(music), 80.0f);
    EXPECT_TRUE(Manager().IsSoundPlaying(music));
    Frame(1);
    // The stop falls due at 500 ms, and this extra frame removes the sound; click plays on.
    Frame(0);
    EXPECT_FALSE(Manager().IsSoundPlaying(music));
    EXPECT_TRUE(Manager().IsSoundPlaying(click));
    Manager().StopAll();
    Frame(0);
    EXPECT_EQ(Manager().GetSoundCount(), 0u);
}

TEST_F(AudioManagerTest, PausesNest)
{
    const uint32_t a = Manager().PlaySound("click");
    const uint32_t music = Manager().PlaySound("music");
    // Pauses count: two pauses and one resume leave the sound paused, and the second resume plays
    // it again.
    Manager().PauseAll(true);
    Manager().PauseAll(true);
    Manager().PauseAll(false);
    EXPECT_TRUE(Manager().FindSound(a)->IsPaused());
    EXPECT_EQ(Channel(a)->m_State, CFakeChannel::kPaused);
    Manager().PauseAll(false);
    EXPECT_EQ(Channel(a)->m_State, CFakeChannel::kPlaying);

    Manager().PauseSound(music, true);
    Manager().PauseSound(music, true);
    // A group resume takes off one level of the sound's two pauses, and pausing the group again
    // leaves an already paused sound at depth 1.
    Manager().PauseGroup("music", false);
    EXPECT_EQ(Manager().FindSound(music)->GetPauseDepth(), 1);
    Manager().PauseGroup("music", true); // already paused: left alone
    EXPECT_EQ(Manager().FindSound(music)->GetPauseDepth(), 1);
    EXPECT_FALSE(Manager().PauseSound(99, true));
}

TEST_F(AudioManagerTest, ApplicationHooksDriveTheManager)
{
    // The hooks installed on the application call PauseAll and Update on the manager.
    mv::core::CApplication app;
    mv::sound::InstallAudioManagerHooks(app);
    const uint32_t click = Manager().PlaySound("click");
    app.GetHooks().audioManagerPauseAll(true);
    EXPECT_EQ(Channel(click)->m_State, CFakeChannel::kPaused);
    app.GetHooks().audioManagerPauseAll(false);
    EXPECT_EQ(Channel(click)->m_State, CFakeChannel::kPlaying);

    const uint32_t stopping = Manager().PlaySound("voice");
    Manager().StopSound(stopping);
    app.GetHooks().audioManagerUpdate();
    EXPECT_FALSE(Manager().IsSoundPlaying(stopping));
}

TEST_F(AudioManagerTest, SoundStartedInPausedTimeStartsPaused)
{
    // The clock group is paused twice when the sound starts, so it starts at pause depth 2;
    // resuming the clock does not lower that depth, and it takes two resumes of the sound itself.
    mv::sound::CSoundClock::GetGroup()->Pause(true);
    mv::sound::CSoundClock::GetGroup()->Pause(true);
    const uint32_t handle = Manager().PlaySound("click");
    mv::sound::CSoundClock::GetGroup()->Pause(false);
    mv::sound::CSoundClock::GetGroup()->Pause(false);
    EXPECT_EQ(Manager().FindSound(handle)->GetPauseDepth(), 2);
    Manager().PauseSound(handle, false);
    EXPECT_TRUE(Manager().FindSound(handle)->IsPaused());
    Manager().PauseSound(handle, false);
    EXPECT_EQ(Channel(handle)->m_State, CFakeChannel::kPlaying);
}

TEST_F(AudioManagerTest, GroupAndMasterVolumes)
{
    EXPECT_FLOAT_EQ(Manager().GetGroupVolume("never"), 100.0f);
    // Group volumes are clamped to 0 to 100, and a group never set reads 100.
    Manager().SetGroupVolume("g", 150);
    EXPECT_FLOAT_EQ(Manager().GetGroupVolume("g"), 100.0f);
    Manager().SetGroupVolume("g", -5);
    EXPECT_FLOAT_EQ(Manager().GetGroupVolume("g"), 0.0f);

    struct SCase
    {
        float m_Volume, m_Group, m_Master, m_Gain;
    };
    // The gain is volume, group and master each over 100, multiplied: 100 times 0.5 times 0.5
    // gives 0.25, and a group of 0 silences 80. Each change applies to the playing channel at
    // once.
    const SCase cases[] = {
        {100, 50, 50, 0.25f}, {33, 100, 100, 0.33f}, {99.9f, 100, 100, 0.99f}, {80, 0, 100, 0}};
    for (const SCase& c : cases)
    {
        const uint32_t handle = Manager().PlaySoundInGroup("click", "g", -2, c.m_Volume);
        Manager().SetGroupVolume("g", c.m_Group);
        Manager().SetMasterVolume(c.m_Master);
        EXPECT_FLOAT_EQ(Channel(handle)->m_Gain, c.m_Gain) << c.m_Volume;
        Manager().StopSound(handle);
        Frame(0);
    }
    // The master volume is clamped to 100 as well.
    Manager().SetMasterVolume(120);
    EXPECT_FLOAT_EQ(Manager().GetMasterVolume(), 100.0f);
}

TEST_F(AudioManagerTest, PriorityDucksLowerSounds)
{
    // While a priority 5 sound plays, lower-priority sounds are cut by 50 percent: click goes from
    // 1.0 to 0.5 and music from 0.8 to 0.4, while voice stays at 1.0.
    Manager().SetPriorityDuck(5, -50);
    const uint32_t low = Manager().PlaySound("click");   // priority 0
    const uint32_t music = Manager().PlaySound("music"); // priority 1, volume 80
    EXPECT_FLOAT_EQ(Channel(low)->m_Gain, 1.0f);
    const uint32_t voice = Manager().PlaySound("voice"); // priority 5
    EXPECT_FLOAT_EQ(Manager().GetDuck(0), -50.0f);
    EXPECT_FLOAT_EQ(Channel(low)->m_Gain, 0.5f);
    EXPECT_FLOAT_EQ(Channel(music)->m_Gain, 0.4f);
    EXPECT_FLOAT_EQ(Channel(voice)->m_Gain, 1.0f);
    Manager().StopSound(voice);
    // Removing the voice on the next frame lifts the duck.
    Frame(0);
    EXPECT_FLOAT_EQ(Channel(low)->m_Gain, 1.0f);
    EXPECT_FLOAT_EQ(Channel(music)->m_Gain, 0.8f);

    // Moving a sound to the ducking priority ducks the others too.
    EXPECT_TRUE(Manager().SetSoundPriority(music, 5));
    EXPECT_FLOAT_EQ(Channel(low)->m_Gain, 0.5f);
    EXPECT_TRUE(Manager().SetSoundPriority(music, 1));
    EXPECT_FLOAT_EQ(Channel(low)->m_Gain, 1.0f);
}

TEST_F(AudioManagerTest, VolumeFades)
{
    const uint32_t handle = Manager().PlaySound("click", -2, 80);
    // 80 plus 30 is clamped to 100.
    Manager().ChangeSoundVolume(handle, 30, 0, 0);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(handle), 100.0f);

    // After a 500 ms delay the -30 spreads over 1000 ms: 85 at 1000 ms, and it stays at 70 once
    // the fade ends at 1500 ms.
    Manager().ChangeSoundVolume(handle, -30, 1000, 500);
    Frame(500);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(handle), 100.0f);
    Frame(500);
    EXPECT_NEAR(Manager().GetSoundVolume(handle), 85.0f, 0.01f);
    Frame(600);
    EXPECT_NEAR(Manager().GetSoundVolume(handle), 70.0f, 0.01f);

    // Two fades side by side add up.
    Manager().SetSoundVolume(handle, 100, 0, 0);
    Manager().ChangeSoundVolume(handle, -20, 1000, 0);
    Manager().ChangeSoundVolume(handle, -30, 1000, 0);
    // Each fade moves by its share: after 250 ms, -5 and -7.5 give 87.5, and both together end at
    // 50.
    Frame(250);
    EXPECT_NEAR(Manager().GetSoundVolume(handle), 87.5f, 0.01f);
    Frame(750);
    EXPECT_NEAR(Manager().GetSoundVolume(handle), 50.0f, 0.01f);

    // Setting the volume drops a running fade.
    Manager().ChangeSoundVolume(handle, 50, 1000, 0);
    Frame(100);
    Manager().SetSoundVolume(handle, 40, 0, 0);
    Frame(900);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(handle), 40.0f);

    // A fade without duration lands whole once its delay has passed.
    Manager().ChangeSoundVolume(handle, -40, 0, 300);
    Frame(299);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(handle), 40.0f);
    Frame(1);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(handle), 0.0f);
    Frame(100);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(handle), 0.0f);
}

TEST_F(AudioManagerTest, PausedFadesWait)
{
    const uint32_t handle = Manager().PlaySound("click");
    // 200 ms of a -50 over 1000 ms fade gives 90, and the paused 5000 ms leave it there; the
    // remaining 800 ms bring it to 50.
    Manager().ChangeSoundVolume(handle, -50, 1000, 0);
    Frame(200);
    Manager().PauseSound(handle, true);
    Frame(5000);
    EXPECT_NEAR(Manager().GetSoundVolume(handle), 90.0f, 0.01f);
    Manager().PauseSound(handle, false);
    Frame(800);
    EXPECT_NEAR(Manager().GetSoundVolume(handle), 50.0f, 0.01f);
}

TEST_F(AudioManagerTest, Balance)
{
    const uint32_t handle = Manager().PlaySound("click");
    // A balance of 3 is clamped to 1, and -2 leaves it unchanged rather than clamping it to -1.
    Manager().SetSoundBalance(handle, 3, 0, 0);
    EXPECT_FLOAT_EQ(Manager().GetSoundBalance(handle), 1.0f);
    Manager().SetSoundBalance(handle, -2, 0, 0);
    EXPECT_FLOAT_EQ(Manager().GetSoundBalance(handle), 1.0f);
    // The balance moves from 1 to -1 over 1000 ms: 0 at the midpoint, then -1 once the fade is
    // over.
    Manager().SetSoundBalance(handle, -1, 1000, 0);
    Frame(500);
    EXPECT_NEAR(Manager().GetSoundBalance(handle), 0.0f, 0.001f);
    Frame(600);
    EXPECT_NEAR(Manager().GetSoundBalance(handle), -1.0f, 0.001f);
}

TEST_F(AudioManagerTest, RepeatsPlayTheStreamAgain)
{
    // A repeat of 3 means three plays in all: each Finish followed by a frame starts the stream
    // again, and each pass takes a channel again, hence 3 acquired.
    const uint32_t handle = Manager().PlaySound("click", -2, -2, -2, 3);
    int plays = 1;
    for (int pass = 0; pass < 3; ++pass)
    {
        Channel(handle)->Finish();
        Frame(16);
        if (pass < 2)
        {
            ASSERT_TRUE(Manager().IsSoundPlaying(handle));
            EXPECT_EQ(Channel(handle)->m_State, CFakeChannel::kPlaying);
            ++plays;
        }
    }
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(m_Output.m_Acquired, 3);
    // After the third pass has finished, one more frame removes the sound.
    Frame(16);
    EXPECT_FALSE(Manager().IsSoundPlaying(handle));

    const uint32_t loop = Manager().PlaySound("loop");
    EXPECT_EQ(Manager().GetSoundRepeatCount(loop), -1);
    EXPECT_TRUE(Channel(loop)->m_Looping);
    // A looping sound survives its channel finishing.
    Channel(loop)->Finish();
    Frame(16);
    EXPECT_TRUE(Manager().IsSoundPlaying(loop));
}

TEST_F(AudioManagerTest, ConcurrencyLimit)
{
    const uint32_t a = Manager().PlaySound("limited");
    const uint32_t b = Manager().PlaySound("limited");
    EXPECT_NE(b, 0u);
    // Two may play at once, so a third is refused; pausing one frees a slot for c.
    EXPECT_EQ(Manager().PlaySound("limited"), 0u);
    Manager().PauseSound(a, true);
    const uint32_t c = Manager().PlaySound("limited");
    EXPECT_NE(c, 0u);
    // Resuming would exceed the limit: the paused sound stops instead.
    Manager().PauseSound(a, false);
    // Resuming would make three, so the resumed sound is marked finished instead and is removed on
    // the next frame.
    EXPECT_TRUE(Manager().FindSound(a)->IsFinished());
    Frame(0);
    EXPECT_FALSE(Manager().IsSoundPlaying(a));
}

TEST_F(AudioManagerTest, PlayDelay)
{
    EXPECT_NE(Manager().PlaySound("delayed"), 0u);
    // Starts of this type must be 300 ms of clock time apart: at 299 ms the start is refused, and
    // at 300 ms it goes through. A delay of -1 lifts the rule.
    Advance(299);
    EXPECT_EQ(Manager().PlaySound("delayed"), 0u);
    Advance(1);
    EXPECT_NE(Manager().PlaySound("delayed"), 0u);
    EXPECT_TRUE(Manager().SetTypeConcurrentPlayDelay("delayed", -1));
    EXPECT_NE(Manager().PlaySound("delayed"), 0u);
}

TEST_F(AudioManagerTest, PositionWithinTheCurrentPass)
{
    const uint32_t loop = Manager().PlaySound("loop");
    // The channel's position is in seconds and the result is in milliseconds within the current
    // pass: with 2000 ms passes, 5.5 s is 1500 ms in.
    Channel(loop)->m_Position = 5.5;
    EXPECT_NEAR(Manager().GetSoundPosition(loop), 1500.0, 1e-6);
    EXPECT_TRUE(Manager().SetSoundPosition(loop, 1.25f));
    EXPECT_NEAR(Manager().GetSoundPosition(loop), 1250.0, 1e-6);
    // An unknown handle reads position 0.
    EXPECT_EQ(Manager().GetSoundPosition(77), 0.0);
}

TEST_F(AudioManagerTest, TypeChangesAffectLaterSounds)
{
    const uint32_t before = Manager().PlaySound("click");
    // Type changes affect only later sounds, but GetSoundTypeVolume of the earlier sound reads the
    // type's new 40.
    EXPECT_TRUE(Manager().SetTypeVolume("click", 40, 0, 0));
    EXPECT_TRUE(Manager().SetTypePriority("click", 2));
    EXPECT_TRUE(Manager().SetTypeRepeatCount("click", 4));
    EXPECT_FALSE(Manager().SetTypeVolume("nothing", 40, 0, 0));
    const uint32_t after = Manager().PlaySound("click");
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(before), 100.0f);
    EXPECT_FLOAT_EQ(Manager().GetSoundVolume(after), 40.0f);
    EXPECT_EQ(Manager().GetSoundPriority(after), 2);
    EXPECT_EQ(Manager().GetSoundRepeatCount(after), 4);
    EXPECT_FLOAT_EQ(Manager().GetSoundTypeVolume(before), 40.0f);
    EXPECT_TRUE(Manager().StopSoundsOfType("click"));
    EXPECT_FALSE(Manager().StopSoundsOfType("nothing"));
    Frame(0);
    EXPECT_EQ(Manager().GetSoundCount(), 0u);
}

TEST_F(AudioManagerTest, ClearingTypesEndsTheirSounds)
{
    Manager().PlaySound("click");
    // Clearing the types removes their sounds at once, with no frame needed, and frees every
    // channel.
    Manager().ClearSoundTypes();
    EXPECT_EQ(Manager().GetSoundCount(), 0u);
    EXPECT_EQ(m_Output.CountInUse(), 0);
    EXPECT_FALSE(Manager().HasSoundType("click"));
}

TEST(AudioManagerNoDevice, PlaysReturnZero)
{
    // The false makes the device not ready: types still load, but plays return 0.
    mvtest::CFakeSoundOutput output{8, false};
    mvtest::CSoundFiles files;
    files.Add("a.ogg", "data");
    const char xml[] = "<?xml version=\"1.0\"?><s><sound id=\"a\" file=\"a.ogg\"/></s>";
    mv::sound::CSoundDefinitions definitions;
    ASSERT_TRUE(definitions.ParseXml(xml, sizeof(xml) - 1));
    EXPECT_FALSE(CAudioManager::Instance().IsDeviceReady());
    CAudioManager::Instance().LoadSoundTypes(definitions);
    EXPECT_TRUE(CAudioManager::Instance().HasSoundType("a"));
    EXPECT_EQ(CAudioManager::Instance().PlaySound("a"), 0u);
    // Called directly because this test has no fixture TearDown.
    CAudioManager::DestroyInstance();
}

} // namespace
