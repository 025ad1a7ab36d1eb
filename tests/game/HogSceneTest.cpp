/*
 * Runs a full hog scene through the quest level's minigame manager: four listed hog1 items, one
 * hog2 item that index 1 does not list, and a reward given through inventory_item1. Start builds
 * and shows the room and keeps the live CHog. The tests press scene points and step frames to
 * check the item list and its slots, the one-second flight of found items and the exit band. They
 * also check the misclick punishment, the reward panel with its profile counters and achievement,
 * save records and hints. On a 1024-wide screen they check the shift between player presses and
 * scripted points.
 */
#include "core/Application.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Random.h"
#include "game/minigames/Hog.h"
#include "game/minigames/RegisterMinigames.h"
#include "graphics/CursorManager.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;
using mvtest::CMinigameQuestLevel;

const char* const kScenes = "<scene id=\"hog_room\" guid=\"s1\" flags=\"1\" size=\"1366 768\"/>\n"
                            "<scene id=\"hall\" guid=\"s2\" size=\"1366 768\"/>\n";

// The hint attribute is always written, and is left empty when no hint is given.
std::string Square(const std::string& id, const std::string& guid, int x, int y, const std::string& hint = "")
{
    const auto point = [](int px, int py) {
        return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    };
    return "<area id=\"" + id + "\" guid=\"" + guid + "\" hint=\"" + hint + "\">" + point(x, y) +
           point(x + 80, y) + point(x + 80, y + 80) + point(x, y + 80) + "</area>\n";
}

// Four listed items, two of them with the same name, and a reward.
std::string Content()
{
    // The two coins carry the same hint 103, and the list puts them in one slot.
    return "<scene_content guid=\"s1\"><objects>\n" + Square("hog1_key", "o1", 300, 100, "101") +
           Square("hog1_cup", "o2", 500, 100, "102") + Square("hog1_coin_a", "o3", 700, 100, "103") +
           Square("hog1_coin_b", "o4", 900, 100, "103") + Square("hog2_other", "o5", 300, 300, "104") +
           Square("reward_gem", "o6", 1100, 300, "105") + "</objects><scripts>" +
           CMinigameQuestLevel::MinigameBlock(
               "h1", "hog", {{"index", "1"}, {"prev_scene", "hall"}, {"inventory_item1", "reward_gem"}}) +
           "</scripts></scene_content>\n<scene_content guid=\"s2\"><objects/><scripts/></scene_content>\n";
}

class HogSceneTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(1366); }
    // The cursor lock set by a punishment lives in a shared instance, so it is released after
    // every test.
    void TearDown() override { mv::gui::CCursorManager::Instance().SetLocked(false); }

    void Start(uint32_t designWidth)
    {
        m_Screen.AddTexture("gui_inventory_hog_inventori", 1366, 150, {0xFF604020u});
        m_Screen.AddTexture("windows_button", 400, 50, {0xFF808080u, 0xFFA0A0A0u, 0xFF404040u, 0xFF202020u});
        m_Screen.AddTexture("windows_window_standart", 450, 410, {0xFF403020u});
        ASSERT_TRUE(m_Screen.Start(designWidth));
        game::RegisterMinigames();
        ASSERT_TRUE(m_Level.Build(kScenes, Content()));
        m_Level.Show("hog_room");
        m_Level.Frame();
        m_Hog = dynamic_cast<game::CHog*>(m_Level.Manager().GetLive(0));
        ASSERT_NE(m_Hog, nullptr);
    }

    bool Press(int x, int y) { return m_Level.Manager().OnMouseDown(CPoint(x, y)); }
    game::CHogItemList& List() { return m_Hog->GetItemList(); }
    qe::CSceneObject* Object(const char* id) { return m_Level.Scene("hog_room")->FindObject(id); }
    void Frames(int count, double ms = 100.0)
    {
        for (int i = 0; i < count; ++i)
            m_Level.Frame(ms);
    }
    void FindAll()
    {
        // Each x is the middle of an item's 80 px area, for example 300 + 40 = 340. Eleven 100 ms
        // frames outlast each 1000 ms flight, so every item lands before the next press.
        for (int x : {340, 540, 740, 940})
        {
            ASSERT_TRUE(Press(x, 140));
            Frames(11);
        }
    }

    mvtest::CMinigameGlScreen m_Screen;
    CMinigameQuestLevel m_Level;
    game::CHog* m_Hog = nullptr;
};

