// The workshop's hall played as a player plays it: level 2 leads into it, its doors, its notice
// board, the map's and the guide's pages, and the end of the story when all nine lamps burn. One
// demo load serves every case (the cases run in this order).

#include "tests/game/DemoSave.h"
#include "tests/game/WorkshopGame.h"

#include "game/menus/MainMenuWindow.h"
#include "game/minigames/ScrollLocationNotepad.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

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
