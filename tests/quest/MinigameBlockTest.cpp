#include "quest/scripts/MinigameBlock.h"
#include "quest/Guid.h"
#include "quest/Level.h"
#include "quest/MinigameBase.h"
#include "quest/MinigameFactory.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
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
    qe::CSceneObject* GetHintTarget(const char* item) override
    {
        return std::string(item) == "key" && GetScene() ? GetScene()->FindObject("a") : nullptr;
    }
    int m_Inits = 0;
    int m_Solves = 0;
};

std::vector<std::unique_ptr<CMinigameBase>>& Kept()
{
    static std::vector<std::unique_ptr<CMinigameBase>> minigames;
    return minigames;
}

CMinigameBase* MakePuzzle(const char*)
{
    return new CTestPuzzle();
}

void Keep(const char*, CMinigameBase* minigame, void*)
{
    Kept().emplace_back(minigame);
}

class MinigameBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kept().clear();
        qe::CMinigameFactory::Instance().Register("puzzle", MakePuzzle);
        qe::CMinigameFactory::Instance().SetCreateHook(Keep, nullptr);
        ASSERT_TRUE(questtest::LoadQuest(questtest::QuestXml(
            R"(<level id="L1"><scene id="s" guid="S" flags="1"/><scene id="m" guid="M" flags="2"/></level>)",
            R"(<scene_content guid="S"><objects><area id="a" guid="a"/><area id="b" guid="b"/></objects><scripts>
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
        m_Level.reset();
        Kept().clear();
        qe::CMinigameFactory::Instance().SetCreateHook(nullptr, nullptr);
    }

    CTestPuzzle* Puzzle() const
    {
        return Kept().empty() ? nullptr : static_cast<CTestPuzzle*>(Kept()[0].get());
    }

    questtest::CCountingOwner m_Owner;
    std::unique_ptr<qe::CLevel> m_Level;
};

TEST_F(MinigameBlockTest, AnUnblockedMinigameOpensAtStartAndTalksToItsBlock)
{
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
    EXPECT_EQ(scene->FindHintAction("key", true), scene->FindObject("a")) << "the minigame's hint target";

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
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 1) << "a second report changes nothing";
    EXPECT_FALSE(Puzzle()->IsDone());
    m_Level->UpdateScripts();
    EXPECT_TRUE(Puzzle()->IsDone());
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 0);
    EXPECT_EQ(m_Owner.m_Stores, 1);
    EXPECT_TRUE(m_Level->FindScene("s")->FindObject("a")->HasFlags(qe::kObjectHidden)) << "its output ran";
    EXPECT_NE(log.Text().find("Minigame is not registered: 'unknown_puzzle'"), std::string::npos);
    Puzzle()->Complete();
    m_Level->UpdateScripts();
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 0) << "never below 0, never stuck above";
}

TEST_F(MinigameBlockTest, SkippingSolvesThePuzzleWithoutABusyCount)
{
    m_Level->UpdateScripts();
    ASSERT_NE(Puzzle(), nullptr);
    qe::scripts::CMinigameBlock* block = Puzzle()->GetBlock();
    block->Execute();
    EXPECT_EQ(Puzzle()->m_Solves, 1);
    m_Level->UpdateScripts();
    EXPECT_TRUE(block->IsDone());
    EXPECT_EQ(block->GetMinigame(), nullptr) << "the block forgets a finished minigame";
    EXPECT_EQ(m_Level->GetScripts()->GetBusyCount(), 0);
}

} // namespace