TEST_F(HogSceneTest, ListsTheItemsOfItsIndexAndDuplicatesShareASlot)
{
    EXPECT_EQ(m_Level.Host().m_HudStates, std::vector<int>{3});
    // hog2_other is left out, because only index 1's items are listed.
    ASSERT_EQ(List().GetItemCount(), 4);
    EXPECT_EQ(List().GetMainCount(), 4);
    EXPECT_EQ(List().GetSlot(0), 0);
    EXPECT_EQ(List().GetSlot(1), 1);
    EXPECT_EQ(List().GetSlot(2), 2);
    // Both coins map to slot 2.
    EXPECT_EQ(List().GetSlot(3), 2);
    EXPECT_EQ(game::CHogItemList::GetSlotPosition(0), CPoint(398, 675));
    EXPECT_EQ(game::CHogItemList::GetSlotPosition(3), CPoint(968, 675));
    // Slots 0 and 3 lie 570 px apart, 190 px per slot; slot 5 is one step right of slot 0 and 30
    // px lower, on a second row.
    EXPECT_EQ(game::CHogItemList::GetSlotPosition(5), CPoint(588, 705));
    EXPECT_EQ(game::CHogItemList::GetItemText(""), u"<empty_label>");
    EXPECT_EQ(game::CHogItemList::GetItemText("0"), u"<empty_label>");
    // This is the full-width band at the bottom, from y 668 to 768.
    EXPECT_EQ(m_Hog->GetExitArea(), mv::core::CRect(0, 668, 1366, 100));
}

TEST_F(HogSceneTest, AFoundItemFliesToItsSlotForOneSecond)
{
    ASSERT_TRUE(Press(340, 140));
    EXPECT_TRUE(List().IsFound(0));
    EXPECT_TRUE(List().IsFlying());
    // Nine frames of 100 ms plus one of 99 make 999 ms, one short of the flight's end.
    Frames(9);
    m_Level.Frame(99);
    EXPECT_TRUE(List().IsFlying()) << "999 ms";
    EXPECT_FALSE(Object("hog1_key")->HasFlags(qe::kObjectRemoved));
    // The 1000th ms lands the item, which hides and removes the object.
    m_Level.Frame(1);
    EXPECT_FALSE(List().IsFlying());
    EXPECT_TRUE(Object("hog1_key")->HasFlags(qe::kObjectHidden | qe::kObjectRemoved));
    EXPECT_FALSE(Press(340, 140)) << "found items are not found twice";
}

TEST_F(HogSceneTest, APressOnTheListBandLeavesWithoutAMiss)
{
    // (683, 700) lies in the exit band; leaving opens prev_scene hall as a pop.
    EXPECT_TRUE(Press(683, 700));
    EXPECT_EQ(m_Level.Host().m_OpenedScenes, std::vector<std::string>{"hall"});
    EXPECT_TRUE(m_Level.Host().m_LastOpenPopped);
    EXPECT_EQ(List().GetMisclickCount(), 0u);
    EXPECT_EQ(m_Level.Host().m_HogAchievements, 0);
    EXPECT_EQ(m_Level.Manager().GetLiveCount(), 1u) << "it stays to be taken up again";
}

TEST_F(HogSceneTest, FiveQuickMissesAtTheHardestDifficultyBlockInput)
{
    m_Level.Host().m_Profile["difficulty"] = 2;
    for (int i = 0; i < 5; ++i)
    {
        // (50, 400) hits no item.
        EXPECT_FALSE(Press(50, 400)) << "a miss goes on to the scene";
        m_Level.Frame(100);
    }
    EXPECT_TRUE(List().IsPunishing());
    EXPECT_TRUE(m_Level.Host().m_HudInputBlocked);
    EXPECT_TRUE(Press(340, 140)) << "swallowed";
    EXPECT_FALSE(List().IsFound(0));
    // The swallowed press is not counted as a misclick.
    EXPECT_EQ(List().GetMisclickCount(), 5u);
    // Sixty frames of 100 ms reach the 6000 ms length of the punishment.
    Frames(60);
    EXPECT_FALSE(List().IsPunishing());
    EXPECT_FALSE(m_Level.Host().m_HudInputBlocked);
}

