// Whole-game runs of the HUD on the demo game: an item taken, flown into the inventory, carried on
// the pointer and used; the HUD's state across a save and a restart.

#include "tests/game/DemoGame.h"
#include "tests/game/DemoSave.h"
#include "tests/support/PixelDifferences.h"

#include "game/shell/GameApplication.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/InputRouter.h"
#include "platform/WindowsMessages.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CDemoGame;

// Design points the tests press or move to: a press at kKey takes the garden's key, and a press at
// kDoor with the key carried opens the door.
const CPoint kKey(1090, 690);
const CPoint kDoor(800, 450);
// A point on the bottom edge; a move there opens the inventory, which these tests find open 400 ms
// later.
const CPoint kInventoryEdge(683, 760);
// The first cell of the open inventory, centred on the panel's centre minus 180.
const CPoint kFirstCell(503, 723);

// CPlayer drives the game in design coordinates and reaches its window, HUD and level objects; it
// keeps a reference, so the CDemoGame must outlive it.
class CPlayer
{
public:
    explicit CPlayer(CDemoGame& game) : m_Game(game) {}

    game::CGameWindow& Window() { return *m_Game.Window(); }
    game::CGameHud& Hud() { return Window().GetHud(); }
    qe::CSceneObject* Object(const char* path) { return Window().GetLevel()->FindObjectByPath(path); }

    // Move steps one 20 ms frame so the HUD sees the new position before the caller checks any
    // state; Click does not step, leaving the timing to the caller.
    void Move(const CPoint& point)
    {
        m_Game.PlayerMove(point.x, point.y);
        m_Game.Step(20);
    }
    void Click(const CPoint& point) { m_Game.PlayerClick(point.x, point.y); }
    // The garden's key taken and landed in the inventory.
    void TakeKey()
    {
        Click(kKey);
        // PlayUntilIdle runs the quest's reaction to the press, after which the key counts as held
        // but is still flying; the 1200 ms let it land in its cell.
        m_Game.PlayUntilIdle();
        m_Game.StepFor(1200);
    }
    // Pixels of the design square of side 80 centred on `centre`, at the window pixels over it.
    std::vector<uint32_t> Square(const CPoint& centre)
    {
        uint32_t width = 0, height = 0;
        // A fresh capture on each call, so the square shows the latest frame.
        const std::vector<uint32_t> pixels = m_Game.Capture(width, height);
        std::vector<uint32_t> square;
        for (int y = centre.y - 40; y < centre.y + 40; ++y)
            for (int x = centre.x - 40; x < centre.x + 40; ++x)
            {
                CPoint window;
                m_Game.App().GetInputRouter().GuiToScreen(window, CPoint(x, y));
                const bool inside = window.x >= 0 && window.y >= 0 && uint32_t(window.x) < width &&
                                    uint32_t(window.y) < height;
                square.push_back(inside ? pixels[size_t(window.y) * width + size_t(window.x)] : 0);
            }
        return square;
    }

private:
    CDemoGame& m_Game;
};

TEST(HudDemoTest, AKeyIsTakenFliesIntoTheInventoryAndOpensTheDoor)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CPlayer player(game);
    game.PlayUntilIdle();
    qe::CSceneObject* key = player.Object("HOUSE_ENTER/key");
    game::CInventoryPanel& inventory = *player.Hud().GetInventory();
    player.Move(kInventoryEdge);
    game.StepFor(400);
    // The empty first cell is recorded before anything is taken, as the reference the drawn key
    // must later differ from.
    const std::vector<uint32_t> emptyCell = player.Square(kFirstCell);
    // Moving up and waiting 600 ms lets the panel close again, so the press on the key reaches the
    // scene.
    player.Move(CPoint(683, 300));
    game.StepFor(600);

    player.Click(kKey);
    game.PlayUntilIdle();
    // Right after the quest has run, the key already holds cell 0 and is hidden in the scene, yet
    // its flight lasts until the 1200 ms step.
    ASSERT_EQ(inventory.GetCount(), 1u);
    EXPECT_EQ(inventory.GetItem(0), key);
    EXPECT_TRUE(key->HasFlags(qe::kObjectHidden)) << "the key left the garden";
    EXPECT_TRUE(inventory.IsInFlight(0));
    game.StepFor(1200);
    EXPECT_FALSE(inventory.IsInFlight(0));

    player.Move(kInventoryEdge);
    game.StepFor(400);
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateOpen);
    // More than 200 of the 6400 pixels must change for the key to count as drawn.
    EXPECT_GT(mvtest::Differences(emptyCell, player.Square(kFirstCell)), 200) << "the key is drawn in its cell";
    // A press on the occupied cell lifts the key onto the item ring at the pointer.
    player.Click(kFirstCell);
    EXPECT_EQ(player.Hud().GetItemRingCursor()->GetObject(), key);

    // Pressing the door with the key carried uses the key: it leaves both the inventory and the
    // ring, and the quest's line appears in the speech bubble.
    player.Click(kDoor);
    game.PlayUntilIdle();
    game.StepFor(200);
    EXPECT_EQ(inventory.GetCount(), 0u) << "used up";
    EXPECT_TRUE(player.Hud().GetItemRingCursor()->IsEmpty());
    EXPECT_EQ(std::u16string(player.Hud().GetReplicaBubble()->GetText()),
              u"The key fits! The door swings open.");
}

