/*
 * Drives a level built from the small test quest through clicks, hover queries, frame updates and
 * a save and reload, checking how scripts run and how they hold back input. The fixture loads the
 * quest, creates level L1 with a counting owner, finds the hall scene and puts it in a 1366 by 768
 * view. Frame steps the clock, then updates the level's scripts, then updates the view. Script
 * state is read through IsScriptBusy, the busy count and the owner's store count, and scene state
 * through object visibility and hover info.
 */
#include "core/Point.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "quest/StateBuffer.h"
#include "quest/scripts/ActionMap.h"
#include "quest/scripts/LevelScripts.h"
#include "tests/quest/QuestTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;
using qe::CLevel;
using qe::CScene;

class ScriptRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // OpenedScenes is cleared after registering so that names recorded by an earlier test stay
        // out of the exact list TheExitOpensTheMiniScene compares.
        questtest::RegisterOpenScene();
        questtest::OpenedScenes().clear();
        ASSERT_TRUE(questtest::LoadQuest(questtest::SmallQuestXml()));
        m_Level = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, &m_Owner);
        ASSERT_NE(m_Level, nullptr);
        m_Hall = m_Level->FindScene("hall");
        m_View.SetViewSize(1366, 768);
        m_View.SetScene(m_Hall);
    }

    void Frame(double ms = 50)
    {
        // The clock moves before the scripts update so that a running sleep sees this frame's time
        // in the same update.
        m_Clock.Step(ms);
        m_Level->UpdateScripts();
        m_View.Update();
    }

    bool Picture() const { return m_Hall->FindObject("picture")->IsVisible(); }

    questtest::CCountingOwner m_Owner;
    questtest::CStepClock m_Clock;
    std::unique_ptr<CLevel> m_Level;
    CScene* m_Hall = nullptr;
    qe::CSceneView m_View;
};

TEST_F(ScriptRuntimeTest, UsingTheKeyRunsTheActionThenTheAutoAction)
{
    // With no block started, one frame leaves the level idle, which is the baseline for the clicks
    // below.
    Frame();
    EXPECT_FALSE(m_Level->IsScriptBusy());
    const CPoint lock(350, 150);
    EXPECT_FALSE(m_Hall->OnClick(lock, "")) << "the action needs the key";
    EXPECT_FALSE(m_Hall->OnClick(lock, "stone"));

    // Only the key starts the lock's action: the hide takes effect inside OnClick, and the sleep
    // that follows keeps one script busy.
    EXPECT_TRUE(m_Hall->OnClick(lock, "key"));
    EXPECT_FALSE(Picture()) << "hidden at once, then the sequence sleeps";
    EXPECT_TRUE(m_Level->IsScriptBusy());
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 1);
    EXPECT_FALSE(m_Hall->OnClick(lock, "key")) << "clicks are refused while a script runs";
    EXPECT_FALSE(m_Hall->OnClick(CPoint(550, 550), "")) << "the exit too";
    // Nothing is stored while the action is still running.
    EXPECT_EQ(m_Owner.m_Stores, 0);

    // The sleep outlasts one 60 ms frame but is over by the second, 120 ms in all; only then does
    // the fed auto block run, the level fall idle and the store happen.
    Frame(60);
    EXPECT_TRUE(m_Level->IsScriptBusy());
    Frame(60);
    EXPECT_FALSE(m_Level->IsScriptBusy());
    EXPECT_EQ(m_Owner.m_Stores, 1) << "the state is stored once when the level falls idle";
    EXPECT_TRUE(Picture()) << "the auto action fed by the action showed the picture";
    EXPECT_FALSE(m_Hall->OnClick(lock, "key")) << "done";
}

TEST_F(ScriptRuntimeTest, TheExitOpensTheMiniScene)
{
    Frame();
    CScene* box = nullptr;
    CScene* scenes[4] = {};
    // The hall has one exit into a mini scene and no plain scene exit.
    EXPECT_EQ(m_Hall->GetExitMiniscenes(scenes, 4), 1);
    EXPECT_EQ(scenes[0], m_Level->FindScene("box"));
    EXPECT_EQ(m_Hall->GetExitScenes(scenes, 4), 0);

    // Hovering over the exit area reports false here, yet GetHoverInfo still names boxarea with
    // the mini scene kind, and the target scene is box.
    EXPECT_TRUE(m_Hall->UpdateHover(CPoint(550, 550), "") == false);
    qe::CSceneObject* hovered = nullptr;
    EXPECT_EQ(m_Hall->GetHoverInfo(hovered), qe::scripts::kHoverMiniscene);
    EXPECT_EQ(hovered, m_Hall->FindObject("boxarea"));
    box = m_Hall->GetHoverTargetScene();
    EXPECT_EQ(box, m_Level->FindScene("box"));

    EXPECT_TRUE(m_Hall->OnClick(CPoint(550, 550), ""));
    EXPECT_EQ(questtest::OpenedScenes(), std::vector<std::string>{"box"});
    EXPECT_FALSE(m_Level->IsScriptBusy());
    EXPECT_EQ(m_Hall->GetExitMiniscenes(scenes, 4), 1) << "an exit is available again once it has run";
}

