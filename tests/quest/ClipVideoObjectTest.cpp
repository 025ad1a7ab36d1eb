/*
 * Builds a level whose scene s holds clips that name a clip definition that does not exist, videos
 * whose files do not exist, and a group holding one more video. Scenes m and t exist to switch to.
 * The tests check that clips take their placement and running state from their records. They check
 * that running and disabled state survive a save and load keyed by each object's guid. They check
 * when videos count as started across Play, Suspend, Stop and scene changes, and they exercise the
 * stop_video and play_animation commands.
 */
#include "core/Point.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/VideoObject.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using qe::CClipObject;
using qe::CVideoObject;

// A clip whose definition the (empty) clip library lacks, a looped video and a plain one whose
// files do not exist, and a group holding a third video.
std::unique_ptr<qe::CLevel> MakeLevel()
{
    // As these tests observe animation_flags: absent leaves a clip running and 0 leaves it
    // stopped; for videos, 2 is looped but not started, 1 starts at once, and 3 is looped and
    // stays started.
    EXPECT_TRUE(questtest::LoadQuest(questtest::QuestXml(
        R"(<level id="L1"><scene id="s" guid="S" flags="1"/><scene id="m" guid="M" flags="2"/><scene id="t" guid="T"/></level>)",
        R"(<scene_content guid="S"><objects>
            <clip id="c" guid="c" clip_id="no_such_clip" offset="10 20" size="30 40"/>
            <clip id="still" guid="d" clip_id="no_such_clip" animation_flags="0"/>
            <video id="loop" guid="v" video_id="no_such.ogv" animation_flags="2"/>
            <video id="once" guid="w" video_id="no_such.webm" animation_flags="1"/>
            <group id="g" guid="g"><video id="inner" guid="x" video_id="none.ogv" animation_flags="3"/></group>
          </objects><scripts/></scene_content>)")));
    return qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
}

TEST(ClipVideoObjectTest, ClipsTakeTheirRecordsPlacement)
{
    mvtest::CLogCapture log;
    std::unique_ptr<qe::CLevel> level = MakeLevel();
    qe::CScene* scene = level->FindScene("s");
    CClipObject* clip = scene->GetClip("c");
    // A lookup that misses returns the level's null object of that type rather than nullptr, so
    // the check compares against that object.
    ASSERT_NE(clip, level->GetNullObject(qe::kTypeClip));
    EXPECT_TRUE(clip->IsRunning()) << "no animation_flags: running";
    EXPECT_FALSE(scene->GetClip("still")->IsRunning());
    EXPECT_EQ(clip->GetPosition(), mv::core::CPointF(10, 20));
    EXPECT_EQ(clip->GetSize(), mv::core::CPointF(30, 40));
    EXPECT_EQ(clip->GetDuration(), -1) << "no one-shot part";
    EXPECT_FALSE(clip->HitTest(mv::core::CPoint(10, 20))) << "an empty clip has no rectangle";
    clip->Stop();
    EXPECT_FALSE(clip->IsRunning());
    clip->Play();
    EXPECT_TRUE(clip->IsRunning());
    // Asking for a clip's id as a video yields the null video object.
    EXPECT_EQ(scene->GetVideo("c"), level->GetNullObject(qe::kTypeVideo));
}

TEST(ClipVideoObjectTest, RunningAndStartedTravelInTheStateWord)
{
    mvtest::CLogCapture log;
    std::unique_ptr<qe::CLevel> level = MakeLevel();
    qe::CScene* scene = level->FindScene("s");
    // Sets the disabled flag so that the saved word carries it beside the running state.
    scene->GetClip("c")->AddFlags(qe::kObjectDisabled);
    qe::CStateBuffer buffer;
    // Two records of 12 bytes each, an 8-byte value followed by a 4-byte state word, are written
    // back to back after Rewind.
    buffer.Allocate(24);
    buffer.Rewind();
    scene->GetClip("c")->SaveState(buffer);
    scene->GetVideo("loop")->SaveState(buffer);
    qe::CStateReader words(buffer.GetData(), 24);
    words.ReadI64();
    // The clip's word holds both the disabled flag and its running state.
    EXPECT_EQ(words.ReadU32(), 0x40000001u);
    words.ReadI64();
    EXPECT_EQ(words.ReadU32(), 0u) << "a looped video that was never played has not started";

    // A second level from the same quest data gives a fresh clip to load into.
    std::unique_ptr<qe::CLevel> fresh = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
    CClipObject* still = fresh->FindScene("s")->GetClip("c");
    still->Stop();
    // Only the first 12 bytes, the clip's own record, are read.
    qe::CStateReader reader(buffer.GetData(), 12);
    ASSERT_TRUE(still->LoadState(reader));
    EXPECT_TRUE(still->IsRunning());
    EXPECT_TRUE(still->HasFlags(qe::kObjectDisabled));
    // The bytes from offset 12 are the looped video's record.
    qe::CStateReader other(buffer.GetData() + 12, 12);
    EXPECT_FALSE(still->LoadState(other)) << "another object's guid";
}

TEST(ClipVideoObjectTest, VideosThatCannotOpenStayClosed)
{
    mvtest::CLogCapture log;
    std::unique_ptr<qe::CLevel> level = MakeLevel();
    qe::CScene* scene = level->FindScene("s");
    CVideoObject* loop = scene->GetVideo("loop");
    CVideoObject* once = scene->GetVideo("once");
    EXPECT_FALSE(loop->IsStarted());
    EXPECT_TRUE(once->IsStarted()) << "autoplay";
    EXPECT_TRUE(loop->IsLooped());
    loop->Play();
    EXPECT_TRUE(loop->IsStarted()) << "a looped video is started by playing";
    // The video is started but not playing, since its file cannot be opened; its duration is 0 and
    // it has no hit area.
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_EQ(loop->GetDuration(), 0u);
    EXPECT_FALSE(loop->HitTest(mv::core::CPoint(0, 0)));
    // Suspend keeps a looped video started but stops the autoplaying one; Stop clears the started
    // state even for a looped video.
    loop->Suspend();
    EXPECT_TRUE(loop->IsStarted()) << "a looped video stays started over a scene change";
    once->Suspend();
    EXPECT_FALSE(once->IsStarted());
    loop->Stop();
    EXPECT_FALSE(loop->IsStarted());
}

TEST(ClipVideoObjectTest, AFullSceneChangeSuspendsVideosAMiniSceneDoesNot)
{
    mvtest::CLogCapture log;
    std::unique_ptr<qe::CLevel> level = MakeLevel();
    qe::CScene* scene = level->FindScene("s");
    CVideoObject* once = scene->GetVideo("once");
    qe::CSceneView view;
    view.SetScene(scene);
    // Moving to m, the mini scene in this test, leaves the video started.
    view.SetScene(level->FindScene("m"));
    EXPECT_TRUE(once->IsStarted());
    view.SetScene(scene);
    // Returning to s and then moving to t is a full change, and it suspends the video that is not
    // looped.
    view.SetScene(level->FindScene("t"));
    EXPECT_FALSE(once->IsStarted());
    // The group's video has flags 3, which makes it looped, so it stays started through the same
    // change.
    CVideoObject* inner = scene->GetGroup("g")->GetVideo("inner");
    EXPECT_TRUE(inner->IsStarted()) << "looped: kept for the scene's return";
}

TEST(ClipVideoObjectTest, StopVideoAndPlayAnimationCommands)
{
    mvtest::CLogCapture log;
    std::unique_ptr<qe::CLevel> level = MakeLevel();
    qe::CScene* scene = level->FindScene("s");
    qe::SCommandNode stop;
    stop.m_Name = "stop_video";
    // p1 names the video to stop, and the command finishes at once.
    stop.m_Arguments.push_back({mv::core::CFixedString("p1"), mv::core::CFixedString("once")});
    EXPECT_TRUE(qe::scripts::CCommandFactory::Instance().Create(stop, scene, nullptr)->IsFinished());
    EXPECT_FALSE(scene->GetVideo("once")->IsStarted());

    qe::SCommandNode play;
    play.m_Name = "play_animation";
    play.m_Arguments.push_back({mv::core::CFixedString("p1"), mv::core::CFixedString("still")});
    EXPECT_TRUE(qe::scripts::CCommandFactory::Instance().Create(play, scene, nullptr)->IsFinished())
        << "a clip without one-shot parts waits 0 ms";
    // still is now running, even though its record had animation flags 0.
    EXPECT_TRUE(scene->GetClip("still")->IsRunning());
    // Adding p2 with 300 makes the same command wait instead of finishing at creation.
    play.m_Arguments.push_back({mv::core::CFixedString("p2"), mv::core::CFixedString("300")});
    EXPECT_FALSE(qe::scripts::CCommandFactory::Instance().Create(play, scene, nullptr)->IsFinished());
}

} // namespace
