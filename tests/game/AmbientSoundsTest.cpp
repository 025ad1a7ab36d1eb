/*
 * Exercises CBackgroundSounds against the real audio manager, which plays through a fake sound
 * output. SetUp writes the ambience file into a temporary app folder, adds the four sound files,
 * loads the sound types and builds a level with six scenes. Each test then calls Load with a
 * starting main scene and drives Update, scene changes, suspension and the switches, and reads the
 * results back from the audio manager. Volume and LiveSounds run one audio frame before they read,
 * because volume changes and released sounds show up only after one. The save tests fill a
 * CStateBuffer and read it back with CStateReader.
 */
#include "game/shell/BackgroundSounds.h"

#include "core/Random.h"
#include "core/TimeGroup.h"
#include "quest/Level.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "sound/AudioManager.h"
#include "sound/SoundClock.h"
#include "sound/SoundDefinitions.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/support/AppFolder.h"
#include "tests/support/FakeSoundOutput.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using game::CBackgroundSound;
using game::CBackgroundSounds;
using mv::sound::CAudioManager;

// Each ambience sound id below names one of these types.
const char* const kSoundTypes = R"(<?xml version="1.0"?>
<sounds>
  <sound_group>
    <sound id="wind" file="sounds/wind.ogg"/>
    <sound id="bell" file="sounds/bell.ogg"/>
    <sound id="birds" file="sounds/birds.ogg"/>
    <sound id="drip" file="sounds/drip.ogg"/>
  </sound_group>
</sounds>
)";

// Wind has no delays at all. Bell pauses a fixed 2000 ms. Birds wait 700 ms before the first
// start, then pause between 1000 and 5000 ms. Drip has an empty start delay and play_from_start
// false, so it starts disabled. The scene volumes run from 0 to 1 and come back from
// GetSoundVolume as 0 to 100.
const char* const kAmbience = R"(<?xml version="1.0"?>
<background_sounds>
  <level id="test_level">
    <sound id="wind" start_delay="0" min_delay="0" max_delay="0" play_from_start="true">
      <scene id="garden" vol="0.5"/>
      <scene id="mailbox" vol="0.8"/>
      <scene id="cellar" vol="0"/>
    </sound>
    <sound id="bell" start_delay="0" min_delay="2000" max_delay="2000" play_from_start="true">
      <scene id="hall" vol="1.0"/>
    </sound>
    <sound id="birds" start_delay="700" min_delay="1000" max_delay="5000" play_from_start="true">
      <scene id="yard" vol="1.0"/>
    </sound>
    <sound id="drip" start_delay="" play_from_start="false">
      <scene id="garden" vol="1.0"/>
    </sound>
  </level>
</background_sounds>
)";

// No ambience sound lists the drawer. Cellar appears only as the wind's muted scene.
const char* const kScenes = R"(
<scene id="garden" guid="SGA" flags="1" size="1366 768" work_area="0 0 1366 768"/>
<scene id="mailbox" guid="SGB" flags="2" size="640 400" work_area="0 0 640 400"/>
<scene id="cellar" guid="SGC" flags="2" size="640 400" work_area="0 0 640 400"/>
<scene id="drawer" guid="SGD" flags="2" size="640 400" work_area="0 0 640 400"/>
<scene id="hall" guid="SGE" flags="0" size="1366 768" work_area="0 0 1366 768"/>
<scene id="yard" guid="SGF" flags="0" size="1366 768" work_area="0 0 1366 768"/>
)";

class AmbientSoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Enter());
        m_Folder.Dir().Write("properties/background_sounds.xml", kAmbience);
        for (const char* name : {"sounds/wind.ogg", "sounds/bell.ogg", "sounds/birds.ogg", "sounds/drip.ogg"})
            m_Files.Add(name, "data");
        mv::sound::CSoundDefinitions definitions;
        ASSERT_TRUE(definitions.ParseXml(kSoundTypes, static_cast<uint32_t>(std::strlen(kSoundTypes))));
        Audio().LoadSoundTypes(definitions);
        ASSERT_TRUE(m_Quest.Build(kScenes, ""));
    }
    // The sounds are cleared while the audio manager still exists, before its instance is
    // destroyed.
    void TearDown() override
    {
        m_Sounds.Clear();
        CAudioManager::DestroyInstance();
        m_Folder.Leave();
    }

    static CAudioManager& Audio() { return CAudioManager::Instance(); }
    qe::CScene* Scene(const char* name) const { return m_Quest.Scene(name); }
    // The start scene becomes the main scene.
    void Load(const char* start) { m_Sounds.Load("properties/background_sounds.xml", m_Quest.Level(), Scene(start)); }

    // For an unknown id this adds a non-fatal failure and returns the first sound, so the caller
    // still gets a reference.
    const CBackgroundSound& Sound(const char* id) const
    {
        for (const CBackgroundSound& sound : m_Sounds.GetSounds())
        {
            if (sound.id == id)
                return sound;
        }
        ADD_FAILURE() << id;
        return m_Sounds.GetSounds().front();
    }
    bool Playing(const char* id) const { return Audio().IsSoundPlaying(Sound(id).sound); }
    // After a frame of the sound manager, which applies volume changes and lets stopped sounds go.
    static float Volume(const CBackgroundSounds& sounds, const char* id)
    {
        AudioFrame();
        for (const CBackgroundSound& sound : sounds.GetSounds())
        {
            if (sound.id == id)
                return Audio().GetSoundVolume(sound.sound);
        }
        return -1.0f;
    }
    float Volume(const char* id) const { return Volume(m_Sounds, id); }
    static uint32_t LiveSounds()
    {
        AudioFrame();
        return Audio().GetSoundCount();
    }
    // Advances the sound clock's group by 16 ms, then updates the manager.
    static void AudioFrame()
    {
        mv::sound::CSoundClock::GetGroup()->Update(16);
        Audio().Update();
    }

    // The sound's stream reaches its end and the sound manager lets it go.
    void Finish(const char* id)
    {
        // The sound's channel is the fake output's channel, so calling Finish on it ends the
        // stream at once.
        mv::sound::CSound* sound = Audio().FindSound(Sound(id).sound);
        ASSERT_NE(sound, nullptr);
        static_cast<mvtest::CFakeChannel*>(sound->GetChannel())->Finish();
        // One frame notices the end, the next lets the sound go.
        AudioFrame();
        AudioFrame();
        ASSERT_FALSE(Playing(id));
    }
    // Frames of `frame` ms until the sound plays; the time it took, or -1 past `limit`.
    int TimeUntilPlaying(const char* id, int limit, int frame = 1)
    {
        for (int elapsed = 0; elapsed <= limit; elapsed += frame)
        {
            if (Playing(id))
                return elapsed;
            m_Sounds.Update(frame);
        }
        return -1;
    }

    // Members are destroyed in reverse order: the sounds first and the folder last.
    mvtest::CAppFolder m_Folder;
    mvtest::CFakeSoundOutput m_Output{16};
    mvtest::CSoundFiles m_Files;
    mvtest::CMinigameQuestLevel m_Quest;
    CBackgroundSounds m_Sounds;
};

TEST_F(AmbientSoundsTest, ReadsTheLevelsSoundsInFileOrder)
{
    Load("garden");
    ASSERT_EQ(m_Sounds.GetSounds().size(), 4u);
    const CBackgroundSound& birds = Sound("birds");
    EXPECT_EQ(birds.startDelay, 700);
    EXPECT_EQ(birds.minDelay, 1000);
    EXPECT_EQ(birds.maxDelay, 5000);
    EXPECT_TRUE(birds.enabled);
    const CBackgroundSound& drip = Sound("drip");
    EXPECT_EQ(drip.startDelay, 0);
    EXPECT_FALSE(drip.enabled);
    EXPECT_TRUE(drip.IsLooping());
    ASSERT_EQ(Sound("wind").scenes.size(), 3u);
    EXPECT_FLOAT_EQ(Sound("wind").scenes[1].volume, 0.8f);
    // Only the written size and the declared size are checked here. The later save tests allocate
    // their buffers with the declared size.
    EXPECT_EQ(m_Sounds.GetSaveSize(), 404u);
    EXPECT_EQ(m_Sounds.GetDeclaredSaveSize(), 25504u);
}

TEST_F(AmbientSoundsTest, ASoundWithoutPausesLoopsEndlesslyFromItsFirstStart)
{
    Load("garden");
    ASSERT_TRUE(Playing("wind"));
    const uint32_t handle = Sound("wind").sound;
    // A sound with no pauses gets a repeat count of -1. The handle is unchanged after 10 s of
    // updates, so it was never restarted.
    EXPECT_EQ(Audio().GetSoundRepeatCount(handle), -1);
    for (int i = 0; i < 100; ++i)
        m_Sounds.Update(100);
    EXPECT_EQ(Sound("wind").sound, handle);
    // A disabled sound is left alone, whatever scene shows.
    EXPECT_FALSE(Sound("drip").active);
}

