/*
 * Checks that keypoint timelines of clip objects fire their events, blend positions, report
 * duration and local time, and start sounds as the clock advances. Each test loads XML clips into
 * the test folder with m_Folder.LoadClips and loads one into a CClip. It finds the object "o",
 * attaches a CEventRecorder, and then alternates StepTime and CClip::Update so the object's time
 * moves in fixed frames. The recorded (event name, elapsed time) pairs are compared with expected
 * lists. Later tests cover seeking, stopping, pausing, copying, the nesting limit, and sound
 * points played through a recording output.
 */
#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "anim/ClipViewObject.h"
#include "anim/PathObject.h"
#include "sound/AudioManager.h"
#include "sound/SoundDefinitions.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/support/FakeSoundOutput.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

using animtest::StepTime;
using mv::core::CPointF;
using mv::misc::anim::CClip;
using mv::misc::anim::CClipObject;

using Fired = std::vector<std::pair<std::string, int>>;

// Records each event name with the object time at which it came.
class CEventRecorder : public CClipObject::EventListener
{
public:
    // Registers itself as the object's listener when it is built, so every event fired by a later
    // update lands in m_Fired. It keeps the raw object pointer for reading the time.
    explicit CEventRecorder(CClipObject* object) : m_Object(object) { object->SetEventListener(this); }
    void OnEvent(const mv::core::CFixedString& name) override
    {
        // Stores the object's elapsed time at the moment of delivery, not the keypoint's own time.
        // Events caught up in one large frame therefore all show that frame's time, as the 2600
        // entries of the late sound test show.
        m_Fired.emplace_back(name.CStr(), m_Object->GetElapsed());
    }

    CClipObject* m_Object;
    Fired m_Fired;
};

// One image object "o" (no texture: only its state is read) with the keypoints and points given.
std::string OneObjectClip(const std::string& id, const std::string& attributes, const std::string& children)
{
    // The attributes are pasted into the image tag as they are. The tests pair at="0", "1" and "2"
    // with the clips named once, loop and pingpong, and ad="1" with reverse.
    return "<Clip id=\"" + id + "\" w=\"100\" h=\"100\"><image id=\"o\" vis=\"true\" " + attributes + ">" +
           children + "</image></Clip>";
}

// Keypoints at 0, 500 and 1000 ms, each with one event whose kpid k matches the keypoint time, so
// one pass spans 1000 ms.
const char* const kThreeKeys = R"(<kp t="0"/><kp t="500"/><kp t="1000"/>
<kpid k="0" id="e0"/><kpid k="500" id="e500"/><kpid k="1000" id="e1000"/>)";

class KeypointPlaybackTest : public ::testing::Test
{
protected:
    // Loads the clip and runs its first update at object time 0.
    CClipObject* Start(CClip& clip, const char* id)
    {
        // Non-fatal checks let the helper return the object. A failed expectation is reported, but
        // the test goes on.
        EXPECT_TRUE(clip.Load(id, true));
        CClipObject* object = clip.FindObject("o");
        EXPECT_NE(object, nullptr);
        return object;
    }
    // Frames of `step` ms until the object time reaches `until`.
    static void Run(CClip& clip, CClipObject* object, int until, uint32_t step = 100)
    {
        // The first update runs at the current time with no step, so Run always updates at least
        // once. With until 500 and step 100 it updates at 0, 100, ..., 500 and stops as soon as
        // elapsed reaches 500.
        clip.Update();
        while (object->GetElapsed() < until)
        {
            StepTime(step);
            clip.Update();
        }
    }

    animtest::CAnimFolder m_Folder;
};