TEST_F(HogSceneTest, AGapOf501MsBetweenMissesRestartsTheCount)
{
    m_Level.Host().m_Profile["difficulty"] = 2;
    // Presses 1 to 4 are 100 ms apart. The 501 ms gap after the fourth makes the fifth press start
    // a new run, and presses 5 to 8 bring that run to four.
    for (double gap : {100.0, 100.0, 100.0, 501.0, 100.0, 100.0, 100.0, 100.0})
    {
        Press(50, 400);
        m_Level.Frame(gap);
    }
    EXPECT_FALSE(List().IsPunishing());
    Press(50, 400);
    EXPECT_TRUE(List().IsPunishing()) << "the fifth of the new run";
}

TEST_F(HogSceneTest, TheRewardPanelGivesTheRewardsAndEndsTheSceneAfterASecond)
{
    // a8 starts at 0 so that its increment can be checked.
    m_Level.Host().m_Profile["a8"] = 0;
    FindAll();
    ASSERT_TRUE(List().IsDone());
    EXPECT_EQ(m_Level.Host().m_Profile["a8"], 1) << "no miss";
    EXPECT_EQ(m_Level.Host().m_Profile["a6"], 1) << "no hint";
    // (100, 100) hits no item and is not on the button; the press is consumed and gives nothing.
    EXPECT_TRUE(Press(100, 100)) << "beside the button: nothing";
    EXPECT_TRUE(m_Level.Host().m_Inventory.empty());
    // The button: 100 x 50 at ((1366 - 100) / 2, (768 - 50) / 2 + 90).
    ASSERT_TRUE(Press(683, 470));
    ASSERT_EQ(m_Level.Host().m_Inventory.size(), 1u);
    EXPECT_EQ(m_Level.Host().m_Inventory[0], Object("reward_gem"));
    // The scene completes 1000 ms after the button press: nine 100 ms frames are not enough, and
    // the tenth is.
    Frames(9);
    EXPECT_FALSE(List().IsCompleted());
    m_Level.Frame(100);
    EXPECT_TRUE(List().IsCompleted());
    EXPECT_EQ(m_Level.Host().m_OpenedScenes, std::vector<std::string>{"hall"});
    EXPECT_EQ(m_Level.Host().m_HogAchievements, 1);
    // One more frame removes the finished minigame from the manager.
    m_Level.Frame();
    EXPECT_EQ(m_Level.Manager().GetLiveCount(), 0u);
    EXPECT_EQ(game::CHog::GetCurrent(), nullptr) << "no pointer to a deleted scene survives";
}

// A reward the story has taken out of the game while the search went on (the player found the same
// thing elsewhere) is neither shown nor given: the panel's button only ends the scene.
TEST_F(HogSceneTest, ARewardRemovedBeforeTheSearchEndsIsNotGiven)
{
    Object("reward_gem")->AddFlags(qe::kObjectDisabled | qe::kObjectHidden | qe::kObjectRemoved);
    FindAll();
    ASSERT_TRUE(List().IsDone());
    ASSERT_TRUE(Press(683, 470));
    EXPECT_TRUE(m_Level.Host().m_Inventory.empty());
    // Ten frames end the scene as they do when a reward is given, but here nothing is added to the
    // inventory.
    Frames(10);
    EXPECT_TRUE(List().IsCompleted());
}

TEST_F(HogSceneTest, ALaterPerfectSceneShowsNoAchievement)
{
    m_Level.Host().m_Profile["a8"] = 1;
    m_Level.Host().m_Profile["a6"] = 4;
    m_Hog->CountHintUse();
    FindAll();
    EXPECT_EQ(m_Level.Host().m_Profile["a8"], 2);
    EXPECT_EQ(m_Level.Host().m_Profile["a6"], 4) << "a hint was used";
    ASSERT_TRUE(Press(683, 470));
    Frames(10);
    EXPECT_TRUE(List().IsCompleted());
    EXPECT_EQ(m_Level.Host().m_HogAchievements, 0);
}

