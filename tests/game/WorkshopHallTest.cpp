// The workshop's hall played as a player plays it: level 2 leads into it, its doors, its notice
// board, the map's and the guide's pages, and the end of the story when all nine lamps burn. One
// demo load serves every case, each beginning in a fresh workshop of an unfinished story.

#include "tests/game/ArrowWay.h"
#include "tests/game/DemoSave.h"
#include "tests/game/WorkshopGame.h"

#include "game/menus/MainMenuWindow.h"
#include "game/minigames/ScrollLocationNotepad.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/hud/InventoryPanel.h"
#include "graphics/CursorManager.h"
#include "gui/CursorService.h"
#include "gui/Widget.h"
#include "platform/WindowsMessages.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CWorkshopGame;

const char* const kRooms[] = {"l3_music_room", "l3_games_room",   "l3_clock_room",
                              "l3_gear_loft",  "l3_conservatory", "l3_storeroom",
                              "l3_study",      "l3_cellar",       "l3_strongroom"};

class CWorkshopHallTest : public mvtest::CWorkshopTest
{
};

TEST_F(CWorkshopHallTest, TheEndOfLevelTwoLeadsIntoTheWorkshopHall)
{
    ASSERT_TRUE(Window().StartLevel("level_2", "GARDEN"));
    Workshop().Idle(100);
    Workshop().Game().PlayUntilIdle();
    qe::CScene* yard = Workshop().FindScene("GARDEN");
    ASSERT_TRUE(yard->OnClick(CPoint(685, 335), "DOC_OFFICE/gear"));
    Workshop().Game().PlayUntilIdle();
    ASSERT_TRUE(yard->OnClick(CPoint(685, 335), "l2_toolbox/oil"));
    for (int i = 0; i < 400 && std::string(Window().GetLevel()->GetName().CStr()) == "level_2"; ++i)
        Workshop().Idle(20);
    EXPECT_STREQ(Window().GetLevel()->GetName().CStr(), "level_3");
    EXPECT_EQ(Workshop().MainScene(), CWorkshopGame::kHall);
    // The story goes on: the main menu still offers to continue it.
    EXPECT_FALSE(game::CProfileManager::Instance()->GetCurrentProfile()->GetSettings().mainStoryCompleted);
}

TEST_F(CWorkshopHallTest, EveryLampIsDarkAndADoorWhoseRoomIsNotBuiltStaysShutWithALine)
{
    for (const char* room : kRooms)
        EXPECT_FALSE(Workshop().IsLampLit(room)) << room;
    // A room not built yet keeps its door's shut block, whichever rooms that still is.
    for (const char* room : kRooms)
    {
        if (!Workshop().FindBlock(("door_" + std::string(room).substr(3) + "_shut").c_str()))
            continue;
        EXPECT_FALSE(Workshop().OpenRoom(room)) << room;
        EXPECT_EQ(Workshop().MainScene(), CWorkshopGame::kHall);
        EXPECT_EQ(Said(), Text(4002));
    }
}