TEST(HudDemoTest, APressThatNothingTakesReturnsTheCarriedItem)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CPlayer player(game);
    game.PlayUntilIdle();
    player.TakeKey();
    player.Move(kInventoryEdge);
    game.StepFor(400);
    player.Click(kFirstCell);
    ASSERT_FALSE(player.Hud().GetItemRingCursor()->IsEmpty());
    // The sky takes nothing.
    player.Click(CPoint(700, 60));
    // The item drops back: the ring is empty and the inventory still counts the key.
    EXPECT_TRUE(player.Hud().GetItemRingCursor()->IsEmpty());
    EXPECT_EQ(player.Hud().GetInventory()->GetCount(), 1u);
}

TEST(HudDemoTest, AHintForAnInventoryItemMarksItsCellAndWhereItIsUsed)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CPlayer player(game);
    game.PlayUntilIdle();
    player.TakeKey();
    game::CHintButton& hint = *player.Hud().GetHintButton();
    game::CInventoryPanel& inventory = *player.Hud().GetInventory();
    // The offset 40, 60 from the area's corner presses inside the hint button.
    player.Click(CPoint(hint.GetArea().x + 40, hint.GetArea().y + 60));
    EXPECT_EQ(hint.GetState(), game::CHintButton::StateActivation);
    // With the key held, mark 2 points at the key in its cell and mark 0 at the door area where it
    // is used; the hint cell is the key's index, 0.
    EXPECT_EQ(hint.GetMarkTarget(2), player.Object("HOUSE_ENTER/key")) << "the cell";
    EXPECT_EQ(hint.GetMarkTarget(0), player.Object("HOUSE_ENTER/area_door")) << "where the key is used";
    EXPECT_EQ(hint.GetHintCell(), 0);
    game.StepFor(400);
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateOpen);
    player.Move(CPoint(683, 300));
    // 2000 ms with the pointer away from the edge would close a panel the pointer opened; the hint
    // keeps it open.
    game.StepFor(2000);
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateOpen) << "kept open for the hint";
    player.Move(kInventoryEdge);
    player.Click(kFirstCell);
    EXPECT_FALSE(player.Hud().GetItemRingCursor()->IsEmpty());
    // Taking the hinted item onto the ring clears both marks by the next frame.
    game.Step(20);
    EXPECT_EQ(hint.GetMarkTarget(2), nullptr);
    EXPECT_EQ(hint.GetMarkTarget(0), nullptr);
}

TEST(HudDemoTest, AHintInTheAtticMarksAnItemToFind)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CPlayer player(game);
    game.PlayUntilIdle();
    // Entering LIBRARY switches the HUD to its hidden-object state.
    player.Window().OpenScene("LIBRARY", false, false);
    game.StepFor(200);
    ASSERT_EQ(player.Hud().GetState(), game::CGameHud::StateHog);
    game::CHintButton& hint = *player.Hud().GetHintButton();
    player.Click(CPoint(hint.GetArea().x + 40, hint.GetArea().y + 60));
    // The item is drawn at random: one in the closed chest is shown by the chest, which costs
    // nothing; one in the attic itself uses the hint up.
    const qe::CSceneObject* item = hint.GetMarkTarget(0);
    ASSERT_NE(item, nullptr);
    // An item is marked by its picture: the gear behind its crate, a group, by its "object".
    const auto* gear = static_cast<const qe::CGroupObject*>(player.Object("LIBRARY/hog1_gear"));
    ASSERT_NE(gear, nullptr);
    // Either outcome passes because the item is random: a hog1_ object, or the gear group's
    // "object" child.
    EXPECT_TRUE(std::string(item->GetId()).find("hog1_") != std::string::npos ||
                item == gear->FindChild("object"))
        << item->GetFullName();
    const bool inChest = std::string(item->GetScene()->GetName().CStr()) == "l1_attic_chest";
    // Ready, the hint not spent, when the item lies in the chest scene; Activation otherwise.
    EXPECT_EQ(hint.GetState(), inChest ? game::CHintButton::StateReady : game::CHintButton::StateActivation);
}

