// The pointer's shape played as a player meets it in the workshop: it shows what a click at its place
// does, right after a move from anything drawn over play and right after a click that changes what
// lies under it, with the mouse left still.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/MinigameFullScrBtn.h"
#include "game/minigames/puzzles/DartsBonusMinigame.h"
#include "game/shell/GameCursors.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "graphics/CursorManager.h"
#include "gui/CursorService.h"
#include "platform/WindowsMessages.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/GearLoftSolutions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CWorkshopGame;

class CWorkshopPointerTest : public mvtest::CWorkshopTest
{
protected:
    static int32_t Cursor() { return mv::gui::CCursorManager::Instance().GetCursor(); }
    static bool Locked() { return mv::gui::CCursorManager::Instance().IsLocked(); }

    // The shape a move to where the pointer stands gives it, a frame later (a puzzle may show its hand
    // as it updates): what the player sees once they stir the mouse.
    static int32_t ShapeAfterAMoveTo(const CPoint& at)
    {
        Workshop().Game().PlayerMove(at.x, at.y);
        Workshop().Game().Step(20);
        return Cursor();
    }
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

// The player clicks and leaves the mouse still: through the hall's door into the loft, back to the
// hall, into the loft again (where the pointer last pointed at the way back), a close-up opened and
// closed again. From the press on, at every frame the pointer shows what a click at its place does:
// nothing while the scenes change (the plain arrow), then what the new view holds there, as a move to
// the same place shows it.
TEST_F(CWorkshopPointerTest, AfterAClickThatChangesTheViewThePointerShowsWhatLiesUnderIt)
{
    CWorkshopGame& workshop = Workshop();
    struct SStep
    {
        const char* what;
        // An object of the view on top, or null for `at`.
        const char* object;
        CPoint at;
        const char* shown;
    };
    const SStep steps[] = {
        {"the hall's door to the loft", "door_gear_loft", {}, "l3_gear_loft"},
        {"the loft's way back", "area_back", {}, CWorkshopGame::kHall},
        {"the hall's door to the loft again", "door_gear_loft", {}, "l3_gear_loft"},
        {"the chessboard", "area_chessboard", {}, "l3_gear_loft_chessboard"},
        {"beside the chessboard's frame", nullptr, {60, 400}, "l3_gear_loft"},
        {"the tiled picture", "area_tiles", {}, "l3_gear_loft_tiles"},
        {"the loft's way back from the tiled picture's side", nullptr, {20, 20}, "l3_gear_loft"},
    };
    for (const SStep& step : steps)
    {
        const CPoint at = step.object ? workshop.ObjectOnTop(step.object) : step.at;
        ASSERT_GE(at.x, 0) << step.what;
        workshop.Game().PlayerMove(at.x, at.y);
        workshop.Idle(100);
        const int32_t press = workshop.Game().WindowPoint(at.x, at.y);
        workshop.Game().SendMessage(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, press);
        // The button is let go four frames after the press, as a player's click takes a moment.
        std::vector<int32_t> shapes;
        std::vector<bool> changing;
        for (int frame = 0; frame < 80; ++frame)
        {
            if (frame == 4)
                workshop.Game().SendMessage(plat::WM_LBUTTONUP, 0, press);
            workshop.Game().Step(20);
            shapes.push_back(Cursor());
            changing.push_back(Window().IsTransitionRunning());
        }
        ASSERT_EQ(workshop.TopScene(), step.shown) << step.what;
        ASSERT_FALSE(Window().GetLevel()->IsScriptActing()) << step.what;
        const int32_t moved = ShapeAfterAMoveTo(at);
        std::string wrong;
        for (size_t frame = 0; frame < shapes.size(); ++frame)
            if (shapes[frame] != (changing[frame] ? mv::gui::CURSOR_ARROW : moved))
                wrong += " " + std::to_string(frame) + (changing[frame] ? " (changing):" : ":") +
                         std::to_string(shapes[frame]);
        EXPECT_EQ(wrong, "") << step.what << ": frames whose pointer is not " << moved
                             << " (the plain arrow while the scenes change)";
    }
}

// The player solves the chessboard and points at the menu button while its answer plays: the
// hourglass while the scripts act, and from the frame they let go (the close-up closed), the hand
// over the button, as a move there shows it.
TEST_F(CWorkshopPointerTest, WhenTheScriptsLetGoThePointerShowsWhatLiesUnderIt)
{
    // A best time kept: the fast solve finishes at once, without the speed achievement.
    Workshop().SetBestTime(1);
    ASSERT_TRUE(Workshop().OpenRoom("l3_gear_loft"));
    ASSERT_TRUE(Workshop().OpenCloseUp(mvtest::gearloft::kChessboard));
    mvtest::gearloft::PlayQueens(Workshop());
    const CPoint menu(53, 53);
    Workshop().Game().PlayerMove(menu.x, menu.y);
    std::vector<int32_t> shapes;
    std::vector<bool> acting;
    for (int frame = 0; frame < 300; ++frame)
    {
        Workshop().Game().Step(20);
        shapes.push_back(Cursor());
        acting.push_back(Window().GetLevel()->IsScriptActing());
    }
    ASSERT_TRUE(acting.front()) << "the answer plays";
    ASSERT_FALSE(acting.back()) << "the answer has ended";
    ASSERT_EQ(Workshop().TopScene(), "l3_gear_loft") << "the answer closed the close-up";
    const int32_t moved = ShapeAfterAMoveTo(menu);
    EXPECT_EQ(moved, mv::gui::CURSOR_HAND);
    std::string wrong;
    for (size_t frame = 0; frame < shapes.size(); ++frame)
        if (shapes[frame] != (acting[frame] ? mv::gui::CURSOR_WAIT : moved))
            wrong += " " + std::to_string(frame) + (acting[frame] ? " (acting):" : ":") +
                     std::to_string(shapes[frame]);
    EXPECT_EQ(wrong, "") << "frames whose pointer is not " << moved
                         << " (the hourglass while the scripts act)";
}

} // namespace