TEST_F(CWorkshopHallTest, TheNoticeBoardOpensTheClockmakersNoteAndPagesIt)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("notice_board", "l3_notice_board"));
    ASSERT_NE(Workshop().PuzzleAs<game::ScrollLocationNotepad>(), nullptr);
    const char* board = "l3_notice_board";
    EXPECT_TRUE(Shown(board, "note_1"));
    EXPECT_FALSE(Shown(board, "note_2"));
    EXPECT_FALSE(Shown(board, "page_left"));
    EXPECT_TRUE(Shown(board, "page_right"));
    // A press that turns a page goes on to the scene beneath: the note reports it unhandled.
    EXPECT_FALSE(Workshop().Press(540, 395));
    EXPECT_TRUE(Shown(board, "note_2"));
    EXPECT_TRUE(Shown(board, "page_left"));
    // The player's clicks: on to the last page, where the way on is gone, and back one.
    Workshop().Click(540, 395);
    EXPECT_TRUE(Shown(board, "note_3"));
    EXPECT_FALSE(Shown(board, "page_right"));
    // Where the way on was, the pointer shows at once what a move there shows.
    const int32_t unmoved = mv::gui::CCursorManager::Instance().GetCursor();
    const CPoint pointer = Workshop().OnTop(540, 395);
    Workshop().Game().PlayerMove(pointer.x, pointer.y);
    Workshop().Idle(20);
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), unmoved);
    Workshop().Click(540, 395);
    EXPECT_TRUE(Shown(board, "note_3"));
    Workshop().Click(100, 395);
    EXPECT_TRUE(Shown(board, "note_2"));
    EXPECT_FALSE(Shown(board, "note_3"));
    Workshop().CloseCloseUp();
    EXPECT_EQ(Workshop().TopScene(), CWorkshopGame::kHall);
    // Opened again, the note begins at its first page.
    ASSERT_TRUE(Workshop().OpenCloseUp("notice_board", "l3_notice_board"));
    EXPECT_TRUE(Shown(board, "note_1"));
    EXPECT_FALSE(Shown(board, "note_2"));
}

TEST_F(CWorkshopHallTest, TheMapOpensOnTheWorkshopsPageAndTheGuideHasAPageForTheHall)
{
    Workshop().Game().PlayerClick(100, 740);
    ASSERT_TRUE(Hud().GetMap()->IsOpen());
    EXPECT_EQ(Hud().GetMap()->GetShownPage(), 1u);
    const game::CMapPage& page = Hud().GetMap()->GetPage(1);
    const game::CMapPlace* hall = nullptr;
    for (uint32_t i = 0; i < page.placeCount; ++i)
        if (page.places[i].name == CWorkshopGame::kHall)
            hall = &page.places[i];
    ASSERT_NE(hall, nullptr);
    EXPECT_TRUE(hall->visited);
    Workshop().Game().PlayerClick(1310, 40);
    EXPECT_FALSE(Hud().GetMap()->IsOpen());

    // The guide's contents: its eighth chapter, the workshop hall after level 2's, opens on the
    // hall's page.
    Workshop().Game().PlayerClick(1216, 738);
    ASSERT_TRUE(Hud().GetGuide()->IsOpen());
    Workshop().Game().PlayerClick(900, 95 + 42 * 7 + 17);
    EXPECT_EQ(Hud().GetGuide()->GetPage(), 33);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_NE(Hud().GetGuide()->GetPicture(slot), nullptr) << slot;
    Workshop().Game().PlayerClick(1340, 20);
    EXPECT_FALSE(Hud().GetGuide()->IsOpen());
}