TEST_F(ScriptRuntimeTest, HoverKindsFollowTheHeldItem)
{
    Frame();
    qe::CSceneObject* object = nullptr;
    // The hover kind depends on the held item: the key over the lock gives the held item kind, an
    // empty hand the other item kind, and a point off every object gives nothing with a null
    // object.
    m_Hall->UpdateHover(CPoint(350, 150), "key");
    EXPECT_EQ(m_Hall->GetHoverInfo(object), qe::scripts::kHoverActionHeldItem);
    EXPECT_EQ(object, m_Hall->FindObject("lock"));
    m_Hall->UpdateHover(CPoint(350, 150), "");
    EXPECT_EQ(m_Hall->GetHoverInfo(object), qe::scripts::kHoverActionOtherItem);
    m_Hall->UpdateHover(CPoint(150, 150), "key");
    EXPECT_EQ(m_Hall->GetHoverInfo(object), qe::scripts::kHoverNothing);
    EXPECT_EQ(object, nullptr);
    // FindHintAction finds the lock for the key, and nothing for the stone.
    EXPECT_EQ(m_Hall->FindHintAction("key", true), m_Hall->FindObject("lock"));
    EXPECT_EQ(m_Hall->FindHintAction("stone", false), nullptr);
}

TEST_F(ScriptRuntimeTest, StateReloadsInAFreshLevel)
{
    Frame();
    ASSERT_TRUE(m_Hall->OnClick(CPoint(350, 150), "key"));
    Frame(200);
    Frame();
    ASSERT_FALSE(m_Level->IsScriptBusy());
    // A depth that the scripts never set, so reading it back proves the scene's own state travels
    // through the buffer.
    m_Hall->FindObject("door")->SetDepth(3.5f);
    qe::CStateBuffer buffer;
    buffer.Allocate(m_Level->GetStateSize());
    buffer.Rewind();
    // The buffer is sized by GetStateSize and filled from the start; the expected size below sums
    // to 282 bytes.
    ASSERT_TRUE(m_Level->SaveState(buffer));
    // Scenes: 4 + (8 + 8 + 4 * 24) + (8 + 8 + 24); scripts: 4 + (12 + 3 * 9) + 12, and the blocks'
    // held places 8 + 3 * 16 with the places' own bytes: a head of 4 and the most a path takes, 6 in
    // the key's sequence of two commands and 1 in the auto block's one command; none for the scene
    // block without commands.
    EXPECT_EQ(m_Level->GetStateSize(),
              4u + (8 + 8 + 96) + (8 + 8 + 24) + 4 + (12 + 27) + 12 + (8 + 48 + (4 + 6) + (4 + 1)));

    // A second level with its own owner, so stores from the first level cannot be counted.
    questtest::CCountingOwner owner;
    std::unique_ptr<CLevel> fresh = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, &owner);
    ASSERT_TRUE(fresh->LoadState(buffer.GetData(), buffer.GetSize()));
    CScene* hall = fresh->FindScene("hall");
    EXPECT_FLOAT_EQ(hall->FindObject("door")->GetDepth(), 3.5f);
    // The visit count comes from the buffer, since the fresh level's hall has never been entered.
    EXPECT_EQ(hall->GetVisits(), 1u);
    // One update after loading, so that any block the loaded state left runnable would get its
    // chance to start.
    fresh->UpdateScripts();
    EXPECT_FALSE(hall->OnClick(CPoint(350, 150), "key")) << "the action stays done";
    EXPECT_TRUE(hall->FindObject("picture")->IsVisible());
    EXPECT_FALSE(fresh->IsScriptBusy());
    EXPECT_EQ(owner.m_Stores, 0) << "restoring runs nothing";
}

} // namespace
