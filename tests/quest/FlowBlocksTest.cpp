/*
 * Tests the flow blocks of the script system: each test builds a quest whose hall holds four
 * clickable squares and the given blocks, makes a level of it, drives it by script updates, clicks
 * and scene views, and checks which squares end up hidden. Every level is made right after its own
 * quest is loaded, so it holds only that test's scripts. The helpers below reach objects of the
 * scene "hall" only.
 */
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "quest/scripts/LevelScripts.h"
#include "tests/quest/QuestTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using qe::CLevel;
using qe::CScene;

// The area "o<n>": a 100-unit square at x = 200 (n - 1).
std::string Square(int n)
{
    // For n = 3, x is 400 and the square spans 400 to 500; squares sit 200 apart, leaving a
    // 100-unit gap so no click reaches a neighbour.
    const int x = 200 * (n - 1);
    // The id serves as the guid too, so the squares' guids can never clash with the blocks' guids
    // used in the tests.
    const std::string id = "o" + std::to_string(n);
    return "<area id=\"" + id + "\" guid=\"" + id + "\"><point offset=\"" + std::to_string(x) +
           " 0\"/><point offset=\"" + std::to_string(x + 100) + " 0\"/><point offset=\"" +
           std::to_string(x + 100) + " 100\"/><point offset=\"" + std::to_string(x) + " 100\"/></area>";
}

// A level whose hall holds the given blocks and the squares "o1" to "o4", and an empty second
// scene "yard".
std::unique_ptr<CLevel> MakeLevel(const std::string& scripts, questtest::CCountingOwner* owner = nullptr)
{
    // The yard has no objects and no scripts; it only serves as a second scene the view can move
    // to.
    const std::string xml = questtest::QuestXml(
        R"(<level id="L1"><scene id="hall" guid="H" flags="1"/><scene id="yard" guid="Y"/></level>)",
        R"(<scene_content guid="H"><objects>)" + Square(1) + Square(2) + Square(3) + Square(4) +
            R"(</objects><scripts>)" + scripts +
            R"(</scripts></scene_content><scene_content guid="Y"><objects/><scripts/></scene_content>)");
    // The level is made from the quest just loaded, so the load must come first; a failed load is
    // reported but the level is still asked for.
    EXPECT_TRUE(questtest::LoadQuest(xml));
    return qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, owner);
}

bool Hidden(const CLevel& level, const char* id)
{
    // Hidden reads only the hidden flag, so other flags set on a square do not change the answer.
    return level.FindScene("hall")->FindObject(id)->HasFlags(qe::kObjectHidden);
}

// A click in the middle of square n with the item.
bool Click(CLevel& level, int n, const char* item)
{
    // For n = 2 the click lands at (250, 50), the middle of o2's square from 200 to 300.
    return level.FindScene("hall")->OnClick(mv::core::CPoint(200 * (n - 1) + 50, 50), item);
}

TEST(FlowBlocksTest, AnAutoActionWithoutInputsFiresAtTheFirstUpdate)
{
    std::unique_ptr<CLevel> level = MakeLevel(
        R"(<auto_action_block guid="a" id="a"><commands><hide p1="o1"/></commands></auto_action_block>)");
    // Nothing fires when the level is made; the block waits for the first update.
    EXPECT_FALSE(Hidden(*level, "o1"));
    level->UpdateScripts();
    EXPECT_TRUE(Hidden(*level, "o1"));
}

TEST(FlowBlocksTest, AnAutoActionWithoutCommandsCompletesAtOnce)
{
    // Block a has no commands, yet b, which waits on it, hides o2 within the same single update.
    std::unique_ptr<CLevel> level = MakeLevel(R"(
        <auto_action_block guid="a" id="a"/>
        <auto_action_block guid="b" id="b"><commands><hide p1="o2"/></commands><unblock_inputs><i guid="a"/></unblock_inputs></auto_action_block>)");
    level->UpdateScripts();
    EXPECT_TRUE(Hidden(*level, "o2"));
    EXPECT_FALSE(level->IsScriptBusy());
}