// Level 2's places stay visited on the workshop's page of the map, but the workshop cannot travel
// to them: the map neither draws them nor offers them to the pointer, and a press there leaves the
// map open where it was.
TEST_F(CWorkshopHallTest, TheMapOffersNoPlaceOfTheLevelBefore)
{
    struct SPlace
    {
        const char* scene;
        CPoint centre;
    };
    const SPlace places[] = {
        {"DOC_OFFICE", {1047, 276}}, {"GARDEN", {704, 489}}, {"BOILER_ROOM", {1033, 670}}};
    game::CMapPanel& map = *Hud().GetMap();
    for (const SPlace& place : places)
        map.OnSceneOpened(place.scene);
    mvtest::CDemoGame& game = Workshop().Game();
    game.PlayerClick(100, 740);
    ASSERT_TRUE(map.IsOpen());
    EXPECT_EQ(map.GetShownPage(), 1u);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = game.Capture(width, height);
    // The pixels of the dark outlines a place's picture is drawn with, in the middle of its box; the
    // parchment has none.
    const auto inked = [&](const CPoint& centre)
    {
        int count = 0;
        for (int y = centre.y - 60; y < centre.y + 60; ++y)
            for (int x = centre.x - 60; x < centre.x + 60; ++x)
            {
                const uint32_t c = game.PixelAt(frame, width, x, y);
                count += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 150 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(inked(CPoint(935, 505)), 300) << "the hall, where the player stands, is drawn";
    for (const SPlace& place : places)
    {
        SCOPED_TRACE(place.scene);
        EXPECT_LT(inked(place.centre), 30) << "bare parchment where the place's picture would stand";
        game.PlayerMove(place.centre.x, place.centre.y);
        game.Step(20);
        EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_HAND);
        game.PlayerClick(place.centre.x, place.centre.y);
        EXPECT_TRUE(map.IsOpen());
    }
    game.PlayerClick(1310, 40);
    EXPECT_FALSE(map.IsOpen());
    Workshop().Idle(400);
    EXPECT_EQ(Workshop().MainScene(), CWorkshopGame::kHall);
}

// Level 2's quay stays visited on the map's riverside page, but the workshop cannot travel there:
// the workshop's page shows no arrow to it, the arrow's corner gives no hand, and a press there
// leaves the workshop's page shown.
TEST_F(CWorkshopHallTest, NoMapArrowTurnsToAPageOfTheLevelBefore)
{
    game::CMapPanel& map = *Hud().GetMap();
    for (const char* scene : {"GARDEN", "QUAY"})
        map.OnSceneOpened(scene);
    mvtest::CDemoGame& game = Workshop().Game();
    game.PlayerClick(100, 740);
    ASSERT_TRUE(map.IsOpen());
    ASSERT_EQ(map.GetShownPage(), 1u);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = game.Capture(width, height);
    const auto pixel = [&](int x, int y) { return game.PixelAt(frame, width, x, y); };
    for (const mv::core::CRect& badge : {mv::core::CRect(913, 23, 70, 43), mv::core::CRect(371, 22, 72, 31)})
        EXPECT_STREQ(mvtest::ArrowWayName(mvtest::ReadArrowWay(pixel, badge)), "neither way");
    for (const CPoint& arrow : {CPoint(948, 45), CPoint(407, 38)})
    {
        game.PlayerMove(arrow.x, arrow.y);
        game.Step(20);
        EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_HAND);
        game.PlayerClick(arrow.x, arrow.y);
        EXPECT_EQ(map.GetShownPage(), 1u);
    }
    game.PlayerClick(1310, 40);
    EXPECT_FALSE(map.IsOpen());
}

// An open notepad, map or guide covers the screen of play: the menu button is neither drawn over it
// nor live under the pointer (no hand, no menu), and Escape closes the panel as its close button does.
TEST_F(CWorkshopHallTest, AnOpenPanelHidesTheMenuButtonAndEscapeClosesIt)
{
    struct SPanel
    {
        const char* what;
        CPoint opener;
        uint32_t state;
    };
    const SPanel panels[] = {{"notepad", {45, 665}, game::CGameHud::StateNotepad},
                             {"map", {100, 740}, game::CGameHud::StateMap},
                             {"guide", {1216, 738}, game::CGameHud::StateGuide}};
    mvtest::CDemoGame& game = Workshop().Game();
    const mv::core::CRect menuButton(24, 24, 60, 60);
    const auto corner = [&]
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> frame = game.Capture(width, height);
        std::vector<uint32_t> pixels;
        for (int y = menuButton.y; y < menuButton.y + menuButton.height; ++y)
            for (int x = menuButton.x; x < menuButton.x + menuButton.width; ++x)
                pixels.push_back(game.PixelAt(frame, width, x, y));
        return pixels;
    };
    for (const SPanel& panel : panels)
    {
        SCOPED_TRACE(panel.what);
        game.PlayerClick(panel.opener.x, panel.opener.y);
        ASSERT_EQ(Hud().GetState(), panel.state);
        game.PlayerMove(54, 54);
        game.Step(20);
        EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_HAND);
        const std::vector<uint32_t> shown = corner();
        Window().HideMenuButton(true);
        EXPECT_EQ(corner(), shown) << "the menu button is drawn over the panel";
        Window().HideMenuButton(false);
        game.PlayerClick(54, 54);
        EXPECT_FALSE(Window().GetPopup()) << "the in-game menu";
        EXPECT_EQ(Hud().GetState(), panel.state);
        game.SendMessage(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
        game.SendMessage(plat::WM_KEYUP, plat::VK_ESCAPE, 0);
        game.Step(20);
        EXPECT_EQ(Hud().GetState(), game::CGameHud::StatePlay);
    }
    EXPECT_FALSE(Hud().GetNotepad()->IsOpen());
    EXPECT_FALSE(Hud().GetMap()->IsOpen());
    EXPECT_FALSE(Hud().GetGuide()->IsOpen());
    EXPECT_EQ(Workshop().MainScene(), CWorkshopGame::kHall);
}

