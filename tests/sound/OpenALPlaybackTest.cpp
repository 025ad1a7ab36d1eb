#include "core/Log.h"
#include "core/TimeGroup.h"
#include "core/TimeStamp.h"
#include "sound/AudioManager.h"
#include "sound/SoundClock.h"
#include "sound/SoundDefinitions.h"
#include "tests/support/LoopbackMix.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveCapture.h"
#include "tools/lib/VorbisWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{

using mv::sound::CAudioManager;

// OpenAL Soft (1.19) pans a centred mono source to this gain on each of two speakers, as measured
// from its wave output; levels are checked against it within 3 %.
constexpr double kMonoCentreGain = 0.5956;
constexpr double kLevelTolerance = 0.03 * 0.5 * 0.7071 * kMonoCentreGain;

// The RMS on one speaker of a centred mono sine of `amplitude` (full scale 1).
double CentredRms(double amplitude)
{
    return amplitude * 0.70711 * kMonoCentreGain;
}

// Everything here plays through OpenAL Soft into a WAV file, in real time: sounds are short.
class OpenALPlayback : public ::testing::Test
{
protected:
    void SetUp() override { m_WavePath = mvtest::UseWaveOutput(); }
    void TearDown() override { CAudioManager::DestroyInstance(); }

    void AddTone(const char* name, double frequency, double seconds, double amplitude)
    {
        m_Files.Add(name, mvtest::EncodeTone(frequency, seconds, amplitude, 1, 44100));
    }
    void Load(const std::string& xml)
    {
        mv::sound::CSoundDefinitions definitions;
        ASSERT_TRUE(definitions.ParseXml(xml.c_str(), static_cast<uint32_t>(xml.size())));
        Manager().LoadSoundTypes(definitions);
        ASSERT_TRUE(Manager().IsDeviceReady());
    }
    static CAudioManager& Manager() { return CAudioManager::Instance(); }

    // Runs the game's frames for a while: game time follows real time.
    static void RunFor(double seconds)
    {
        const uint32_t start = mv::core::GetTickCountMs();
        uint32_t last = start;
        while (mv::core::GetTickCountMs() - start < seconds * 1000.0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const uint32_t now = mv::core::GetTickCountMs();
            mv::sound::CSoundClock::GetGroup()->Update(now - last);
            last = now;
            Manager().Update();
        }
    }
    // Runs frames until the sound has gone, for at most `seconds` (a loaded machine is slow).
    static void RunWhilePlaying(uint32_t handle, double seconds)
    {
        const uint32_t start = mv::core::GetTickCountMs();
        while (Manager().IsSoundPlaying(handle) && mv::core::GetTickCountMs() - start < seconds * 1000.0)
            RunFor(0.02);
    }
    // Frames of 10 ms of game time, each followed by its mix.
    static void MixFrames(mvtest::CLoopbackMix& mix, int ms)
    {
        for (int done = 0; done < ms; done += 10)
        {
            mv::sound::CSoundClock::GetGroup()->Update(10);
            Manager().Update();
            mix.Render(10);
        }
    }
    // Closes the device and reads what it played.
    mvtest::SWave Recording()
    {
        CAudioManager::DestroyInstance();
        mvtest::SWave wave;
        EXPECT_TRUE(mvtest::ReadWave(m_WavePath, wave));
        return wave;
    }

    std::string m_WavePath;
    mvtest::CSoundFiles m_Files;
};

std::string OneSound(const char* id, const char* file, const char* extra = "")
{
    return std::string("<?xml version=\"1.0\"?><sounds><sound id=\"") + id + "\" file=\"" + file + "\" " +
           extra + "/></sounds>";
}

TEST_F(OpenALPlayback, ToneHasItsPitchLengthAndLevel)
{
    AddTone("tone.ogg", 440.0, 0.3, 0.5);
    Load(OneSound("tone", "tone.ogg"));
    const uint32_t handle = Manager().PlaySound("tone");
    ASSERT_NE(handle, 0u);
    EXPECT_NEAR(Manager().GetSoundLength(handle), 300.0, 1.0);
    RunWhilePlaying(handle, 5.0);
    EXPECT_FALSE(Manager().IsSoundPlaying(handle));
    RunFor(0.05);
    const mvtest::SWave wave = Recording();
    ASSERT_EQ(wave.m_Rate, 44100);
    const double start = wave.FirstAbove(0.05);
    const double end = wave.LastAbove(0.05);
    ASSERT_GE(start, 0.0);
    EXPECT_NEAR(end - start, 0.3, 0.02);
    EXPECT_NEAR(wave.Frequency(start + 0.05, end - 0.05), 440.0, 5.0);
    EXPECT_NEAR(wave.Rms(start + 0.05, end - 0.05), CentredRms(0.5), kLevelTolerance);
}

