// A block whose command begins with a wait (a pause before its line) has not begun to change the
// game while it waits: the player's clicks go on and a snapshot may be taken. Running the scripts
// to rest, as leaving the game does, ends waits and fades at once, block after block.

#include "core/Point.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/quest/QuestTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;

// The lock's action hides the picture and waits a second (it acts); the lamp, fed by it, waits two
// seconds and fades in (it paces first); the bell rope's action hides the bell at once. The chain's
// action waits a second, and then the chime rings for a second; its end starts a block that comes
// before it in the scripts, which waits a second and hides the chime.
std::string PacingQuestXml()
{
    return questtest::QuestXml(
        R"(<level id="L1"><scene id="hall" guid="H" flags="1" size="1366 768" work_area="0 0 1366 768"/></level>)",
        R"(<scene_content guid="H"><objects>
          <image id="picture" guid="P1" image_id="no_such_texture" offset="600 300" size="100 100"/>
          <image id="lamp" guid="P2" object_flags="2" image_id="no_such_texture" offset="900 300" size="100 100"/>
          <image id="bell" guid="P3" image_id="no_such_texture" offset="150 550" size="100 100"/>
          <image id="chime" guid="P4" image_id="no_such_texture" offset="1000 550" size="100 100"/>
          <area id="rope" guid="L2"><point offset="100 500"/><point offset="200 500"/><point offset="200 600"/><point offset="100 600"/></area>
          <area id="lock" guid="L1"><point offset="300 100"/><point offset="400 100"/><point offset="400 200"/><point offset="300 200"/></area>
          <area id="chain" guid="L3"><point offset="1100 100"/><point offset="1200 100"/><point offset="1200 200"/><point offset="1100 200"/></area>
        </objects><scripts>
          <action_block guid="A1" id="open_lock" object="lock" active_object="">
            <correct_commands><sequence><hide p1="picture"/><sleep p1="1000"/></sequence></correct_commands>
          </action_block>
          <auto_action_block guid="A2" id="lamp_lit">
            <commands><sequence><sleep p1="2000"/><show p1="lamp" p2="500"/></sequence></commands>
            <unblock_inputs><input guid="A1"/></unblock_inputs>
          </auto_action_block>
          <action_block guid="A3" id="ring_bell" object="rope" active_object="">
            <correct_commands><hide p1="bell"/></correct_commands>
          </action_block>
          <action_block guid="A4" id="pull_chain" object="chain" active_object="">
            <correct_commands><sleep p1="1000"/></correct_commands>
          </action_block>
          <auto_action_block guid="A5" id="chime_silenced">
            <commands><sequence><sleep p1="1000"/><hide p1="chime"/></sequence></commands>
            <unblock_inputs><input guid="A6"/></unblock_inputs>
          </auto_action_block>
          <auto_action_block guid="A6" id="chime_rung">
            <commands><sleep p1="1000"/></commands>
            <unblock_inputs><input guid="A4"/></unblock_inputs>
          </auto_action_block>
        </scripts></scene_content>)");
}

class ScriptPacingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(questtest::LoadQuest(PacingQuestXml()));
        m_Level = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, &m_Owner);
        ASSERT_NE(m_Level, nullptr);
        m_Hall = m_Level->FindScene("hall");
        Frame();
    }

    void Frame(double ms = 50)
    {
        m_Clock.Step(ms);
        m_Level->UpdateScripts();
    }
    void Frames(double ms)
    {
        for (double done = 0; done < ms; done += 50)
            Frame();
    }
    bool Shown(const char* id) const { return !m_Hall->FindObject(id)->HasFlags(qe::kObjectHidden); }
    bool ClickLock() { return m_Hall->OnClick(CPoint(350, 150), ""); }
    bool ClickBell() { return m_Hall->OnClick(CPoint(150, 550), ""); }
    bool ClickChain() { return m_Hall->OnClick(CPoint(1150, 150), ""); }

    questtest::CCountingOwner m_Owner;
    questtest::CStepClock m_Clock;
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Hall = nullptr;
};

TEST_F(ScriptPacingTest, AWaitBeforeABlocksFirstStepLeavesTheClicksAndAllowsASnapshot)
{
    ASSERT_TRUE(ClickLock());
    EXPECT_TRUE(m_Level->IsScriptActing());
    EXPECT_FALSE(ClickBell()) << "the lock's action is in the middle of its steps";

    Frames(1000);
    EXPECT_TRUE(m_Level->IsScriptBusy()) << "the lamp waits";
    EXPECT_FALSE(m_Level->IsScriptActing());
    EXPECT_EQ(m_Owner.m_Stores, 1) << "the lock's action is kept once it is done";
    EXPECT_TRUE(ClickBell());
    EXPECT_FALSE(Shown("bell"));

    Frames(1000);
    EXPECT_FALSE(Shown("lamp"));
    Frames(1000);
    EXPECT_TRUE(Shown("lamp"));
    EXPECT_TRUE(m_Level->IsScriptActing()) << "the lamp fades in";
    Frames(500);
    EXPECT_FALSE(m_Level->IsScriptBusy());
    EXPECT_EQ(m_Owner.m_Stores, 3) << "and the bell and the lamp";
}

TEST_F(ScriptPacingTest, RunningToRestEndsWaitsAndFadesBlockAfterBlock)
{
    ASSERT_TRUE(ClickLock());
    m_Level->RunScriptsToRest();
    EXPECT_FALSE(m_Level->IsScriptBusy());
    EXPECT_FALSE(Shown("picture"));
    EXPECT_TRUE(Shown("lamp"));
    EXPECT_EQ(m_Hall->FindObject("lamp")->GetOpacity(), -1.0f) << "the fade is over";
    EXPECT_EQ(m_Owner.m_Stores, 2) << "each block kept as it ended";
    EXPECT_FALSE(ClickLock()) << "done";
}

// A pass goes through the blocks in their order: the wait that the chime's ending wait starts
// belongs to a block the pass has gone by, and ends in the next pass.
TEST_F(ScriptPacingTest, RunningToRestEndsAWaitThatAnEndingWaitStarts)
{
    ASSERT_TRUE(ClickChain());
    m_Level->RunScriptsToRest();
    EXPECT_FALSE(m_Level->IsScriptBusy());
    EXPECT_FALSE(Shown("chime"));
}

} // namespace