TEST_F(AmbientSoundsTest, AOneShotSoundComesBackAfterItsPause)
{
    Load("hall");
    ASSERT_TRUE(Playing("bell"));
    EXPECT_EQ(Audio().GetSoundRepeatCount(Sound("bell").sound), 1);
    Finish("bell");
    // The update that notices the end sets the full 2000 ms pause and does not charge its own 16
    // ms.
    m_Sounds.Update(16);
    EXPECT_EQ(Sound("bell").countdown, 2000);
    // Exactly 2000 ms after its end, each time.
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_EQ(TimeUntilPlaying("bell", 3000), 2000);
        Finish("bell");
        // Notices the end, so the next round's wait starts from the full pause.
        m_Sounds.Update(1);
    }
}

TEST_F(AmbientSoundsTest, ARandomPauseLiesBetweenTheTwoDelays)
{
    Load("yard");
    // The start delay first.
    EXPECT_EQ(TimeUntilPlaying("birds", 2000), 700);
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        mv::core::SeedRand(seed);
        Finish("birds");
        m_Sounds.Update(1);
        // The 1 ms update that noticed the end is added back. If the sound never plays, -1 + 1
        // gives 0, which fails the lower bound. The upper bound shows that 5000 itself is never
        // drawn.
        const int pause = 1 + TimeUntilPlaying("birds", 6000);
        EXPECT_GE(pause, 1000) << seed;
        EXPECT_LE(pause, 4999) << seed;
    }
}

TEST_F(AmbientSoundsTest, MiniscenesChangeTheVolumeOrMuteIt)
{
    Load("garden");
    ASSERT_TRUE(Playing("wind"));
    // The garden's 0.5 reads back as 50.
    EXPECT_FLOAT_EQ(Volume("wind"), 50.0f);
    m_Sounds.SetMiniScene(Scene("mailbox"));
    EXPECT_FLOAT_EQ(Volume("wind"), 80.0f);
    m_Sounds.OnMinisceneClosed(Scene("mailbox"));
    EXPECT_FLOAT_EQ(Volume("wind"), 50.0f);
    // Not in the list: it goes on as it was.
    m_Sounds.SetMiniScene(Scene("drawer"));
    EXPECT_TRUE(Playing("wind"));
    EXPECT_FLOAT_EQ(Volume("wind"), 50.0f);
    // Listed with volume 0: silent until the mini-scene closes.
    m_Sounds.SetMiniScene(Scene("cellar"));
    // Volume 0 deactivates the sound, and the next frame releases it. Updates while the cellar
    // shows do not start it again.
    EXPECT_FALSE(Sound("wind").active);
    EXPECT_EQ(LiveSounds(), 0u);
    m_Sounds.Update(500);
    EXPECT_EQ(LiveSounds(), 0u);
    m_Sounds.OnMinisceneClosed(Scene("cellar"));
    // With no delay, the wind restarts as soon as the cellar closes, at the garden's volume.
    ASSERT_TRUE(Playing("wind"));
    EXPECT_FLOAT_EQ(Volume("wind"), 50.0f);
}

TEST_F(AmbientSoundsTest, LeavingTheScenesStopsASoundAndComingBackStartsItAfterItsDelay)
{
    Load("yard");
    EXPECT_EQ(TimeUntilPlaying("birds", 2000, 10), 700);
    m_Sounds.SetMainScene(Scene("garden"));
    EXPECT_FALSE(Sound("birds").active);
    // The wind lists the garden, so it starts there.
    EXPECT_EQ(LiveSounds(), 1u); // the wind
    m_Sounds.SetMainScene(Scene("yard"));
    // The yard is not listed for the wind. The birds wait their full 700 ms start delay again, not
    // a remainder.
    EXPECT_FALSE(Playing("wind"));
    EXPECT_EQ(TimeUntilPlaying("birds", 2000, 10), 700);
}

TEST_F(AmbientSoundsTest, SuspensionSilencesTheScenesSoundsAndBringsThemBackAfterTheirDelays)
{
    Load("yard");
    EXPECT_EQ(TimeUntilPlaying("birds", 2000, 10), 700);
    m_Sounds.SetSuspended(true);
    EXPECT_EQ(LiveSounds(), 0u);
    // Ten seconds of updates while suspended start nothing.
    m_Sounds.Update(10000);
    EXPECT_EQ(LiveSounds(), 0u);
    m_Sounds.SetSuspended(false);
    EXPECT_EQ(TimeUntilPlaying("birds", 2000, 10), 700);
}

