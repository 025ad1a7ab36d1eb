/*
 * Tests CFlash against fake movie controls. CFakeControls installs a factory whose controls all
 * write into one SControlLog, so a test can read the calls made, the variables set and the playing
 * flag. A test can also change that flag or refuse loads to steer the movie. The tests cover the
 * path with no control, nested pauses counted in the movie variable pause_count, reloading, a
 * sound played beside the movie, and the application's pause hook.
 */
#include "graphics/Flash.h"

#include "core/Application.h"
#include "graphics/Texture.h"
#include "platform/MovieControl.h"
#include "sound/AudioManager.h"
#include "sound/SoundDefinitions.h"
#include "tests/graphics/VideoRig.h"
#include "tools/lib/VorbisWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using mv::graphics::CFlash;

namespace
{

// What the fake controls were asked, shared by every control the factory makes.
struct SControlLog
{
    // Each call as readable text, such as "rect 64x32", for Contains to search.
    std::vector<std::string> calls;
    // GetVariable reads through operator[], so asking for an unset name stores and returns an
    // empty value.
    std::map<std::u16string, std::u16string> variables;
    bool playing = false;
    bool refuseMovies = false;
};

class CFakeControl : public plat::CMovieControl
{
public:
    explicit CFakeControl(SControlLog& log) : m_Log(log) {}

    // Packs 11 and 2 as 11*65536+2, which GetFlashVersion is expected to report as 11 + 2/65536.
    uint32_t GetVersion() override { return 11 * 65536 + 2; }
    void SetWindowMode(const std::u16string& mode) override { Call("window mode " + Narrow(mode)); }
    void SetScaleMode(int32_t mode) override { Call("scale mode " + std::to_string(mode)); }
    void SetQuality(const std::u16string& quality) override { Call("quality " + Narrow(quality)); }
    bool LoadMovie(const std::u16string& path) override
    {
        Call("movie " + Narrow(path));
        // refuseMovies lets a test make the next load fail.
        return !m_Log.refuseMovies;
    }
    void SetViewRect(uint32_t width, uint32_t height) override
    {
        Call("rect " + std::to_string(width) + "x" + std::to_string(height));
    }
    void Play() override
    {
        Call("play");
        m_Log.playing = true;
    }
    void StopPlay() override
    {
        Call("stop");
        m_Log.playing = false;
    }
    void GotoFrame(int32_t frame) override { Call("frame " + std::to_string(frame)); }
    // The playing state lives in the shared log, so a test can clear it to make the movie look
    // ended.
    bool IsPlaying() override { return m_Log.playing; }
    int32_t GetTotalFrames() override { return 30; }
    int32_t GetCurrentFrame() override { return 7; }
    std::u16string GetVariable(const std::u16string& name) override { return m_Log.variables[name]; }
    void SetVariable(const std::u16string& name, const std::u16string& value) override
    {
        m_Log.variables[name] = value;
    }
    bool Paint(uint32_t* pixels, uint32_t width, uint32_t height) override
    {
        // Fills the whole width*height buffer with opaque green.
        std::fill(pixels, pixels + size_t(width) * height, 0xFF00FF00u);
        return true;
    }

private:
    // Copies each UTF-16 unit into one char, enough for the ASCII names and paths these tests use.
    static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
    void Call(const std::string& call) { m_Log.calls.push_back(call); }