TEST_F(KeypointPlaybackTest, ModesFireAtTheirTimes)
{
    // All four clips go into the folder once; each case below then loads its own fresh CClip.
    m_Folder.LoadClips({OneObjectClip("once", "at=\"0\"", kThreeKeys),
                        OneObjectClip("loop", "at=\"1\"", kThreeKeys),
                        OneObjectClip("pingpong", "at=\"2\"", kThreeKeys),
                        OneObjectClip("reverse", "at=\"0\" ad=\"1\"", kThreeKeys)});
    struct SCase
    {
        const char* clip;
        int until;
        Fired expected;
    };
    // In loop, the frame at 1000 fires e1000 and the wrap to the next pass fires e0 at the same
    // time, so each later pass is shifted by 1000. In pingpong, the turn at 1000 fires e1000 once
    // and then runs back through e500 and e0. Once fires nothing after 1000, even when run to
    // 3000. Reverse starts at e1000.
    const SCase cases[] = {
        {"once", 3000, {{"e0", 0}, {"e500", 500}, {"e1000", 1000}}},
        {"loop",
         2600,
         {{"e0", 0},
          {"e500", 500},
          {"e1000", 1000},
          {"e0", 1000},
          {"e500", 1500},
          {"e1000", 2000},
          {"e0", 2000},
          {"e500", 2500}}},
        {"pingpong",
         3000,
         {{"e0", 0},
          {"e500", 500},
          {"e1000", 1000},
          {"e500", 1500},
          {"e0", 2000},
          {"e500", 2500},
          {"e1000", 3000}}},
        {"reverse", 2000, {{"e1000", 0}, {"e500", 500}, {"e0", 1000}}},
    };
    // A fresh clip and recorder per case make each timeline start at zero; streaming c.clip names
    // the case that fails.
    for (const SCase& c : cases)
    {
        CClip clip;
        CClipObject* object = Start(clip, c.clip);
        CEventRecorder events(object);
        Run(clip, object, c.until);
        EXPECT_EQ(events.m_Fired, c.expected) << c.clip;
    }
}

TEST_F(KeypointPlaybackTest, DurationAndLocalTime)
{
    // The reverse clip here has only two keypoints, but it still spans 1000 ms, like the other two
    // clips.
    m_Folder.LoadClips({OneObjectClip("pingpong", "at=\"2\"", kThreeKeys),
                        OneObjectClip("reverse", "ad=\"1\"", R"(<kp t="0"/><kp t="1000"/>)"),
                        OneObjectClip("loop", "at=\"1\"", kThreeKeys)});
    struct SCase
    {
        const char* clip;
        int at;
        int duration;
        int local;
    };
    // Pingpong lasts 2000 (forward plus back); at 1250 it is 250 into the way back, so local time
    // is 1000 - 250 = 750. Reverse at 200 shows 1000 - 200 = 800. Loop at exactly 2000 reports the
    // end of a pass (1000), not 0, while at 2300 it shows 2300 - 2000 = 300.
    const SCase cases[] = {{"pingpong", 1250, 2000, 750},
                           {"reverse", 200, 1000, 800},
                           {"loop", 2000, 1000, 1000},
                           {"loop", 2300, 1000, 300}};
    for (const SCase& c : cases)
    {
        CClip clip;
        CClipObject* object = Start(clip, c.clip);
        // Steps of 50 ms land exactly on 1250 and 2300.
        Run(clip, object, c.at, 50);
        EXPECT_EQ(object->GetDuration(), c.duration) << c.clip;
        EXPECT_EQ(object->GetLocalTime(), c.local) << c.clip << " at " << c.at;
    }
}

TEST_F(KeypointPlaybackTest, InterpolationBlendsOnlyFromAnInterpolatingKeypoint)
{
    // Only the first keypoint of "blend" has itpl. At 250 of 1000 ms, its x is 0 + 0.25 * 100 =
    // 25, while "hold" keeps the first keypoint's x until time reaches the second.
    m_Folder.LoadClips(
        {OneObjectClip("blend", "", R"(<kp t="0" itpl="true" p="0 0"/><kp t="1000" p="100 0"/>)"),
         OneObjectClip("hold", "", R"(<kp t="0" p="0 0"/><kp t="1000" p="100 0"/>)")});
    CClip blend, hold;
    CClipObject* blended = Start(blend, "blend");
    CClipObject* held = Start(hold, "hold");
    // First updates at time 0, before any step.
    blend.Update();
    hold.Update();
    StepTime(250);
    blend.Update();
    hold.Update();
    EXPECT_FLOAT_EQ(blended->GetPosition().x, 25.0f);
    EXPECT_FLOAT_EQ(held->GetPosition().x, 0.0f);
    // Another 750 ms brings hold to 1000, where it jumps to that keypoint's x; blend is not
    // updated again.
    StepTime(750);
    hold.Update();
    EXPECT_FLOAT_EQ(held->GetPosition().x, 100.0f);
}

