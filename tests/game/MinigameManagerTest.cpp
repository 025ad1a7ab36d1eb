/*
 * Tests the minigame manager on a two-scene quest level built from scene-content text. Each block
 * there creates a CMinigameProbe, registered as "test_probe", which records its calls, presses,
 * updates and save record. Each test builds the content, shows a scene and runs one frame so that
 * the blocks open. It then checks when minigames activate, how presses are routed, when completed
 * ones are removed, the live and active caps, and the save layout. Probes are reached by their
 * index in the manager's live list, so the order of that list is what the assertions rest on.
 */
#include "game/minigames/MinigameManager.h"
#include "core/Point.h"
#include "quest/MinigameFactory.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "tests/game/MinigameProbe.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using mvtest::CMinigameProbe;
using mvtest::CMinigameQuestLevel;

// Scene content with `roomBlocks` in the room and `hallBlocks` in the hall.
std::string Content(const std::string& roomBlocks, const std::string& hallBlocks = "")
{
    // Scene s1 holds `roomBlocks` and s2 holds `hallBlocks`, both with empty object lists. A call
    // with one string therefore puts every block in the room and leaves the hall without scripts.
    return "<scene_content guid=\"s1\"><objects/><scripts>" + roomBlocks +
           "</scripts></scene_content>\n<scene_content guid=\"s2\"><objects/><scripts>" + hallBlocks +
           "</scripts></scene_content>\n";
}

std::string Probe(const std::string& guid)
{
    // The block has no arguments, so the probe's fields keep their defaults until a test sets
    // them.
    return CMinigameQuestLevel::MinigameBlock(guid, "test_probe", {});
}

class MinigameManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without this registration the factory could not build a minigame for the "test_probe"
        // blocks that Probe writes.
        qe::CMinigameFactory::Instance().Register("test_probe", &CMinigameProbe::Create);
    }

    // Builds the level, shows `shown` and runs a first frame so that the blocks open.
    void Start(const std::string& content, const char* shown = "room")
    {
        // The save test calls Start a second time to build a fresh level, so probe pointers taken
        // before that call belong to the earlier build.
        ASSERT_TRUE(m_Level.Build(CMinigameQuestLevel::kRoomScenes, content));
        m_Level.Show(shown);
        m_Level.Frame();
    }

    CMinigameProbe* Live(uint32_t index)
    {
        // The result is dereferenced unchecked, so `index` must be below GetLiveCount and the live
        // minigame must be a probe.
        return dynamic_cast<CMinigameProbe*>(m_Level.Manager().GetLive(index));
    }

    CMinigameQuestLevel m_Level;
};

TEST_F(MinigameManagerTest, AMinigameOfTheSceneOnTopIsActivatedBeforeItsInit)
{
    // On the first frame the manager activates the probe of the shown scene before its block runs
    // Init, and the probe records exactly that order.
    Start(Content(Probe("m1")));
    ASSERT_EQ(m_Level.Manager().GetLiveCount(), 1u);
    EXPECT_EQ(Live(0)->m_Calls, "activate init ");
    EXPECT_EQ(m_Level.Manager().GetActiveCount(), 1u);
}

TEST_F(MinigameManagerTest, AMinigameOfAnotherSceneWaitsForItsScene)
{
    // Here the only block lives in the hall, while the room is shown.
    Start(Content("", Probe("m1")));
    ASSERT_EQ(m_Level.Manager().GetLiveCount(), 1u);
    EXPECT_EQ(Live(0)->m_Calls, "init ");
    EXPECT_EQ(m_Level.Manager().GetActiveCount(), 0u);
    m_Level.Show("hall");
    EXPECT_EQ(Live(0)->m_Calls, "init activate ");
    m_Level.Show("room");
    // Leaving the hall deactivates the probe but keeps it live; only the call order is checked.
    EXPECT_EQ(Live(0)->m_Calls, "init activate deactivate ");
}