// The six things the workshop's puzzles give, in the inventory: wherever the pointer runs along the
// open bar, the strip shows five whole cells, each item whole inside its cell, and nothing of the cells
// beyond them. Read on the drawn frame with the pointer at every seventh unit of the bar.
TEST_F(CWorkshopHallTest, TheOpenInventoryShowsFiveWholeCellsWhereverThePointerRuns)
{
    const char* const items[] = {"l3_casket/casket_bell",        "l3_safe/brass_key",
                                 "l3_conservatory_case/gem",     "l3_storeroom/hatch_coin",
                                 "l3_strongroom_safe/safe_coin", "l3_strongroom_strongbox/strongbox_ruby"};
    for (const char* item : items)
        ASSERT_TRUE(Workshop().GiveItem(item)) << item;
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    mvtest::CDemoGame& game = Workshop().Game();
    // Along the bar's foot, below the cells, where no item is hovered and named.
    const int pointerY = 763;
    const int middle = 683;
    inventory.Open(true);
    Workshop().Idle(400);
    ASSERT_EQ(inventory.GetState(), uint32_t(game::CInventoryPanel::StateOpen));
    // The rows through the cells' and the items' middles; the five cells, 86 wide with a light frame,
    // stand 90 apart about the bar's middle on its dark ground.
    const int cellRow = int(inventory.GetAnchor().y) + 26;
    const int itemRow = int(inventory.GetAnchor().y) + 20;
    const auto ground = [](uint32_t pixel)
    { return ((pixel >> 16) & 0xFF) < 0x70 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x50; };
    const auto frame = [](uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 0xA0 && (pixel & 0xFF) < 0x70; };
    std::vector<int> cutCells, itemsOutside, cellsBeyond;
    for (int x = middle - 299; x < middle + 300; x += 7)
    {
        game.PlayerMove(x, pointerY);
        game.Step(20);
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> screen = game.Capture(width, height);
        const auto at = [&](int px, int py) { return game.PixelAt(screen, width, px, py); };
        bool whole = true, inside = true, nothingBeyond = true;
        for (int cell = 0; cell < 5; ++cell)
        {
            const int centre = middle - 180 + 90 * cell;
            whole = whole && frame(at(centre - 42, cellRow)) && frame(at(centre + 41, cellRow));
            inside = inside && ground(at(centre - 45, itemRow)) && ground(at(centre + 45, itemRow));
        }
        for (int beyond = 226; beyond < 250; beyond += 4)
            nothingBeyond =
                nothingBeyond && ground(at(middle - beyond, cellRow)) && ground(at(middle + beyond, cellRow));
        if (!whole)
            cutCells.push_back(x);
        if (!inside)
            itemsOutside.push_back(x);
        if (!nothingBeyond)
            cellsBeyond.push_back(x);
    }
    EXPECT_EQ(cutCells, std::vector<int>()) << "the pointer where a shown cell is cut";
    EXPECT_EQ(itemsOutside, std::vector<int>()) << "the pointer where an item reaches out of its cell";
    EXPECT_EQ(cellsBeyond, std::vector<int>()) << "the pointer where a part of a sixth cell shows";
}

