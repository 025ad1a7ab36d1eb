#include "game/shell/GameCursors.h"

#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "tests/game/WorkshopGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using game::CGameCursors;

TEST(GameCursorsTest, CursorForEachHover)
{
    struct SCase
    {
        uint32_t kind;
        const char* object;
        bool exitHasMinigame;
        int32_t cursor;
    };
    const SCase cases[] = {
        {CGameCursors::HoverNothing, nullptr, false, 100},
        {CGameCursors::HoverAction, "door", false, CGameCursors::kItem},
        {CGameCursors::HoverItemMatches, "lock", false, CGameCursors::kGear},
        {CGameCursors::HoverSpecial, "symbol", false, 101},
        {CGameCursors::HoverSceneExit, "area_back", false, CGameCursors::kBackArrow},
        {CGameCursors::HoverSceneExit, "area_hall", false, CGameCursors::kMagnifier},
        {CGameCursors::HoverMinisceneExit, "area_box", false, CGameCursors::kMagnifier},
        {CGameCursors::HoverMinisceneExit, "area_box", true, CGameCursors::kPuzzleMagnifier},
        // The object's id overrides the kind.
        {CGameCursors::HoverSceneExit, "exit_nocursor", false, 100},
        {CGameCursors::HoverAction, "safe_minigame", false, CGameCursors::kPuzzleMagnifier},
        {9, "thing", false, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CGameCursors::ChooseForHover(c.kind, c.object, c.exitHasMinigame), c.cursor)
            << c.kind << " " << (c.object ? c.object : "-");
}

// Over a room's way out the cursor shows the exit arrow, a green arrow leaving a doorway, beside the
// system pointer (the player's cursors set to the system's): no other cursor is green.
class CGameCursorsWholeGameTest : public mvtest::CWorkshopTest
{
protected:
    static bool IsArrowGreen(uint32_t colour)
    {
        return Green(colour) > 150 && Red(colour) < 140 && Blue(colour) < 110;
    }
    // The green pixels of the box in which the cursor's picture lies when the mouse is at `mouse`
    // (design units).
    static int GreenNear(const mv::core::CPoint& mouse)
    {
        mvtest::CDemoGame& game = Workshop().Game();
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = game.Capture(width, height);
        int count = 0;
        for (int y = mouse.y; y < mouse.y + 64; ++y)
            for (int x = mouse.x; x < mouse.x + 64; ++x)
                count += IsArrowGreen(game.PixelAt(pixels, width, x, y)) ? 1 : 0;
        return count;
    }
};

TEST_F(CGameCursorsWholeGameTest, EveryRoomsWayOutShowsTheExitArrow)
{
    game::CProfileManager::Instance()->SetCustomCursors(false);
    const char* const rooms[] = {"l3_music_room", "l3_clock_room", "l3_conservatory",
                                 "l3_study",      "l3_games_room", "l3_gear_loft",
                                 "l3_storeroom",  "l3_cellar",     "l3_strongroom"};
    mvtest::CDemoGame& game = Workshop().Game();
    for (const char* room : rooms)
    {
        ASSERT_TRUE(Workshop().OpenRoom(room)) << room;
        const mv::core::CPoint exit = Workshop().ObjectOnTop("area_back");
        game.PlayerMove(exit.x - 300, exit.y - 250);
        game.StepFor(100);
        EXPECT_LT(GreenNear(exit), 10) << room << ": the room itself is not green there";
        game.PlayerMove(exit.x, exit.y);
        game.StepFor(100);
        EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), game::CGameCursors::kBackArrow) << room;
        EXPECT_GT(GreenNear(exit), 150) << room << ": the exit arrow beside the pointer";
        game.PlayerClick(exit.x, exit.y);
        game.StepFor(1000);
        game.PlayUntilIdle();
        ASSERT_EQ(Workshop().MainScene(), mvtest::CWorkshopGame::kHall) << room;
    }
}

} // namespace