TEST_F(KeypointPlaybackTest, SeekFiresTheKeypointsAtItsTimeAndSetTimeThoseOnTheWay)
{
    m_Folder.LoadClips({OneObjectClip("once", "", kThreeKeys)});
    CClip seeking, setting;
    CClipObject* sought = Start(seeking, "once");
    CClipObject* set = Start(setting, "once");
    CEventRecorder seekEvents(sought), setEvents(set);
    // Both objects fire e0 at 0 and advance to 100 before the jump.
    seeking.Update();
    setting.Update();
    StepTime(100);
    seeking.Update();
    setting.Update();
    // Seek fires only the keypoint at the target time, skipping e500. SetTime fires every keypoint
    // it passes, and since the time is already set when they fire, both carry 1000.
    seeking.Seek(1000);
    setting.SetTime(1000);
    EXPECT_EQ(seekEvents.m_Fired, (Fired{{"e0", 0}, {"e1000", 1000}}));
    EXPECT_EQ(setEvents.m_Fired, (Fired{{"e0", 0}, {"e500", 1000}, {"e1000", 1000}}));
}

TEST_F(KeypointPlaybackTest, PauseAndPlayOnAKeypointFiresItAgain)
{
    m_Folder.LoadClips({OneObjectClip("once", "", kThreeKeys)});
    CClip clip;
    CClipObject* object = Start(clip, "once");
    CEventRecorder events(object);
    // Run stops on the frame where e500 fires at 500.
    Run(clip, object, 500);
    clip.Pause();
    StepTime(300);
    clip.Update();
    EXPECT_EQ(object->GetElapsed(), 500); // the clock stands still while paused
    clip.Play();
    // Resuming on the keypoint's time fires e500 a second time, still at 500.
    clip.Update();
    EXPECT_EQ(events.m_Fired, (Fired{{"e0", 0}, {"e500", 500}, {"e500", 500}}));
}

