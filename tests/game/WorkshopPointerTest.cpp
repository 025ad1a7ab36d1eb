// The pointer's shape played as a player meets it in the workshop: it shows what a click at its place
// does, right after a move from anything drawn over play.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/MinigameFullScrBtn.h"
#include "game/minigames/puzzles/DartsBonusMinigame.h"
#include "game/shell/GameCursors.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "graphics/CursorManager.h"
#include "gui/CursorService.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using mv::core::CPoint;

class CWorkshopPointerTest : public mvtest::CWorkshopTest
{
protected:
    static int32_t Cursor() { return mv::gui::CCursorManager::Instance().GetCursor(); }
    static bool Locked() { return mv::gui::CCursorManager::Instance().IsLocked(); }
};

// With the darts' close-up open, the pointer goes from each of the buttons drawn over play straight to
// the room beside the frame, where a click closes the close-up: it shows the way back at once, the
// sight gone, whichever button it left.
TEST_F(CWorkshopPointerTest, BesideTheDartsFrameThePointerShowsTheWayBackWhicheverButtonItLeft)
{
    ASSERT_TRUE(Workshop().OpenRoom("l3_gear_loft"));
    ASSERT_TRUE(Workshop().OpenCloseUp("area_darts", "l3_gear_loft_darts"));
    auto* darts = Workshop().PuzzleAs<game::DartsBonusMinigame>();
    ASSERT_NE(darts, nullptr);
    const qe::CSceneObject* sight = Workshop().FindScene("l3_gear_loft_darts")->FindObject("pricel");
    const mv::core::CRect hint = darts->GetTextButton().GetRect();
    const mv::core::CRect frame = Window().GetSceneStack().GetMinisceneView(0).GetFrameRect();
    const CPoint board = Workshop().OnTop(400, 300);
    struct SButton
    {
        const char* what;
        CPoint at;
    };
    const SButton buttons[] = {
        {"the map button", {110, 740}},
        {"the notepad's button", {45, 665}},
        {"the menu button", {53, 53}},
        {"the frame's Hint button", {hint.x + hint.width / 2, hint.y + hint.height / 2}},
        {"the guide's button", {1216, 738}},
    };
    const int middleY = frame.y + frame.height / 2;
    const CPoint besides[] = {
        {frame.x - 60, middleY},
        {frame.x + frame.width + 60, middleY},
        {frame.x + frame.width / 2, frame.y - 40},
        {frame.x - 60, frame.y + frame.height - 20},
    };
    for (const SButton& button : buttons)
        for (const CPoint& beside : besides)
        {
            const std::string where = std::string("from ") + button.what + " to " + std::to_string(beside.x) +
                                      "," + std::to_string(beside.y);
            Workshop().Game().PlayerMove(board.x, board.y);
            Workshop().Idle(100);
            ASSERT_TRUE(Locked()) << where << ": the sight over the board";
            Workshop().Game().PlayerMove(button.at.x, button.at.y);
            Workshop().Idle(100);
            ASSERT_EQ(Cursor(), mv::gui::CURSOR_HAND) << where;
            Workshop().Game().PlayerMove(beside.x, beside.y);
            EXPECT_EQ(Cursor(), game::CGameCursors::kBackArrow) << where << ", at once";
            EXPECT_FALSE(Locked()) << where << ", at once";
            Workshop().Idle(100);
            EXPECT_EQ(Cursor(), game::CGameCursors::kBackArrow) << where << ", a moment later";
            EXPECT_TRUE(sight->HasFlags(qe::kObjectHidden)) << where;
        }
    Workshop().CloseCloseUp();
}

} // namespace