TEST_F(HogSceneTest, ItsRecordRestoresTheListAndRefusesAForeignOne)
{
    ASSERT_TRUE(Press(340, 140));
    // A miss, recorded so that the restored list can be checked for it.
    EXPECT_FALSE(Press(50, 400));
    qe::CStateBuffer buffer;
    buffer.Allocate(256);
    m_Hog->Save(buffer);
    // The record comes to 96 + 4 + 92 = 192 bytes.
    EXPECT_EQ(buffer.GetPosition(), 96u + 4u + 92u);

    // A fresh CHog, outside any manager, reads the record back.
    game::CHog fresh;
    qe::CStateReader reader(buffer.GetData(), buffer.GetPosition());
    EXPECT_TRUE(fresh.Load(reader));
    EXPECT_EQ(fresh.GetItemList().GetMisclickCount(), 1u);

    qe::CStateBuffer foreign;
    foreign.Allocate(256);
    // A record headed by the name "Hog" and the number 3, which Load refuses.
    foreign.WriteFixedString(mv::core::CFixedString("Hog")).WriteU32(3);
    qe::CStateReader old(foreign.GetData(), foreign.GetPosition());
    EXPECT_FALSE(fresh.Load(old)) << "another version";
}

TEST_F(HogSceneTest, ASaveTakenAfterTheRewardButtonEndsTheSceneOnTheNextFrame)
{
    FindAll();
    ASSERT_TRUE(Press(683, 470));
    qe::CStateBuffer buffer;
    buffer.Allocate(game::CMinigameManager::GetSaveSize());
    ASSERT_TRUE(m_Level.Manager().Save(buffer));

    m_Level.Host().m_OpenedScenes.clear();
    // The level is rebuilt and shown fresh before the saved state is loaded into its manager.
    ASSERT_TRUE(m_Level.Build(kScenes, Content()));
    m_Level.Show("hog_room");
    m_Level.Frame();
    qe::CStateReader reader(buffer.GetData(), buffer.GetPosition());
    ASSERT_TRUE(m_Level.Manager().Load(reader));
    auto* hog = dynamic_cast<game::CHog*>(m_Level.Manager().GetLive(0));
    ASSERT_NE(hog, nullptr);
    // The loaded list does not report done; the pending end of the scene runs on the next frame
    // and opens hall again.
    EXPECT_FALSE(hog->GetItemList().IsDone());
    m_Level.Frame();
    EXPECT_TRUE(hog->GetItemList().IsCompleted());
    EXPECT_EQ(m_Level.Host().m_OpenedScenes, std::vector<std::string>{"hall"});
}

TEST_F(HogSceneTest, TheHintPointsAtAnItemStillToBeFound)
{
    // After three presses only hog1_coin_b is still unfound, so every hint must name it.
    mv::core::SeedRand(7);
    for (int x : {340, 540, 740})
        ASSERT_TRUE(Press(x, 140));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m_Hog->GetHintTarget(""), Object("hog1_coin_b"));
    Object("hog1_coin_b")->AddFlags(qe::kObjectDisabled);
    EXPECT_EQ(m_Hog->GetHintTarget(""), nullptr) << "a disabled item is not hinted";
    bool showArrow = false;
    mv::core::CPointF position;
    m_Hog->GetHintPosition(Object("hog1_coin_b"), showArrow, position);
    EXPECT_TRUE(showArrow);
    // 940 = 900 + 80 / 2.
    EXPECT_FLOAT_EQ(position.x, 940.0f) << "the middle of the item's area";
}

TEST_F(HogSceneTest, IsTheCurrentSceneOnceUpdated)
{
    EXPECT_EQ(game::CHog::GetCurrent(), m_Hog);
    // Clearing the manager also clears the current-scene pointer.
    m_Level.Manager().Clear();
    EXPECT_EQ(game::CHog::GetCurrent(), nullptr);
}

class HogNarrowScreenTest : public HogSceneTest
{
protected:
    // This replaces the base SetUp, so the scene is built only once, 1024 wide.
    void SetUp() override { Start(1024); }
};

TEST_F(HogNarrowScreenTest, PlayerPressesAreShiftedIntoTheSceneAndScriptedOnesAreNot)
{
    // The key lies at scene x 300..380: design x 129..209 at a width of 1024.
    m_Hog->HiddenClick(CPoint(140, 140), false);
    EXPECT_FALSE(List().IsFound(0)) << "a scripted point is a scene point";
    // A player press at design x 140 becomes scene x 140 + 171 = 311, which is on the key.
    EXPECT_TRUE(Press(140, 140));
    EXPECT_TRUE(List().IsFound(0));
    m_Hog->HiddenClick(CPoint(540, 140), false);
    EXPECT_TRUE(List().IsFound(1));
    // 398 - 171 = 227, so slot positions move by the same shift.
    EXPECT_EQ(game::CHogItemList::GetSlotPosition(0), CPoint(227, 675));
}

} // namespace