TEST_F(KeypointPlaybackTest, StopShowsTimeZeroAndPlayStartsAgain)
{
    m_Folder.LoadClips({OneObjectClip("once", "", R"(<kp t="0" itpl="true" p="0 0"/><kp t="1000" p="100 0"/>
<kpid k="0" id="e0"/>)")});
    CClip clip;
    CClipObject* object = Start(clip, "once");
    CEventRecorder events(object);
    Run(clip, object, 600);
    // Stop shows the state of time 0 (x 0) even though the object was at 600.
    clip.Stop();
    clip.Update();
    EXPECT_EQ(object->GetState(), CClipObject::kStopped);
    EXPECT_FLOAT_EQ(object->GetPosition().x, 0.0f);
    clip.Seek(400); // while stopped: shows the state, fires nothing
    // 400 of 1000 ms along an interpolating span from 0 to 100 gives x 40.
    EXPECT_FLOAT_EQ(object->GetPosition().x, 40.0f);
    clip.Stop();
    // The replay from the start fires e0 again; neither the stop nor the seek fired anything, so
    // exactly two e0 entries appear.
    clip.Play();
    clip.Update();
    EXPECT_EQ(events.m_Fired, (Fired{{"e0", 0}, {"e0", 0}}));
}

TEST_F(KeypointPlaybackTest, StoppedClipSoughtToAKeypointShowsThatKeypoint)
{
    m_Folder.LoadClips({OneObjectClip("steps", "", R"(<kp t="0" p="0 0"/><kp t="500" p="50 0"/>
<kp t="1000" itpl="true" p="100 0"/><kp t="2000" p="200 0"/>)")});
    CClip clip;
    CClipObject* object = Start(clip, "steps");
    clip.Stop();
    // Spans that do not interpolate hold their first keypoint (499 still shows 0, 999 still 50).
    // The span from 1000 blends, so 1500 shows 150. Times past the last keypoint stay at 200.
    const std::vector<std::pair<int, float>> cases = {{0, 0.0f},      {499, 0.0f},    {500, 50.0f},
                                                      {999, 50.0f},   {1000, 100.0f}, {1500, 150.0f},
                                                      {2000, 200.0f}, {2500, 200.0f}};
    for (const auto& [time, x] : cases)
    {
        clip.Seek(time);
        EXPECT_FLOAT_EQ(object->GetPosition().x, x) << time;
    }
}

TEST_F(KeypointPlaybackTest, ClosedPathBlendsTheShorterWay)
{
    const std::string path = R"(<path id="loop" closed="1" vis="true" p="0 0" py="0 0 100 0 100 100 0 100">
<p p1="0 0" p2="0 0" a="0 0"/><p p1="1 0" p2="1 0" a="1 0"/><p p1="0.5 1" p2="0.5 1" a="0.5 1"/></path>)";
    // Builds a clip whose object follows the closed path and blends its path parameter k from
    // `from` at 0 ms to `to` at 1000 ms.
    auto clip = [&path](const char* id, const char* from, const char* to)
    {
        return std::string("<Clip id=\"") + id + "\" w=\"100\" h=\"100\">" + path +
               "<image id=\"o\" vis=\"true\" path=\"loop\" snap=\"true\"><kp t=\"0\" itpl=\"true\" k=\"" +
               from + "\"/><kp t=\"1000\" k=\"" + to + "\"/></image></Clip>";
    };
    // "wrap" goes from 0.9 to 0.1, where the short way crosses the join at 1.0/0. "tie" goes from
    // 0.3 to 0.8, where both ways are 0.5 long.
    m_Folder.LoadClips({clip("wrap", "0.9", "0.1"), clip("tie", "0.3", "0.8")});
    struct SCase
    {
        const char* clip;
        int at;
        float expected;
    };
    // wrap at 500 is 0.9 + 0.5 * 0.2 = 1.0; at 750 it is 0.9 + 0.15 = 1.05, wrapped to 0.05. tie
    // at 500 is 0.3 - 0.25 = 0.05, so the tie goes down through 0, reaching 0.8 at 1000.
    const SCase cases[] = {
        {"wrap", 500, 1.0f}, {"wrap", 750, 0.05f}, {"tie", 500, 0.05f}, {"tie", 1000, 0.8f}};
    for (const SCase& c : cases)
    {
        CClip loaded;
        CClipObject* object = Start(loaded, c.clip);
        Run(loaded, object, c.at, 250);
        // Comparing with the path's own PointAt keeps the check independent of how the polygon
        // maps parameters to points.
        const CPointF expected = loaded.FindPath("loop")->GetPath().PointAt(c.expected);
        EXPECT_NEAR(object->GetPosition().x, expected.x, 0.01f) << c.clip << " at " << c.at;
        EXPECT_NEAR(object->GetPosition().y, expected.y, 0.01f) << c.clip << " at " << c.at;
    }
}

TEST_F(KeypointPlaybackTest, AbsoluteTransformMovesAndTurnsObjectsAtOnce)
{
    m_Folder.LoadClips({R"(<Clip id="abs" absolute_transform="true" w="200" h="100">
<image id="o" vis="true" p="10 0"/></Clip>)",
                        R"(<Clip id="plain" w="200" h="100"><image id="o" vis="true" p="10 0"/></Clip>)"});
    CClip absolute, plain;
    ASSERT_TRUE(absolute.Load("abs", true));
    ASSERT_TRUE(plain.Load("plain", true));
    EXPECT_EQ(absolute.GetSize(), CPointF(200, 100));
    // With absolute_transform, setting rotation moves and turns the objects without any Update:
    // the object at (10, 0) turned by a quarter turn is at (0, 10).
    absolute.SetRotation(float(M_PI / 2));
    CClipObject* object = absolute.FindObject("o");
    EXPECT_NEAR(object->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(object->GetPosition().y, 10.0f, 1e-4f);
    EXPECT_NEAR(object->GetRotation(), float(M_PI / 2), 1e-6f);
    // The clip's position offsets the object at once: x goes from 0 to 5.
    absolute.SetPosition(CPointF(5, 5));
    EXPECT_NEAR(object->GetPosition().x, 5.0f, 1e-4f);
    plain.SetPosition(CPointF(5, 5));
    // Without absolute_transform, setting the position leaves the object where it was until some
    // later update.
    EXPECT_EQ(plain.FindObject("o")->GetPosition(), CPointF(10, 0));
}

TEST_F(KeypointPlaybackTest, FailedLoadKeepsRectangleAndPlacement)
{
    m_Folder.LoadClips({R"(<Clip id="r" x="0" y="0" w="200" h="100"><image id="o" vis="true"/></Clip>)"});
    CClip clip;
    ASSERT_TRUE(clip.Load("r", true));
    clip.SetPosition(CPointF(7, 8));
    // An unknown id fails the load and empties the objects, but the earlier rectangle size and
    // position remain.
    EXPECT_FALSE(clip.Load("missing", true));
    EXPECT_TRUE(clip.GetObjects().empty());
    EXPECT_EQ(clip.GetRectSize(), CPointF(200, 100));
    EXPECT_EQ(clip.GetPosition(), CPointF(7, 8));
}

TEST_F(KeypointPlaybackTest, CopiedClipPlaysOnItsOwnAndFollowsItsOwnPaths)
{
    m_Folder.LoadClips({R"(<Clip id="c" w="100" h="100">
<path id="line" closed="0" vis="true" p="0 0" py="0 0 100 0 100 100 0 100">
<p p1="0 0" p2="0 0" a="0 0"/><p p1="1 0" p2="1 0" a="1 0"/></path>
<image id="o" vis="true" path="line" snap="true"><kp t="0" itpl="true" k="0"/><kp t="1000" k="1"/></image></Clip>)"});
    CClip source;
    CClipObject* original = Start(source, "c");
    // The copy is taken after one update at time 0.
    source.Update();
    CClip copy(source);
    CClipObject* copied = copy.FindObject("o");
    ASSERT_NE(copied, nullptr);
    // The copy's object follows the copy's own path, not the source's.
    EXPECT_EQ(copied->GetPath(), copy.FindPath("line"));
    EXPECT_NE(copied->GetPath(), original->GetPath());
    // Only the source is paused, so after 500 ms the copy is halfway along its 0..1 span (x near
    // 50), while the source stays at 0.
    source.Pause();
    StepTime(500);
    copy.Update();
    source.Update();
    EXPECT_NEAR(copied->GetPosition().x, 50.0f, 0.5f);
    EXPECT_NEAR(original->GetPosition().x, 0.0f, 0.5f);
}

TEST_F(KeypointPlaybackTest, TimelinesThatCannotRepeatOrJumpFarStayBounded)
{
    m_Folder.LoadClips(
        {OneObjectClip("backwards", "at=\"1\"", R"(<kp t="100"/><kp t="50"/><kpid k="50" id="e"/>)"),
         OneObjectClip("short", "at=\"1\"", R"(<kp t="0"/><kp t="1"/><kpid k="1" id="e"/>)")});
    CClip backwards, shortLoop;
    CClipObject* back = Start(backwards, "backwards");
    CClipObject* brief = Start(shortLoop, "short");
    CEventRecorder backEvents(back), briefEvents(brief);
    backwards.Update();
    shortLoop.Update();
    // A last keypoint before the first cannot loop: the timeline plays once.
    backwards.SetTime(100000);
    EXPECT_EQ(backEvents.m_Fired.size(), 1u);
    // A jump over a million passes fires the points of the last passes only.
    shortLoop.SetTime(1000000);
    EXPECT_GT(briefEvents.m_Fired.size(), 1u);
    // Firing stays bounded by kMaxFiredCycles plus one entry, not one per pass.
    EXPECT_LE(briefEvents.m_Fired.size(), size_t(CClipObject::kMaxFiredCycles) + 1);
}

TEST_F(KeypointPlaybackTest, ClipThatShowsItselfStopsAtTheNestingLimit)
{
    m_Folder.LoadClips(
        {R"(<Clip id="self" w="10" h="10"><clip id="inner" clip_id="self" vis="true"/></Clip>)"});
    CClip clip;
    EXPECT_TRUE(clip.Load("self", true));
    int depth = 0;
    const CClip* level = &clip;
    // Each level's first object is a view of the same clip, so the walk goes down until a level is
    // left empty.
    while (!level->GetObjects().empty())
    {
        // The cast relies on this clip's only object being the clip view.
        level = &static_cast<const mv::misc::anim::CClipViewObject*>(level->GetObjects().front())->GetClip();
        ++depth;
    }
    EXPECT_EQ(depth, CClip::kMaxNesting);
}

// A recording output whose streams last 300 ms.
class CShortSoundOutput : public mvtest::CFakeSoundOutput
{
public:
    mv::sound::CSoundChannel* Acquire(const char* fileName) override
    {
        // Sets a stream length of 0.3 on every channel that is acquired; a failed acquisition is
        // passed through untouched.
        mv::sound::CSoundChannel* channel = CFakeSoundOutput::Acquire(fileName);
        if (channel != nullptr)
            static_cast<mvtest::CFakeChannel*>(channel)->m_Duration = 0.3;
        return channel;
    }
};

// Sound points through the audio manager on a recording output.
class SoundPointTest : public KeypointPlaybackTest
{
protected:
    // Registers the file data and the definition of the sound type "click" before each test.
    void SetUp() override
    {
        m_Files.Add("sounds/click.ogg", "data");
        const char* xml = R"(<?xml version="1.0"?><sounds><sound_group>
<sound id="click" file="sounds/click.ogg"/></sound_group></sounds>)";
        mv::sound::CSoundDefinitions definitions;
        ASSERT_TRUE(definitions.ParseXml(xml, static_cast<uint32_t>(std::strlen(xml))));
        Audio().LoadSoundTypes(definitions);
    }
    // Destroying the singleton gives the next test a fresh audio manager.
    void TearDown() override { mv::sound::CAudioManager::DestroyInstance(); }

    static mv::sound::CAudioManager& Audio() { return mv::sound::CAudioManager::Instance(); }
    // Counts every channel acquisition on the output, including the one used to learn the type's
    // length.
    int Plays() const { return m_Output.m_Acquired; }

    // The first channel that plays.
    mvtest::CFakeChannel* Playing() const
    {
        // Returns the first channel in the playing state, or null when none plays.
        for (const auto& channel : m_Output.m_Channels)
        {
            if (channel->m_State == mvtest::CFakeChannel::kPlaying)
                return channel.get();
        }
        return nullptr;
    }

    CShortSoundOutput m_Output;
    mvtest::CSoundFiles m_Files;
};

TEST_F(SoundPointTest, LateSoundIsSkippedAndALaterOneStartsAtItsPosition)
{
    // The type's length is known once a channel of it has opened.
    Audio().StopSound(Audio().PlaySound("click"), 0.0f);
    Audio().Update();
    ASSERT_DOUBLE_EQ(Audio().GetTypeLength("click"), 300.0);
    // The baseline keeps the priming play out of the count below.
    const int before = Plays();
    m_Folder.LoadClips(
        {OneObjectClip("jump", "at=\"1\"", R"(<kp t="0"/><kp t="500"/><kp t="1000"/><sd k="500" id="click"/>
<kpid k="0" id="e0"/><kpid k="500" id="e500"/><kpid k="1000" id="e1000"/>)")});
    CClip clip;
    CClipObject* object = Start(clip, "jump");
    CEventRecorder events(object);
    Run(clip, object, 100);
    // One frame of 2500 ms jumps from 100 to 2600. Three loop passes are caught up, and every
    // event of the jump is stamped 2600.
    StepTime(2500);
    clip.Update();
    EXPECT_EQ(events.m_Fired, (Fired{{"e0", 0},
                                     {"e500", 2600},
                                     {"e1000", 2600},
                                     {"e0", 2600},
                                     {"e500", 2600},
                                     {"e1000", 2600},
                                     {"e0", 2600},
                                     {"e500", 2600}}));
    // 2100 and 1100 ms late: over; 100 ms late: started 100 ms in.
    EXPECT_EQ(Plays() - before, 1);
    EXPECT_EQ(CClipObject::GetPlayingSoundCount(), 1u);
    const mvtest::CFakeChannel* channel = Playing();
    ASSERT_NE(channel, nullptr);
    // The sound's keypoint at 2500 is 100 ms late at 2600, so its channel starts 0.1 s into the
    // 0.3 s stream.
    EXPECT_NEAR(channel->m_Position, 0.1, 1e-6);
}

TEST_F(SoundPointTest, LoopStartsItsSoundAtEveryCycleAndMutingSilencesIt)
{
    m_Folder.LoadClips(
        {OneObjectClip("loop", "at=\"1\"", R"(<kp t="0"/><kp t="1000"/><sd k="0" id="click"/>)")});
    CClip clip;
    CClipObject* object = Start(clip, "loop");
    // Steps of 250 ms land on 0, 1000 and 2000, each a pass start that fires the sound at k 0.
    Run(clip, object, 2000, 250);
    EXPECT_EQ(Plays(), 3); // at 0, 1000 and 2000
    mvtest::CFakeChannel* last = Playing();
    ASSERT_NE(last, nullptr);
    // Muting takes effect on the next audio update: the channel still playing drops to gain 0.
    clip.SetMuted(true);
    Audio().Update();
    EXPECT_EQ(last->m_Gain, 0.0f);
    Run(clip, object, 3000, 250);
    EXPECT_EQ(Plays(), 3); // muted: the pass at 3000 starts nothing
    // Unmuting restores gain on the same channel, which was not stopped.
    clip.SetMuted(false);
    Audio().Update();
    EXPECT_GT(last->m_Gain, 0.0f);
    // GetPlayingSoundCount is static, so 0 means no clip object has a sound playing.
    clip.StopSounds();
    EXPECT_EQ(CClipObject::GetPlayingSoundCount(), 0u);
}

} // namespace