// OpenAL reads its configuration once, at its first call. A test that records what plays hears it
// whatever an earlier test of its process opened first.
class OpenALPlaybackAfterAnEarlierDevice : public OpenALPlayback
{
protected:
    void SetUp() override
    {
        AddTone("earlier.ogg", 220.0, 0.05, 0.5);
        Load(OneSound("earlier", "earlier.ogg"));
        CAudioManager::DestroyInstance();
        OpenALPlayback::SetUp();
    }
};

TEST_F(OpenALPlaybackAfterAnEarlierDevice, ToneIsInTheRecording)
{
    AddTone("tone.ogg", 440.0, 0.3, 0.5);
    Load(OneSound("tone", "tone.ogg"));
    const uint32_t handle = Manager().PlaySound("tone");
    ASSERT_NE(handle, 0u);
    RunWhilePlaying(handle, 5.0);
    RunFor(0.05);
    const mvtest::SWave wave = Recording();
    const double start = wave.FirstAbove(0.05);
    const double end = wave.LastAbove(0.05);
    ASSERT_GE(start, 0.0);
    EXPECT_NEAR(wave.Frequency(start + 0.05, end - 0.05), 440.0, 5.0);
}

// The game begins opening the device before it makes its window; the manager made meanwhile
// takes that device, here at its first sound, and plays through it as through its own.
TEST_F(OpenALPlayback, ADeviceOpenedAheadIsTakenAtTheFirstSound)
{
    AddTone("ahead.ogg", 440.0, 0.3, 0.5);
    CAudioManager::BeginOpening();
    const std::string xml = OneSound("ahead", "ahead.ogg");
    mv::sound::CSoundDefinitions definitions;
    ASSERT_TRUE(definitions.ParseXml(xml.c_str(), static_cast<uint32_t>(xml.size())));
    Manager().LoadSoundTypes(definitions);
    EXPECT_FALSE(Manager().IsDeviceReady());
    const uint32_t handle = Manager().PlaySound("ahead");
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(Manager().IsDeviceReady());
    RunWhilePlaying(handle, 5.0);
    RunFor(0.05);
    const mvtest::SWave wave = Recording();
    const double start = wave.FirstAbove(0.05);
    const double end = wave.LastAbove(0.05);
    ASSERT_GE(start, 0.0);
    EXPECT_NEAR(end - start, 0.3, 0.02);
    EXPECT_NEAR(wave.Frequency(start + 0.05, end - 0.05), 440.0, 5.0);

    // A device begun ahead and never taken closes with the manager; the next one opens its own.
    CAudioManager::BeginOpening();
    Manager();
    CAudioManager::DestroyInstance();
    Load(OneSound("ahead", "ahead.ogg"));
    EXPECT_NE(Manager().PlaySound("ahead"), 0u);
}

// Repeats and loops are heard against frames of game time, with the mix rendered in step with them:
// a busy machine hears the same passes.
TEST_F(OpenALPlayback, RepeatsAndLoops)
{
    mvtest::CLoopbackMix mix;
    AddTone("short.ogg", 440.0, 0.1, 0.5);
    Load(OneSound("short", "short.ogg", "repeat=\"3\""));
    const uint32_t handle = Manager().PlaySound("short");
    for (int ms = 0; ms < 2000 && Manager().IsSoundPlaying(handle); ms += 10)
        MixFrames(mix, 10);
    EXPECT_FALSE(Manager().IsSoundPlaying(handle));
    MixFrames(mix, 50);
    // Three passes of 0.1 s.
    EXPECT_NEAR(mix.Wave().SoundingTime(0.05), 0.3, 0.04);

    Load(OneSound("short", "short.ogg", "repeat=\"-1\""));
    const double loopFrom = mix.Now();
    const uint32_t loop = Manager().PlaySound("short");
    MixFrames(mix, 500);
    EXPECT_TRUE(Manager().IsSoundPlaying(loop));
    Manager().StopSound(loop);
    MixFrames(mix, 100);
    const mvtest::SWave& wave = mix.Wave();
    const double start = wave.Onset(loopFrom, wave.Seconds(), 0.05);
    ASSERT_GE(start, 0.0);
    EXPECT_GT(wave.LastAbove(0.05) - start, 0.4);
    // Looping goes on without gaps: the level holds across the joins.
    EXPECT_GT(wave.Rms(start + 0.05, start + 0.35), 0.15);
}

