#include "game/shell/GameCursors.h"

#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "tests/game/DemoGame.h"
#include "tests/game/WorkshopGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

// Where a cursor's point lies in a picture drawn on black.
enum class EPoint
{
    // A pointing cursor's tip: the middle of the ink of its topmost row.
    kTip,
    // A round cursor's middle: the middle of the box its ink fills.
    kMiddle,
    // A magnifier's lens: the middle of the box its brass rim fills.
    kLens,
};

class CDrawnCursorPicture
{
public:
    CDrawnCursorPicture(std::vector<uint32_t> pixels, uint32_t width)
        : m_Pixels(std::move(pixels)), m_Width(width)
    {
    }

    mv::core::CPoint Find(EPoint point) const
    {
        if (point == EPoint::kLens)
            return MiddleOf(IsBrass);
        return point == EPoint::kMiddle ? MiddleOf(IsInk) : Tip();
    }

private:
    static int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
    static int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
    static int Blue(uint32_t c) { return int(c & 0xFF); }
    // The demo's dark ink (42, 30, 22) and anything lighter, drawn on black.
    static bool IsInk(uint32_t c) { return Red(c) + Green(c) + Blue(c) > 40; }
    // The brass (192, 160, 96) of the demo's magnifier's rim.
    static bool IsBrass(uint32_t c)
    {
        return std::abs(Red(c) - 192) < 25 && std::abs(Green(c) - 160) < 25 && std::abs(Blue(c) - 96) < 25;
    }

    mv::core::CPoint Tip() const
    {
        for (size_t at = 0; at < m_Pixels.size(); ++at)
        {
            if (!IsInk(m_Pixels[at]))
                continue;
            const int y = int(at / m_Width);
            int last = int(at % m_Width);
            while (uint32_t(last + 1) < m_Width && IsInk(m_Pixels[size_t(y) * m_Width + size_t(last + 1)]))
                ++last;
            return {(int(at % m_Width) + last) / 2, y};
        }
        return {-1, -1};
    }
    mv::core::CPoint MiddleOf(const std::function<bool(uint32_t)>& take) const
    {
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (size_t at = 0; at < m_Pixels.size(); ++at)
        {
            if (!take(m_Pixels[at]))
                continue;
            const int x = int(at % m_Width), y = int(at / m_Width);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        return right < 0 ? mv::core::CPoint(-1, -1)
                         : mv::core::CPoint((left + right) / 2, (top + bottom) / 2);
    }

    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width;
};

// The click lands at the pointer: every cursor the game draws (custom cursors) shows its point there,
// the arrows' and the hand's tips, the magnifiers' lenses, the middles of the round ones.
TEST(GameCursorsDrawnTest, EveryCursorShowsItsPointOnThePointer)
{
    mvtest::CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.StartAtMenu());
    const game::CGameCursors registered;
    game.PointWithDrawnCursor();
    mv::gui::CCursorManager& manager = mv::gui::CCursorManager::Instance();
    manager.SetCustomCursors(true);
    const mv::core::CPoint pointer(683, 384);
    const int32_t packed = game.WindowPoint(pointer.x, pointer.y);
    // The window pixel under the pointer.
    const mv::core::CPoint window(int16_t(packed & 0xFFFF), int16_t(packed >> 16));
    game.PlayerMove(pointer.x, pointer.y);
    game.Step(20);
    struct SCase
    {
        int32_t cursor;
        EPoint point;
        const char* what;
    };
    const SCase cases[] = {
        {mv::gui::CURSOR_ARROW, EPoint::kTip, "the pointing arrow"},
        {mv::gui::CURSOR_HAND, EPoint::kTip, "the hand"},
        {mv::gui::CURSOR_TEXT, EPoint::kTip, "the text cursor"},
        {mv::gui::CURSOR_WAIT, EPoint::kMiddle, "the clock"},
        {CGameCursors::kItem, EPoint::kTip, "the hand over a thing to use"},
        {CGameCursors::kGear, EPoint::kMiddle, "the gear"},
        {CGameCursors::kMagnifier, EPoint::kLens, "the magnifier"},
        {CGameCursors::kPuzzleMagnifier, EPoint::kLens, "the puzzle's magnifier"},
        {CGameCursors::kBackArrow, EPoint::kTip, "the exit arrow"},
        {12, EPoint::kMiddle, "the blackboard's chalk"},
        {13, EPoint::kTip, "the blackboard's pointer"},
    };
    for (const SCase& c : cases)
    {
        manager.SetCursor(c.cursor);
        manager.Update();
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels = game.CaptureDrawing(
            [&manager](mv::graphics::CRenderer& renderer) { manager.Render(&renderer); }, width, height);
        const mv::core::CPoint point = CDrawnCursorPicture(std::move(pixels), width).Find(c.point);
        EXPECT_NEAR(point.x, window.x, 2) << c.what;
        EXPECT_NEAR(point.y, window.y, 2) << c.what;
    }
}

} // namespace
