/*
 * Drives a CMinigameBlock through a level's scripts with a test puzzle. The factory creates
 * puzzles by name, and a create hook hands each created minigame to Kept, which owns it, so tests
 * reach the puzzle through Puzzle(). Scene "s" has block "P" opening the puzzle, block "Q" naming
 * an unregistered minigame, and an auto action "after" whose unblock inputs name "P". Tests go
 * from the UpdateScripts that opens the minigame, through Complete or Execute, to the next
 * UpdateScripts that marks the block done. The last test adds a save and load in which a done
 * puzzle lays out its scene at StartScripts.
 */
#include "quest/scripts/MinigameBlock.h"
#include "quest/Guid.h"
#include "quest/Level.h"
#include "quest/MinigameBase.h"
#include "quest/MinigameFactory.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/scripts/ActionMap.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using qe::CMinigameBase;

// A puzzle that counts its calls and points its hint at the area "a" for the item "key".
class CTestPuzzle : public CMinigameBase
{
public:
    void Init() override { ++m_Inits; }
    void Solve() override { ++m_Solves; }
    // Moves the image "i" and hides every object of its scene.
    void LayOutSolved() override
    {
        // The count is static because the minigame that lays out never reaches Kept, so no
        // reachable instance could hold it.
        ++s_LayOuts;
        GetScene()->FindObject("i")->SetPosition(40.0f, 30.0f);
        for (qe::CSceneObject* object : GetScene()->GetObjects())
            object->AddFlags(qe::kObjectHidden);
    }
    qe::CSceneObject* GetHintTarget(const char* item) override
    {
        // Only the item "key" gets a target, and only while the puzzle has a scene.
        return std::string(item) == "key" && GetScene() ? GetScene()->FindObject("a") : nullptr;
    }
    int m_Inits = 0;
    int m_Solves = 0;
    static inline int s_LayOuts = 0;
};

std::vector<std::unique_ptr<CMinigameBase>>& Kept()
{
    // Owns every minigame the create hook hands over. The static vector outlives each test, so
    // SetUp and TearDown clear it.
    static std::vector<std::unique_ptr<CMinigameBase>> minigames;
    return minigames;
}

CMinigameBase* MakePuzzle(const char*)
{
    // Creates a fresh puzzle on every call; it is owned by Kept only when the create hook takes
    // it.
    return new CTestPuzzle();
}

void Keep(const char*, CMinigameBase* minigame, void*)
{
    // Wrapping the raw pointer in a unique_ptr makes Kept the owner.
    Kept().emplace_back(minigame);
}

class MinigameBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kept().clear();
        CTestPuzzle::s_LayOuts = 0;
        // The puzzle is registered before the quest loads and the level is created, so block "P"
        // can make it. "unknown_puzzle" stays unregistered, and the completion test expects that
        // to be logged.
        qe::CMinigameFactory::Instance().Register("puzzle", MakePuzzle);
        qe::CMinigameFactory::Instance().SetCreateHook(Keep, nullptr);
        ASSERT_TRUE(questtest::LoadQuest(questtest::QuestXml(
            R"(<level id="L1"><scene id="s" guid="S" flags="1"/><scene id="m" guid="M" flags="2"/></level>)",
            R"(<scene_content guid="S"><objects><area id="a" guid="a"/><area id="b" guid="b"/><image id="i" guid="i"/></objects><scripts>
                <minigame_block guid="P" id="p" minigame="puzzle"><arguments><x key="size" value="3"/></arguments>
                  <commands><hide p1="b"/></commands></minigame_block>
                <minigame_block guid="Q" id="q" minigame="unknown_puzzle"><unblock_inputs><i guid="P"/></unblock_inputs></minigame_block>
                <auto_action_block guid="A" id="after"><commands><hide p1="a"/></commands><unblock_inputs><i guid="P"/></unblock_inputs></auto_action_block>
              </scripts></scene_content><scene_content guid="M"><objects/><scripts/></scene_content>)")));
        m_Level = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, &m_Owner);
        ASSERT_NE(m_Level, nullptr);
    }

    void TearDown() override
    {
        // The level is released before the kept minigames are freed, and the hook is cleared so
        // later tests get a factory without it.
        m_Level.reset();
        Kept().clear();
        qe::CMinigameFactory::Instance().SetCreateHook(nullptr, nullptr);
    }

    CTestPuzzle* Puzzle() const
    {
        // Only "puzzle" is registered, so the first kept minigame is the test puzzle and the
        // static_cast holds. The result is null until the first UpdateScripts opens the puzzle.
        return Kept().empty() ? nullptr : static_cast<CTestPuzzle*>(Kept()[0].get());
    }

    questtest::CCountingOwner m_Owner;
    std::unique_ptr<qe::CLevel> m_Level;
};