// The fade follows the game's clock, so it is heard against frames of game time: the mix is rendered
// in step with them, and a slow machine hears the same fade.
TEST_F(OpenALPlayback, FadeLowersTheLevel)
{
    mvtest::CLoopbackMix mix;
    AddTone("long.ogg", 440.0, 1.0, 0.5);
    Load(OneSound("long", "long.ogg"));
    const auto frames = [&mix](int ms) { MixFrames(mix, ms); };
    const uint32_t handle = Manager().PlaySound("long");
    frames(200);
    Manager().StopSound(handle, 500);
    for (int ms = 0; ms < 2000 && Manager().IsSoundPlaying(handle); ms += 10)
        frames(10);
    EXPECT_FALSE(Manager().IsSoundPlaying(handle));
    frames(300);
    const mvtest::SWave& wave = mix.Wave();
    const double start = wave.FirstAbove(0.05);
    const double full = wave.Rms(start + 0.05, start + 0.18);
    const double mid = wave.Rms(start + 0.40, start + 0.50);
    const double late = wave.Rms(start + 0.60, start + 0.65);
    EXPECT_GT(full, 0.2);
    EXPECT_LT(mid, full * 0.75);
    EXPECT_LT(late, mid);
    EXPECT_LT(wave.Rms(start + 0.8, start + 1.0), 0.01);
}

// The pause is heard against frames of game time, with the mix rendered in step with them: however
// long a busy machine takes over the paused frames, the silence lasts as long as they do.
TEST_F(OpenALPlayback, PausedSoundIsSilent)
{
    mvtest::CLoopbackMix mix;
    AddTone("long.ogg", 440.0, 1.0, 0.5);
    Load(OneSound("long", "long.ogg"));
    const uint32_t handle = Manager().PlaySound("long");
    MixFrames(mix, 150);
    Manager().PauseSound(handle, true);
    const double pausedAt = mix.Now();
    MixFrames(mix, 300);
    const double resumedAt = mix.Now();
    Manager().PauseSound(handle, false);
    MixFrames(mix, 150);
    Manager().StopSound(handle);
    MixFrames(mix, 50);
    const mvtest::SWave& wave = mix.Wave();
    const double start = wave.FirstAbove(0.05);
    // Find the silent stretch after the first sound.
    double silent = 0.0;
    for (double t = start; t < start + 0.6; t += 0.01)
        silent += wave.Rms(t, t + 0.01) < 0.005 ? 0.01 : 0.0;
    EXPECT_NEAR(silent, resumedAt - pausedAt, 0.08);
}

// The voice ducks the music from the frame it starts in, heard in the mix rendered in step with the
// frames: however late a busy machine runs them, the music plays on at full level until then.
TEST_F(OpenALPlayback, PriorityDuckingLowersLowerSounds)
{
    mvtest::CLoopbackMix mix;
    AddTone("music.ogg", 440.0, 1.0, 0.5);
    m_Files.Add("quiet.ogg", mvtest::EncodeOgg(std::vector<float>(44100 / 2, 0.0f), 1, 44100));
    Load("<?xml version=\"1.0\"?><sounds><sound id=\"music\" file=\"music.ogg\" priority=\"1\"/>"
         "<sound id=\"voice\" file=\"quiet.ogg\" priority=\"5\"/></sounds>");
    Manager().SetPriorityDuck(5, -50);
    Manager().PlaySound("music");
    MixFrames(mix, 300);
    Manager().PlaySound("voice");
    MixFrames(mix, 300);
    const mvtest::SWave& wave = mix.Wave();
    const double start = wave.FirstAbove(0.05);
    const double end = wave.LastAbove(0.05);
    // Full level until the voice starts, half from then on.
    const double full = wave.MaxWindowRms(start + 0.03, end - 0.03);
    const double ducked = wave.MinWindowRms(start + 0.03, end - 0.03);
    EXPECT_NEAR(full, CentredRms(0.5), kLevelTolerance);
    EXPECT_NEAR(ducked / full, 0.5, 0.08);
}

TEST_F(OpenALPlayback, SixtyFifthSoundIsRefused)
{
    mvtest::CTempDir dir;
    const std::string logPath = dir.File("sound.log");
    mv::core::CLog::Instance().Open(logPath);
    AddTone("tick.ogg", 440.0, 1.0, 0.01);
    Load(OneSound("tick", "tick.ogg"));
    std::vector<uint32_t> handles;
    for (int i = 0; i < 64; ++i)
        handles.push_back(Manager().PlaySound("tick"));
    EXPECT_EQ(std::count(handles.begin(), handles.end(), 0u), 0);
    EXPECT_EQ(Manager().PlaySound("tick"), 0u);
    mv::core::CLog::Instance().Flush();
    EXPECT_NE(mvtest::ReadFileBytes(logPath).find(
                  "Total number of concurrently playing sounds exceeded allowed maximum (64)."),
              std::string::npos);
    // A channel given back serves the next play.
    Manager().StopSound(handles[10]);
    Manager().Update();
    EXPECT_NE(Manager().PlaySound("tick"), 0u);
    mv::core::CLog::Instance().Close();
}

} // namespace