TEST_F(MinigameManagerTest, TellsWhetherAnActiveMinigameLivesInAMiniscene)
{
    // The content adds a third scene, box, that holds m2. The assertions below show how the
    // manager treats it.
    ASSERT_TRUE(
        m_Level.Build(CMinigameQuestLevel::kRoomScenes +
                          std::string("<scene id=\"box\" guid=\"s3\" flags=\"2\" size=\"400 300\"/>\n"),
                      Content(Probe("m1")) + "<scene_content guid=\"s3\"><objects/><scripts>" + Probe("m2") +
                          "</scripts></scene_content>\n"));
    m_Level.Show("room");
    m_Level.Frame();
    EXPECT_TRUE(m_Level.Manager().HasActiveInScene(m_Level.Scene("room")));
    EXPECT_FALSE(m_Level.Manager().HasActiveInMiniscene(nullptr));
    m_Level.Show("box");
    // With box shown, a null argument already answers true, while room's minigame is no longer
    // active in either its scene or a miniscene.
    EXPECT_TRUE(m_Level.Manager().HasActiveInMiniscene(nullptr));
    EXPECT_TRUE(m_Level.Manager().HasActiveInMiniscene(m_Level.Scene("box")));
    EXPECT_FALSE(m_Level.Manager().HasActiveInMiniscene(m_Level.Scene("room")));
    EXPECT_FALSE(m_Level.Manager().HasActiveInScene(m_Level.Scene("room")));
}

TEST_F(MinigameManagerTest, APressHandledByTheFirstNeverReachesTheSecond)
{
    // Both probes are active. Presses are offered in live order, and the first probe to answer
    // true stops the search.
    Start(Content(Probe("m1") + Probe("m2")));
    ASSERT_EQ(m_Level.Manager().GetActiveCount(), 2u);
    EXPECT_TRUE(m_Level.Manager().OnMouseDown(mv::core::CPoint(10, 10)));
    EXPECT_EQ(Live(0)->m_Presses, 1);
    EXPECT_EQ(Live(1)->m_Presses, 0);
    Live(0)->m_Handles = false;
    // With m1 now declining, the same press passes on to m2, and the manager still reports it
    // handled.
    EXPECT_TRUE(m_Level.Manager().OnMouseDown(mv::core::CPoint(10, 10)));
    EXPECT_EQ(Live(1)->m_Presses, 1);
}

TEST_F(MinigameManagerTest, ACompletedMinigameStaysLiveUntilItsBlockIsDone)
{
    Start(Content(Probe("m1") + Probe("m2")));
    // The completion happens inside m1's press handler, but the manager removes a minigame only
    // after its block has been updated in a frame.
    Live(0)->m_CompleteOnPress = true;
    m_Level.Manager().OnMouseDown(mv::core::CPoint(10, 10));
    EXPECT_EQ(m_Level.Manager().GetLiveCount(), 2u) << "its block has not been updated yet";
    m_Level.Frame();
    ASSERT_EQ(m_Level.Manager().GetLiveCount(), 1u);
    EXPECT_EQ(m_Level.Manager().GetActiveCount(), 1u);
    // After the removal m2 sits at index 0 and shows no press, because m1 took the one press.
    EXPECT_EQ(Live(0)->m_Presses, 0) << "the second moved down";
}

TEST_F(MinigameManagerTest, OnlyFiveOfASceneAreActiveAndOnlyFiftyLive)
{
    std::string blocks;
    // There are 52 blocks in one scene. 50 become live, which leaves 2 not run, and only 5 of the
    // live ones become active.
    for (int i = 0; i < 52; ++i)
        blocks += Probe("m" + std::to_string(i));
    mvtest::CLogCapture log;
    Start(Content(blocks));
    EXPECT_EQ(m_Level.Manager().GetLiveCount(), 50u);
    EXPECT_EQ(m_Level.Manager().GetActiveCount(), 5u);
    EXPECT_NE(log.Text().find("not run: 50 minigames live"), std::string::npos);
    m_Level.Frame();
    // Start's frame plus this one give each active probe 2 updates. Index 5, the sixth live probe,
    // is beyond the five active ones and gets none.
    EXPECT_EQ(Live(5)->m_Updates, 0);
    EXPECT_EQ(Live(4)->m_Updates, 2);
}