TEST_F(MinigameBlockTest, AnUnblockedMinigameOpensAtStartAndTalksToItsBlock)
{
    // The first update opens the unblocked block "P", which creates its minigame and initialises
    // it once with the block's arguments.
    m_Level->UpdateScripts();
    ASSERT_NE(Puzzle(), nullptr);
    EXPECT_EQ(Puzzle()->m_Inits, 1);
    EXPECT_EQ(Puzzle()->GetArgumentCount(), 1);
    EXPECT_EQ(Puzzle()->GetArguments()[0].m_Value, "3");
    EXPECT_STREQ(Puzzle()->GetMinigameName(), "puzzle");
    EXPECT_TRUE(Puzzle()->IsInMainScene());
    EXPECT_EQ(Puzzle()->GetBlockGuid(), qe::PackGuid("P"));
    EXPECT_TRUE(Puzzle()->AreConditionsMet());
    qe::CScene* scene = m_Level->FindScene("s");
    // FindHintAction asks the open minigame, so GetHintTarget's area "a" comes back for "key".
    EXPECT_EQ(scene->FindHintAction("key", true), scene->FindObject("a")) << "the minigame's hint target";

    // RunCommands runs the block's own commands, hiding "b" at once.
    Puzzle()->RunCommands();
    EXPECT_TRUE(scene->FindObject("b")->HasFlags(qe::kObjectHidden));
    EXPECT_TRUE(Puzzle()->AreCommandsFinished());
}

TEST_F(MinigameBlockTest, CompletionIsCountedBusyOnceAndSignalsAtTheNextUpdate)
{
    mvtest::CLogCapture log;
    m_Level->UpdateScripts();
    ASSERT_NE(Puzzle(), nullptr);
    Puzzle()->Complete();
    Puzzle()->Complete();
    // Complete raises the busy count once, and a second call before the next update adds nothing.
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 1) << "a second report changes nothing";
    EXPECT_FALSE(Puzzle()->IsDone());
    // Being done, the busy drop, one store to the owner and the unblocked auto action "after" all
    // wait for this update.
    m_Level->UpdateScripts();
    EXPECT_TRUE(Puzzle()->IsDone());
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 0);
    EXPECT_EQ(m_Owner.m_Stores, 1);
    EXPECT_TRUE(m_Level->FindScene("s")->FindObject("a")->HasFlags(qe::kObjectHidden)) << "its output ran";
    EXPECT_NE(log.Text().find("Minigame is not registered: 'unknown_puzzle'"), std::string::npos);
    // A Complete after the block is done must not make the scripts busy again.
    Puzzle()->Complete();
    m_Level->UpdateScripts();
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 0) << "never below 0, never stuck above";
}

TEST_F(MinigameBlockTest, SkippingSolvesThePuzzleWithoutABusyCount)
{
    m_Level->UpdateScripts();
    ASSERT_NE(Puzzle(), nullptr);
    qe::scripts::CMinigameBlock* block = Puzzle()->GetBlock();
    // Execute solves the puzzle through Solve and leaves the busy count untouched.
    block->Execute();
    EXPECT_EQ(Puzzle()->m_Solves, 1);
    m_Level->UpdateScripts();
    EXPECT_TRUE(block->IsDone());
    EXPECT_EQ(block->GetMinigame(), nullptr) << "the block forgets a finished minigame";
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 0);
}

// A save keeps the objects' flags, not their places: a puzzle loaded done lays its scene out once
// through a minigame of its own that no hook takes, and the flags stay as loaded.
TEST_F(MinigameBlockTest, APuzzleLoadedDoneLaysItsSceneOutAndKeepsTheLoadedFlags)
{
    m_Level->UpdateScripts();
    Puzzle()->GetBlock()->Execute();
    m_Level->UpdateScripts();
    m_Level->UpdateScripts();
    ASSERT_TRUE(m_Level->FindScene("s")->FindObject("a")->HasFlags(qe::kObjectHidden)) << "the answer ran";
    qe::CStateBuffer saved;
    saved.Allocate(m_Level->GetStateSize());
    ASSERT_TRUE(m_Level->SaveState(saved));
    // Clearing Kept frees the first level's minigame, so any minigame seen later comes from the
    // loaded level.
    Kept().clear();

    std::unique_ptr<qe::CLevel> loaded = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, &m_Owner);
    // The buffer was not rewound, so its position gives the number of bytes the save wrote.
    ASSERT_TRUE(loaded->LoadState(saved.GetData(), saved.GetPosition()));
    EXPECT_EQ(CTestPuzzle::s_LayOuts, 0) << "not before the scripts start";
    loaded->StartScripts();
    EXPECT_EQ(CTestPuzzle::s_LayOuts, 1);
    EXPECT_TRUE(Kept().empty()) << "no hook takes the minigame that lays out";
    const qe::CScene* scene = loaded->FindScene("s");
    EXPECT_FLOAT_EQ(scene->FindObject("i")->GetPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(scene->FindObject("i")->GetPosition().y, 30.0f);
    // LayOutSolved hid every object, yet only "a", which was hidden in the save, stays hidden,
    // while the position of "i" keeps the laid-out value.
    EXPECT_TRUE(scene->FindObject("a")->HasFlags(qe::kObjectHidden));
    EXPECT_FALSE(scene->FindObject("b")->HasFlags(qe::kObjectHidden));
    EXPECT_FALSE(scene->FindObject("i")->HasFlags(qe::kObjectHidden));
    // Later updates do not lay the scene out again.
    loaded->UpdateScripts();
    EXPECT_EQ(CTestPuzzle::s_LayOuts, 1) << "once";
}

} // namespace