TEST(HudDemoTest, TheNextLevelLeavesNothingOfTheOldOneInTheHud)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CPlayer player(game);
    game.PlayUntilIdle();
    player.TakeKey();
    game::CGameHud& hud = player.Hud();
    // The ring and the hint are set directly, without input, so the old level leaves a carried
    // item and a mark behind.
    hud.GetItemRingCursor()->Take(player.Object("HOUSE_ENTER/key"), false);
    hud.GetHintButton()->SetState(game::CHintButton::StateActivation);
    ASSERT_NE(hud.GetHintButton()->GetMarkTarget(0), nullptr);
    // Starting level 1 must clear the ring, the inventory and the marks at once, before any frame
    // runs.
    ASSERT_TRUE(player.Window().StartLevelByIndex(1));
    EXPECT_TRUE(hud.GetItemRingCursor()->IsEmpty());
    EXPECT_EQ(hud.GetInventory()->GetCount(), 0u);
    EXPECT_EQ(hud.GetHintButton()->GetMarkTarget(0), nullptr);
    // Frames of the new level run with nothing of the old one left to reach.
    game.StepFor(500);
    // Opening the inventory afterwards shows the panel still works on the new level.
    player.Move(kInventoryEdge);
    game.StepFor(400);
    EXPECT_EQ(hud.GetInventory()->GetState(), game::CInventoryPanel::StateOpen);
}

TEST(HudDemoTest, TheInventorySurvivesASaveAndARestart)
{
    // Both games use the same folder, so the second start finds what the first stored.
    mvtest::CTempDir folder;
    {
        // The inner scope destroys the first game before the second one is made.
        CDemoGame game(folder.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        CPlayer player(game);
        game.PlayUntilIdle();
        player.TakeKey();
        EXPECT_TRUE(player.Window().StoreState());
        game.Quit();
    }
    CDemoGame game(folder.Path());
    // The second game asks for no window, yet it starts into play with the stored inventory.
    ASSERT_TRUE(game.Start());
    CPlayer player(game);
    game::CInventoryPanel& inventory = *player.Hud().GetInventory();
    ASSERT_EQ(inventory.GetCount(), 1u);
    EXPECT_EQ(inventory.GetItem(0), player.Object("HOUSE_ENTER/key"));
    EXPECT_TRUE(player.Object("HOUSE_ENTER/key")->HasFlags(qe::kObjectHidden));
}

TEST(HudDemoTest, ABadHintStateInTheSaveFallsBackToTheBackup)
{
    mvtest::CTempDir folder;
    {
        CDemoGame game(folder.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        CPlayer player(game);
        game.PlayUntilIdle();
        // The first store and SaveGame come before the key is taken and the second store after it;
        // the test expects that earlier state to be the backup the load falls back on.
        EXPECT_TRUE(player.Window().StoreState());
        player.Window().SaveGame();
        player.TakeKey();
        EXPECT_TRUE(player.Window().StoreState());
        game.Quit();
    }
    // The last save holds the key; its hint state (after the inventory's count and one path) is
    // made 7 while the next start waits at its main menu, with a checksum that fits, so only the
    // HUD's own check can refuse it.
    CDemoGame game(folder.Path());
    // Starting at the menu leaves the save unread, so the file can be edited before EnterPlay
    // loads it.
    ASSERT_TRUE(game.StartAtMenu());
    const std::filesystem::path path = mvtest::FindDemoSave(folder.Path());
    ASSERT_FALSE(path.empty());
    std::string bytes = mvtest::ReadFileBytes(path.string());
    const size_t hud = mvtest::HudBlockOffset(bytes);
    // The field at the HUD block's start is the inventory count, 1 for the key.
    ASSERT_EQ(mvtest::SaveField(bytes, hud), 1u);
    ASSERT_TRUE(mvtest::WriteEditedSave(path, bytes,
                                        [&](std::string& save)
                                        {
                                            const uint32_t badState = 7;
                                            // The 4 skips the count and the 96 the one stored
                                            // path, landing on the hint state; 7 lies outside the
                                            // states the hint accepts.
                                            std::memcpy(save.data() + hud + 4 + 96, &badState, 4);
                                        }));

    ASSERT_TRUE(game.EnterPlay());
    CPlayer player(game);
    // The edited block fails to load, so play resumes from the backup: an empty inventory and the
    // key back in the garden.
    EXPECT_EQ(player.Hud().GetInventory()->GetCount(), 0u) << "the backup, saved before the key was taken";
    EXPECT_FALSE(player.Object("HOUSE_ENTER/key")->HasFlags(qe::kObjectHidden));
}

} // namespace