TEST_F(CWorkshopHallTest, EightLampsLeaveTheStoryOpenAndEachLampLightsForItsRoom)
{
    for (int i = 0; i < 8; ++i)
    {
        Workshop().MarkRoomSolved(kRooms[i]);
        EXPECT_TRUE(Workshop().IsLampLit(kRooms[i])) << kRooms[i];
    }
    EXPECT_FALSE(Workshop().IsLampLit(kRooms[8]));
    Workshop().Idle(500);
    EXPECT_FALSE(Window().IsCutscenePlaying());
    EXPECT_EQ(Workshop().Puzzle(), nullptr) << "no back-to-menu button yet";
}

TEST_F(CWorkshopHallTest, LitLampsStayLitInTheSaveAndTheOthersStillWaitForTheirRooms)
{
    Workshop().MarkRoomSolved("l3_music_room");
    Workshop().MarkRoomSolved("l3_cellar");
    Workshop().Game().PlayUntilIdle();
    ASSERT_TRUE(Window().StoreState());
    Window().SaveGame();
    ASSERT_EQ(Window().LoadSavedGame(), 2);
    Workshop().Idle(100);
    Workshop().Game().PlayUntilIdle();
    EXPECT_STREQ(Window().GetLevel()->GetName().CStr(), "level_3");
    EXPECT_TRUE(Workshop().IsLampLit("l3_music_room"));
    EXPECT_TRUE(Workshop().IsLampLit("l3_cellar"));
    EXPECT_FALSE(Workshop().IsLampLit("l3_study"));
    for (const char* room : kRooms)
        if (std::string(room) != "l3_music_room" && std::string(room) != "l3_cellar")
            Workshop().MarkRoomSolved(room);
    // The two lamps lit before the save count toward the closing cutscene.
    for (int i = 0; i < 300 && !Window().IsCutscenePlaying(); ++i)
        Workshop().Idle(20);
    EXPECT_TRUE(Window().IsCutscenePlaying());
    EXPECT_TRUE(Workshop().SkipCutscene());
}

// The last case: the story ends, its save goes and the game leaves for the main menu, which now
// offers the bonus chapter (not yet played).
TEST_F(CWorkshopHallTest, AllNineLampsPlayTheClosingCutsceneAndTheFinishedStoryReturnsToTheMainMenu)
{
    for (const char* room : kRooms)
        Workshop().MarkRoomSolved(room);
    for (int i = 0; i < 300 && Workshop().Game().Window() && !Window().IsCutscenePlaying(); ++i)
        Workshop().Idle(20);
    ASSERT_NE(Workshop().Game().Window(), nullptr) << "the game left play before the closing cutscene";
    ASSERT_TRUE(Window().IsCutscenePlaying());
    ASSERT_TRUE(Workshop().SkipCutscene());
    for (int i = 0; i < 50 && !Workshop().Game().MainMenu(); ++i)
        Workshop().Idle(20);
    ASSERT_NE(Workshop().Game().MainMenu(), nullptr);
    const game::CProfileSettings& settings =
        game::CProfileManager::Instance()->GetCurrentProfile()->GetSettings();
    EXPECT_TRUE(settings.mainStoryCompleted);
    EXPECT_FALSE(settings.bonusUnlocked) << "the bonus chapter is still to be played";
    EXPECT_TRUE(mvtest::FindDemoSave(Workshop().Game().PlayerFolder()).empty())
        << "the finished story leaves no save";
    uint32_t width = 0, height = 0;
    for (int i = 0; i < 10; ++i)
    {
        Workshop().Idle(20);
        EXPECT_FALSE(Workshop().Game().Capture(width, height).empty());
    }
}

} // namespace