TEST(FlowBlocksTest, AnOrBlockFiresAtTheFirstOfItsInputs)
{
    // No block has the guid "c", so the or block can only fire through a or b.
    std::unique_ptr<CLevel> level = MakeLevel(R"(
        <auto_action_block guid="a" id="a"><commands><hide p1="o1"/></commands></auto_action_block>
        <auto_action_block guid="b" id="b"><commands><hide p1="o2"/></commands></auto_action_block>
        <or_block guid="or" id="or"><inputs><i guid="a"/><i guid="b"/><i guid="c"/></inputs></or_block>
        <auto_action_block guid="n" id="n"><commands><sequence><hide p1="o3"/><show p1="o1"/></sequence></commands><unblock_inputs><i guid="or"/></unblock_inputs></auto_action_block>)");
    level->UpdateScripts();
    EXPECT_TRUE(Hidden(*level, "o3"));
    // a hides o1 and n's sequence shows it again, so o1 visible means n ran after a.
    EXPECT_FALSE(Hidden(*level, "o1"))
        << "its output ran after the first input hid o1, though \"c\" never came";
}

TEST(FlowBlocksTest, AGroupHoldsItsMembersUntilItsUnblockInputsComplete)
{
    std::unique_ptr<CLevel> level = MakeLevel(R"(
        <group guid="g" id="g"><unblock_inputs><i guid="k"/></unblock_inputs>
          <column><auto_action_block guid="m" id="m"><commands><hide p1="o1"/></commands></auto_action_block></column></group>
        <group guid="free" id="free"><column><auto_action_block guid="f" id="f"><commands><hide p1="o3"/></commands></auto_action_block></column></group>
        <environment_block guid="k" id="k" object="o2"><commands active_object="key"><hide p1="o2"/></commands></environment_block>)");
    level->UpdateScripts();
    EXPECT_FALSE(Hidden(*level, "o1"));
    EXPECT_TRUE(Hidden(*level, "o3")) << "a group without unblock inputs leaves its members free";
    // The stone is not the item the environment block asks for, so the click is refused and the
    // group stays held.
    EXPECT_FALSE(Click(*level, 2, "stone"));
    EXPECT_TRUE(Click(*level, 2, "key"));
    EXPECT_TRUE(Hidden(*level, "o2"));
    EXPECT_TRUE(Hidden(*level, "o1")) << "the environment block unblocked the group's member";
}

TEST(FlowBlocksTest, ASceneEventForTheCloseEventFiresWhenTheViewLeaves)
{
    std::unique_ptr<CLevel> level = MakeLevel(R"(
        <scene_event_block guid="c" id="closed" event="close"><commands><hide p1="o1"/></commands></scene_event_block>
        <scene_event_block guid="o" id="opened" event="open"><commands><hide p1="o2"/></commands></scene_event_block>)");
    level->UpdateScripts();
    qe::CSceneView view;
    // Opening the hall in the view fires the open event; moving the view to the yard fires the
    // close event.
    view.SetScene(level->FindScene("hall"));
    EXPECT_TRUE(Hidden(*level, "o2"));
    EXPECT_FALSE(Hidden(*level, "o1"));
    view.SetScene(level->FindScene("yard"));
    EXPECT_TRUE(Hidden(*level, "o1"));
}

TEST(FlowBlocksTest, ACycleRestartsItsMembersWhenTheLoopCompletes)
{
    questtest::CCountingOwner owner;
    std::unique_ptr<CLevel> level = MakeLevel(R"(
        <cycle guid="cy" id="cy"><loop_blocks><i guid="act"/></loop_blocks>
          <column><action_block guid="act" id="act" object="o1"><correct_commands><hide p1="o2"/></correct_commands></action_block></column></cycle>
        )",
                                              &owner);
    level->UpdateScripts();
    for (int round = 0; round < 3; ++round)
    {
        // The flag is cleared each round, so the hide seen afterwards must come from this round's
        // run.
        level->FindScene("hall")->FindObject("o2")->RemoveFlags(qe::kObjectHidden);
        EXPECT_TRUE(Click(*level, 1, "")) << round;
        EXPECT_TRUE(Hidden(*level, "o2")) << "the member ran again after the cycle reset it, round " << round;
    }
    EXPECT_FALSE(level->IsScriptBusy());
    // The owner is asked to store once for each of the three completed loops.
    EXPECT_EQ(owner.m_Stores, 3);
}

} // namespace