TEST_F(MinigameManagerTest, SavesTheCountThenEachGuidAndRecordAndLoadsThemByGuid)
{
    Start(Content(Probe("m1") + Probe("m2")));
    Live(0)->m_Value = 11;
    Live(1)->m_Value = 22;
    qe::CStateBuffer buffer;
    buffer.Allocate(game::CMinigameManager::GetSaveSize());
    ASSERT_TRUE(m_Level.Manager().Save(buffer));
    // The layout is a 4-byte count, then an 8-byte guid and the record for each minigame. Each
    // probe record is 4 bytes, so 4 + 2 * 12 = 28.
    EXPECT_EQ(buffer.GetPosition(), 4u + 2 * (8 + 4));
    // 13204 = 4 + 50 * (8 + 256): the count plus the most live minigames, each with the largest
    // record allowed.
    EXPECT_EQ(game::CMinigameManager::GetSaveSize(), 13204u);

    // A new start whose minigames were created the other way round.
    Start(Content(Probe("m2") + Probe("m1")));
    qe::CStateReader reader(buffer.GetData(), buffer.GetPosition());
    // Records are matched to minigames by guid, not by position, so the values follow m1 and m2 to
    // their swapped indices.
    ASSERT_TRUE(m_Level.Manager().Load(reader));
    EXPECT_EQ(Live(0)->m_Value, 22u);
    EXPECT_EQ(Live(1)->m_Value, 11u);
}

TEST_F(MinigameManagerTest, LoadRefusesACountOrGuidThatMatchesNoLiveMinigame)
{
    Start(Content(Probe("m1")));
    Live(0)->m_Value = 5;
    qe::CStateBuffer empty;
    empty.Allocate(4);
    empty.WriteU32(0);
    qe::CStateReader none(empty.GetData(), empty.GetPosition());
    // A count of zero loads nothing and leaves the live probe's value untouched.
    EXPECT_TRUE(m_Level.Manager().Load(none)) << "a minigame made after the snapshot begins afresh";
    EXPECT_EQ(Live(0)->m_Value, 5u);

    qe::CStateBuffer more;
    more.Allocate(32);
    // This buffer claims two records while only one minigame is live.
    more.WriteU32(2)
        .WriteI64(Live(0)->GetBlockGuid())
        .WriteU32(7)
        .WriteI64(Live(0)->GetBlockGuid())
        .WriteU32(8);
    qe::CStateReader tooMany(more.GetData(), more.GetPosition());
    EXPECT_FALSE(m_Level.Manager().Load(tooMany));

    qe::CStateBuffer stranger;
    stranger.Allocate(16);
    stranger.WriteU32(1).WriteI64(12345).WriteU32(7);
    qe::CStateReader reader(stranger.GetData(), stranger.GetPosition());
    EXPECT_FALSE(m_Level.Manager().Load(reader)) << "an unread record would misalign what follows";

    Live(0)->m_Accepts = false;
    qe::CStateBuffer own;
    own.Allocate(16);
    // 16 bytes fit exactly: the count plus one 12-byte record.
    m_Level.Manager().Save(own);
    qe::CStateReader refused(own.GetData(), own.GetPosition());
    // The probe reads its record but returns false, and the manager passes that refusal on.
    EXPECT_FALSE(m_Level.Manager().Load(refused));
}

TEST_F(MinigameManagerTest, SavingWithNoneWritesTheCountOnlyAndAnOversizedRecordIsRefused)
{
    Start(Content(""));
    qe::CStateBuffer buffer;
    buffer.Allocate(game::CMinigameManager::GetSaveSize());
    ASSERT_TRUE(m_Level.Manager().Save(buffer));
    // With no minigames the save holds only the zero count.
    EXPECT_EQ(buffer.GetPosition(), 4u);

    Start(Content(Probe("m1")));
    // A 257-byte record is one byte over the per-record limit, so Save fails and logs the
    // overflow.
    Live(0)->m_RecordSize = 257;
    mvtest::CLogCapture log;
    qe::CStateBuffer full;
    full.Allocate(game::CMinigameManager::GetSaveSize());
    EXPECT_FALSE(m_Level.Manager().Save(full));
    EXPECT_NE(log.Text().find("writes more than 256 bytes"), std::string::npos);
}

} // namespace