    SControlLog& m_Log;
};

// Controls are fakes while the object lives.
class CFakeControls
{
public:
    CFakeControls()
    {
        // The lambda captures this, so every control made holds a reference into m_Log and must
        // not outlive this object.
        plat::SetMovieControlFactory([this] { return std::make_unique<CFakeControl>(m_Log); });
    }
    // Clearing the factory puts later code back on the no-control path.
    ~CFakeControls() { plat::SetMovieControlFactory(nullptr); }
    SControlLog& Log() { return m_Log; }

private:
    SControlLog m_Log;
};

bool Contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

// No factory is installed, so CFlash gets no control and each call must fall back to its empty
// result.
TEST(Flash, WithoutAPlayerEveryCallTakesTheNoControlPath)
{
    CFlash movie(u"intro.swf", 64, 32, "music");
    EXPECT_FALSE(movie.LoadMovie(u"intro.swf", 64, 32, ""));
    EXPECT_EQ(movie.RenderToTexture(true), nullptr);
    EXPECT_EQ(movie.GetCurrentFrame(), -1);
    EXPECT_EQ(movie.GetTotalFrames(), 0);
    EXPECT_TRUE(movie.GetVariable(u"pause_count").empty());
    EXPECT_EQ(CFlash::GetFlashVersion(), 0.0);
    movie.Play();
    movie.Pause();
    EXPECT_EQ(movie.GetPauseCount(), 0);
    EXPECT_EQ(movie.GetState(), CFlash::StateStopped);
    // With no control, PauseAll sets no pause_count variable.
    CFlash::PauseAll(true);
    EXPECT_TRUE(movie.GetVariable(u"pause_count").empty());
    uint32_t width = 1, height = 1;
    movie.GetSize(width, height);
    EXPECT_EQ(width, 0u);
}

TEST(Flash, PausesNestAndCountThemInTheMovie)
{
    CFakeControls controls;
    videotest::CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    {
        CFlash empty(u"", 0, 0, "");
        // Even with fake controls, an empty path loads nothing.
        EXPECT_EQ(empty.GetState(), CFlash::StateStopped) << "an empty path loads nothing";
    }
    CFlash movie(u"/movies/intro.swf", 64, 32, "");
    EXPECT_TRUE(Contains(controls.Log().calls, "window mode Transparent"));
    EXPECT_TRUE(Contains(controls.Log().calls, "scale mode 2"));
    EXPECT_TRUE(Contains(controls.Log().calls, "movie /movies/intro.swf"));
    EXPECT_TRUE(Contains(controls.Log().calls, "rect 64x32"));
    // A successful load starts playing at once.
    EXPECT_EQ(movie.GetState(), CFlash::StatePlaying);
    EXPECT_EQ(movie.GetSoundHandle(), 0u) << "an empty sound name plays no sound";

    // Two deactivations before one activation: 1, 2, then 1 and still paused; then 0 and playing.
    const char16_t* expected[] = {u"1", u"2", u"1", u"0"};
    const bool pauses[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i)
    {
        // PauseAll(true) counts up and PauseAll(false) counts down; the movie stays paused until
        // the count returns to 0.
        CFlash::PauseAll(pauses[i]);
        EXPECT_EQ(controls.Log().variables[u"pause_count"], expected[i]) << i;
        EXPECT_EQ(movie.GetState(), i < 3 ? CFlash::StatePaused : CFlash::StatePlaying) << i;
    }
    // The movie's own pause count stays apart from the global count set by PauseAll.
    EXPECT_EQ(movie.GetPauseCount(), 0);
    movie.Resume();
    EXPECT_EQ(movie.GetPauseCount(), 0) << "a resume without a pause stays at 0";

    EXPECT_DOUBLE_EQ(CFlash::GetFlashVersion(), 11.0 + 2.0 / 65536.0);
    movie.SetQuality(1);
    // SetQuality(1) asks the control for quality "Medium".
    EXPECT_TRUE(Contains(controls.Log().calls, "quality Medium"));
    EXPECT_EQ(movie.GetCurrentFrame(), 7);
}

TEST(Flash, LoadingAgainStopsTheFirstMovieAndTheEndStopsItsSound)
{
    CFakeControls controls;
    videotest::CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    // A real sound beside the movie, played through the audio manager.
    std::string tone;
    // A Vorbis tone written as sounds/theme.ogg, which the XML below names as sound theme.
    ASSERT_TRUE(mvtools::CVorbisWriter(1, 22050).Encode(mvtools::CVorbisWriter::MakeTone(440, 2.0, 0.3, 1, 22050), tone));
    rig.WriteFile("sounds/theme.ogg", tone);
    const char* xml = R"(<?xml version="1.0"?>
<sounds>
  <sound_group>
    <sound id="theme" file="sounds/theme.ogg"/>
  </sound_group>
</sounds>
)";
    mv::sound::CSoundDefinitions definitions;
    ASSERT_TRUE(definitions.ParseXml(xml, uint32_t(std::strlen(xml))));
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    audio.LoadSoundTypes(definitions);

    CFlash movie(u"intro.swf", 64, 32, "theme");
    const uint32_t sound = movie.GetSoundHandle();
    // The sound can only be playing when an audio device is ready, so the check is skipped
    // otherwise.
    if (audio.IsDeviceReady())
        EXPECT_TRUE(audio.IsSoundPlaying(sound));
    mv::graphics::CTexture* texture = movie.RenderToTexture(true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 64);
    // A relative path is taken from the working folder.
    EXPECT_TRUE(std::any_of(controls.Log().calls.begin(), controls.Log().calls.end(),
                            [](const std::string& call)
                            { return call.rfind("movie /", 0) == 0 && call.find("/intro.swf") != std::string::npos; }));

    controls.Log().calls.clear();
    ASSERT_TRUE(movie.LoadMovie(u"other.swf", 32, 16, ""));
    // Reloading first sends the old movie to frame 0 and stops it, before the new load's own
    // calls.
    EXPECT_EQ(controls.Log().calls[0], "frame 0") << "the first movie goes back to its start";
    EXPECT_EQ(controls.Log().calls[1], "stop");
    // After one audio update, the sound started with the first movie must have stopped.
    audio.Update();
    EXPECT_FALSE(audio.IsSoundPlaying(sound));
    EXPECT_EQ(movie.RenderToTexture(false)->GetWidth(), 32) << "a new texture of the new size";

    movie.Update();
    EXPECT_EQ(movie.GetState(), CFlash::StatePlaying);
    // Clearing the shared flag makes the control report the end, which the next Update turns into
    // StateStopped.
    controls.Log().playing = false;
    movie.Update();
    EXPECT_EQ(movie.GetState(), CFlash::StateStopped) << "the control reported the end";

    controls.Log().refuseMovies = true;
    EXPECT_FALSE(movie.LoadMovie(u"bad.swf", 32, 16, ""));
    // The audio manager is destroyed so that it does not keep this test's sound types.
    mv::sound::CAudioManager::DestroyInstance();
}

TEST(Flash, TheApplicationPausesMoviesThroughItsHook)
{
    CFakeControls controls;
    videotest::CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    mv::core::CApplication application;
    // The hook installed here pauses and resumes the live movie, as PauseAll does in the tests
    // above.
    mv::graphics::InstallFlashHooks(application);
    ASSERT_TRUE(application.GetHooks().flashPauseAll);
    CFlash movie(u"/intro.swf", 16, 16, "");
    application.GetHooks().flashPauseAll(true);
    EXPECT_EQ(movie.GetState(), CFlash::StatePaused);
    application.GetHooks().flashPauseAll(false);
    EXPECT_EQ(movie.GetState(), CFlash::StatePlaying);
}