TEST_F(AmbientSoundsTest, SwitchesByIdReportWhetherTheSoundExists)
{
    Load("garden");
    EXPECT_FALSE(m_Sounds.EnableSound("thunder"));
    EXPECT_FALSE(m_Sounds.DisableSound("thunder"));
    // The drip has no start delay and lists the garden, so enabling it starts it at once.
    EXPECT_TRUE(m_Sounds.EnableSound("drip"));
    EXPECT_TRUE(Playing("drip"));
    EXPECT_TRUE(m_Sounds.DisableSound("wind"));
    EXPECT_FALSE(Sound("wind").active);
    // The one sound left is the drip.
    EXPECT_EQ(LiveSounds(), 1u);
}

TEST_F(AmbientSoundsTest, SavedSwitchesApplyAtTheNextLoad)
{
    Load("garden");
    m_Sounds.DisableSound("wind");
    m_Sounds.EnableSound("drip");
    qe::CStateBuffer buffer;
    buffer.Allocate(m_Sounds.GetDeclaredSaveSize());
    buffer.Rewind();
    m_Sounds.SaveState(buffer);
    // The bytes written equal GetSaveSize.
    ASSERT_EQ(buffer.GetPosition(), m_Sounds.GetSaveSize());

    CBackgroundSounds restored;
    qe::CStateReader reader(buffer.GetData(), buffer.GetPosition());
    // Loaded before Load, the switches are held until the level's sounds are read.
    ASSERT_TRUE(restored.LoadState(reader));
    EXPECT_EQ(reader.GetPosition(), buffer.GetPosition());
    // The fixture's sounds are cleared first, so only the restored set is playing. In file order,
    // index 0 is the wind and index 3 is the drip.
    m_Sounds.Clear();
    restored.Load("properties/background_sounds.xml", m_Quest.Level(), Scene("garden"));
    const std::vector<CBackgroundSound>& sounds = restored.GetSounds();
    ASSERT_EQ(sounds.size(), 4u);
    // "play_from_start" says true, the save says off.
    EXPECT_FALSE(sounds[0].enabled);
    EXPECT_FALSE(sounds[0].active);
    EXPECT_TRUE(sounds[3].enabled);
    EXPECT_TRUE(Audio().IsSoundPlaying(sounds[3].sound));
    restored.Clear();
}

TEST_F(AmbientSoundsTest, ABlockThatDoesNotFitIsRefusedAndKeepsTheSwitches)
{
    Load("garden");
    m_Sounds.DisableSound("wind");
    qe::CStateBuffer good;
    good.Allocate(m_Sounds.GetDeclaredSaveSize());
    good.Rewind();
    m_Sounds.SaveState(good);
    CBackgroundSounds sounds;
    qe::CStateReader goodReader(good.GetData(), good.GetPosition());
    ASSERT_TRUE(sounds.LoadState(goodReader));

    qe::CStateBuffer tooMany;
    tooMany.Allocate(4);
    tooMany.Rewind();
    tooMany.WriteU32(256);
    const struct
    {
        const uint8_t* data;
        uint32_t size;
    } bad[] = {{tooMany.GetData(), 4}, {good.GetData(), good.GetPosition() - 1}, {good.GetData(), 2}};
    // Captures whatever the refused loads log.
    mvtest::CLogCapture log;
    for (const auto& block : bad)
    {
        qe::CStateReader reader(block.data, block.size);
        EXPECT_FALSE(sounds.LoadState(reader)) << block.size;
    }
    m_Sounds.Clear();
    sounds.Load("properties/background_sounds.xml", m_Quest.Level(), Scene("garden"));
    // After the refusals, the wind is still disabled from the good block.
    EXPECT_FALSE(sounds.GetSounds()[0].enabled);
    sounds.Clear();
}

TEST_F(AmbientSoundsTest, ALevelWithoutSoundsPlaysNothingAndAMissingLevelIsReported)
{
    mvtest::CLogCapture log;
    m_Sounds.Load("properties/nowhere.xml", m_Quest.Level(), Scene("garden"));
    // The file is missing, and the report names the level.
    EXPECT_NE(log.Text().find("Can't find level 'test_level' in background_sounds.xml"), std::string::npos);
    EXPECT_TRUE(m_Sounds.GetSounds().empty());
    m_Sounds.Update(1000);
    m_Sounds.SetMiniScene(Scene("cellar"));
    m_Sounds.SetSuspended(false);
    EXPECT_EQ(LiveSounds(), 0u);
    // Even with no sounds, a save writes 4 bytes.
    EXPECT_EQ(m_Sounds.GetSaveSize(), 4u);
}

} // namespace
