// The workshop's games room played as a player plays it: five board puzzles in close-ups, each
// solved with the player's clicks at a fixed time step along a way found by searching the puzzle's
// rules, each lighting its lamp on the room's board; all five light the room's lamp in the hall.
// One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/MinigameHintButton.h"
#include "game/minigames/puzzles/ColorDoorsMinigame.h"
#include "game/minigames/puzzles/ControlPanelMinigame.h"
#include "game/minigames/puzzles/MoveCrystalsMinigame.h"
#include "game/minigames/puzzles/MovingBoardPartsGame.h"
#include "game/minigames/puzzles/SeashllMoveMinigame.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HintButton.h"
#include "graphics/CursorManager.h"
#include "platform/WindowsMessages.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/GamesRoomSolutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using SClicks = std::vector<CWorkshopGame::SClick>;
using SCloseUp = CWorkshopGame::SCloseUp;
using namespace mvtest::gamesroom;

class CWorkshopGamesRoomTest : public mvtest::CWorkshopTest
{
protected:
    void SetUp() override
    {
        CWorkshopTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_games_room"));
    }

    bool RoomLampLit(int n) { return Shown("l3_games_room", "lamp_" + std::to_string(n)); }
    static bool Reddish(uint32_t colour)
    {
        return ((colour >> 16) & 0xFF) > 150 && ((colour >> 8) & 0xFF) < 100 && (colour & 0xFF) < 100;
    }
    static bool Yellowish(uint32_t colour)
    {
        return ((colour >> 16) & 0xFF) > 200 && ((colour >> 8) & 0xFF) > 180 && (colour & 0xFF) < 140;
    }

    bool Solve(const SCloseUp& closeUp)
    {
        if (!Open(closeUp))
            return false;
        Play(Workshop(), closeUp);
        const bool solved = Workshop().WaitSolved(closeUp.m_Block);
        Workshop().Idle(600);
        return solved;
    }
};

TEST_F(CWorkshopGamesRoomTest, TheRoomHasFiveCloseUpsAndItsLampsAreDark)
{
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(RoomLampLit(n)) << n;
    ExpectEachCloseUpHoldsAPuzzle("l3_games_room", kCloseUps, true);
}

TEST_F(CWorkshopGamesRoomTest, TheMazeOpensItsDoorsUnderItsStarsAndIsSolvedAtTheSun)
{
    ASSERT_TRUE(Open(kMaze));
    auto* maze = Workshop().PuzzleAs<game::CColorDoorsMinigame>();
    ASSERT_NE(maze, nullptr);
    EXPECT_EQ(Workshop().FindScene(kMaze.m_Scene)->FindObject("star_1")->GetPosition(),
              mv::core::CPointF(218, 54));
    EXPECT_FALSE(Workshop().Press(600, 400)) << "beside the board with nothing selected";
    EXPECT_TRUE(Workshop().Press(MazeCell({4, 0}).x, MazeCell({4, 0}).y)) << "star 3";
    EXPECT_TRUE(Shown(kMaze.m_Scene, "pointer_3"));
    EXPECT_FALSE(Shown(kMaze.m_Scene, "pointer_4"));
    // Door 1 (red) stands in (2, 3) until star 3 stands on its mark (4, 1).
    EXPECT_TRUE(Reddish(Workshop().PixelOnTop(MazeCell({2, 3}).x, MazeCell({2, 3}).y)));
    Workshop().Play({MazeCell({4, 1}, 900)});
    EXPECT_TRUE(maze->IsDoorOpen(0));
    EXPECT_FALSE(Reddish(Workshop().PixelOnTop(MazeCell({2, 3}).x, MazeCell({2, 3}).y)))
        << "the doorway shows the floor";
    EXPECT_TRUE(Workshop().Press(600, 400)) << "beside the board with a star selected";
    Workshop().Play({MazeCell({4, 1}), MazeCell({4, 0}, 900)});
    EXPECT_FALSE(maze->IsDoorOpen(0));
    PlayMaze(Workshop());
    EXPECT_TRUE(Workshop().WaitSolved(kMaze.m_Block));
    EXPECT_TRUE(RoomLampLit(1));
}

TEST_F(CWorkshopGamesRoomTest, TheLampPanelLightsAPathFrom25To5)
{
    ASSERT_TRUE(Open(kPanel));
    auto* panel = Workshop().PuzzleAs<game::ControlPanelMinigame>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Workshop().Press(Lamp(1).x, Lamp(1).y)) << "lamp 1 does not follow lamp 25";
    EXPECT_TRUE(Workshop().Press(Lamp(24).x, Lamp(24).y));
    Workshop().Idle(300);
    // Its shade shines, and it is drawn as a lamp: beside its stem the panel shows, as it does around
    // any lamp.
    EXPECT_TRUE(Yellowish(Workshop().PixelOnTop(Lamp(24).x - 8, Lamp(24).y - 10))) << "lamp 24 shines";
    EXPECT_FALSE(Yellowish(Workshop().PixelOnTop(Lamp(24).x - 16, Lamp(24).y + 4))) << "a lamp, not a tile";
    EXPECT_FALSE(Yellowish(Workshop().PixelOnTop(Lamp(23).x - 8, Lamp(23).y - 10)));
    EXPECT_EQ(panel->GetCurrentLamp(), 23);
    Workshop().Play({{620, 430, 400}});
    EXPECT_EQ(panel->GetCurrentLamp(), 24) << "the reset button goes back to lamp 25";
    EXPECT_FALSE(Shown(kPanel.m_Scene, "lamp_shine24"));
    // The reset button's face, up and red while the panel is played.
    const auto buttonFace = [] { return Workshop().PixelOnTop(582, 448); };
    const uint32_t up = buttonFace();
    PlayPanel(Workshop());
    EXPECT_TRUE(Workshop().WaitSolved(kPanel.m_Block));
    // The answer says the reset button clicks down for good: it is drawn down while the answer plays.
    Workshop().Idle(200);
    for (int ms = 200; ms < 2800 && Workshop().TopScene() == kPanel.m_Scene; ms += 100)
    {
        EXPECT_FALSE(Shown(kPanel.m_Scene, "reset_button")) << ms << " ms into the answer";
        EXPECT_GT(Red(up) - Red(buttonFace()), 40) << ms << " ms into the answer";
        Workshop().Idle(100);
    }
    EXPECT_TRUE(RoomLampLit(2));
}

// The guide's card of the lamp panel writes its whole path under the lamps, from lamp 25 that burns
// at the start to lamp 5: lighting the lamps in the card's order solves the panel.
TEST_F(CWorkshopGamesRoomTest, TheGuidesLampPanelCardWritesThePathThatSolvesIt)
{
    std::vector<int> path;
    for (const mvtest::CDemoPictures::SThing& thing : GuideCard(5, 1).things)
    {
        std::istringstream words(thing.caption.text);
        for (std::string word; words >> word;)
            if (std::isdigit(static_cast<unsigned char>(word.front())))
                path.push_back(std::atoi(word.c_str()));
    }
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front(), 25) << "the path starts at the lamp that burns";
    EXPECT_EQ(path.back(), 5);
    SClicks clicks;
    for (size_t lamp = 1; lamp < path.size(); ++lamp)
        clicks.push_back(Lamp(path[lamp]));
    ASSERT_TRUE(Open(kPanel));
    Workshop().Play(clicks);
    EXPECT_TRUE(Workshop().WaitSolved(kPanel.m_Block)) << path.size() << " lamps";
}

// The panel's joins are not drawn: its task says that a lamp lights only when it is joined to the last
// one lit, and that the hand shows which those are.
TEST_F(CWorkshopGamesRoomTest, TheLampPanelSaysWhichLampsMayComeNext)
{
    ASSERT_TRUE(Open(kPanel));
    Workshop().Idle(600);
    EXPECT_EQ(Said(), Text(4592));
    const auto cursorOver = [](int lamp)
    {
        const mv::core::CPoint at = Workshop().OnTop(Lamp(lamp).x, Lamp(lamp).y);
        Workshop().Game().PlayerMove(at.x, at.y);
        Workshop().Idle(40);
        return mv::gui::CCursorManager::Instance().GetCursor();
    };
    constexpr int kHand = 101;
    EXPECT_EQ(cursorOver(24), kHand) << "lamp 24 is joined to lamp 25";
    EXPECT_NE(cursorOver(1), kHand) << "lamp 1 is not";
}

TEST_F(CWorkshopGamesRoomTest, TheCrystalsSlideOntoTheirRings)
{
    ASSERT_TRUE(Open(kTray));
    auto* tray = Workshop().PuzzleAs<game::CMoveCrystalsMinigame>();
    ASSERT_NE(tray, nullptr);
    EXPECT_FALSE(Workshop().Press(TrayCell({0, 0}).x, TrayCell({0, 0}).y)) << "crystal 1 cannot move";
    EXPECT_TRUE(Workshop().Press(TrayCell({0, 2}).x, TrayCell({0, 2}).y));
    EXPECT_TRUE(Workshop().Press(TrayCell({0, 3}).x, TrayCell({0, 3}).y))
        << "a fresh press selects crystal 4";
    EXPECT_EQ(tray->GetSelectedCrystal(), 3);
    Workshop().Play({TrayCell({0, 4}, 1000)});
    EXPECT_EQ(tray->GetCrystalCell(3), mv::core::CPoint(0, 6)) << "it stops before the reset cell";
    Workshop().Play({TrayCell({0, 7}, 400)});
    EXPECT_EQ(tray->GetCrystalCell(3), mv::core::CPoint(0, 3));
    PlayTray(Workshop());
    EXPECT_TRUE(Workshop().WaitSolved(kTray.m_Block));
    EXPECT_TRUE(RoomLampLit(3));
}

TEST_F(CWorkshopGamesRoomTest, TheShellsChangeSides)
{
    ASSERT_TRUE(Open(kShells));
    auto* board = Workshop().PuzzleAs<game::CSeashllMoveMinigame>();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(Workshop().Press(Node(5).x, Node(5).y)) << "every press goes on to the scene";
    EXPECT_EQ(board->GetSelectedNode(), 5);
    EXPECT_TRUE(Shown(kShells.m_Scene, "shine1"));
    EXPECT_FALSE(Workshop().Press(Node(5).x, Node(5).y));
    EXPECT_EQ(board->GetSelectedNode(), 5) << "the selected shell selected again";
    Workshop().Idle(100);
    PlayShells(Workshop());
    EXPECT_TRUE(Workshop().WaitSolved(kShells.m_Block));
    EXPECT_TRUE(RoomLampLit(4));
}

// The player leaves through the map while a block turns: the HUD's hint comes back and no hand or
// lock is left behind; opened again, the picture finishes its turn.
TEST_F(CWorkshopGamesRoomTest, LeavingThePictureMidTurnLeavesTheCursorAndHudAsTheyWere)
{
    ASSERT_TRUE(Open(kPicture));
    auto* picture = Workshop().PuzzleAs<game::CMovingBoardPartsGame>();
    ASSERT_NE(picture, nullptr);
    const mv::core::CPoint button = Workshop().OnTop(179, 179);
    Workshop().Game().PlayerMove(button.x, button.y);
    Workshop().Idle(40);
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), 101) << "the hand over a button";
    EXPECT_FALSE(Workshop().Press(179, 179)) << "a turn begins, and the press goes on";
    EXPECT_TRUE(picture->IsTurning());
    Workshop().Window().OpenScene(CWorkshopGame::kHall, false, false);
    Workshop().Idle(40);
    ASSERT_EQ(Workshop().TopScene(), CWorkshopGame::kHall);
    EXPECT_TRUE(Hud().GetHintButton()->IsVisible());
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), 101);

    ASSERT_TRUE(Workshop().OpenRoom("l3_games_room"));
    ASSERT_TRUE(Open(kPicture));
    Workshop().Idle(1100);
    picture = Workshop().PuzzleAs<game::CMovingBoardPartsGame>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPartCell(4), 1) << "the turn ends when the picture is open again";
    Workshop().Play({TurnButton(1), TurnButton(1), TurnButton(1)});
    EXPECT_EQ(picture->GetPartCell(4), 0) << "four turns of a block are none";
    PlayPicture(Workshop());
    EXPECT_TRUE(Workshop().WaitSolved(kPicture.m_Block));
    EXPECT_TRUE(RoomLampLit(5));
}

// Skipped with the hint lamp in the middle of a move, the tray, the shell board and the picture show
// their pieces solved as a player's last move would leave them, and the shells' answer makes the
// shells themselves shimmer.
TEST_F(CWorkshopGamesRoomTest, SkippedMidMoveTheTrayShellsAndPictureShowTheirSolvedPieces)
{
    const auto skip = [](const SCloseUp& closeUp, const CWorkshopGame::SClick& move)
    {
        EXPECT_TRUE(Open(closeUp)) << closeUp.m_Scene;
        Workshop().Idle(100);
        Workshop().Press(move.x, move.y);
        Workshop().Idle(move.after);
        auto* puzzle = Workshop().PuzzleAs<game::CPuzzleMinigame>();
        if (puzzle)
            puzzle->Solve();
        return puzzle;
    };
    const auto at = [](const char* scene, const std::string& object)
    { return Workshop().FindScene(scene)->FindObject(object.c_str())->GetPosition(); };

    // Crystal 3 selected, its arrows out: each crystal sits on the ring of its colour.
    auto* tray = dynamic_cast<game::CMoveCrystalsMinigame*>(skip(kTray, TrayCell({0, 2})));
    ASSERT_NE(tray, nullptr);
    for (int crystal = 0; crystal < game::CMoveCrystalsMinigame::kCrystals; ++crystal)
    {
        const mv::core::CPoint ring(5, 2 * crystal);
        EXPECT_EQ(tray->GetCrystalCell(crystal), ring) << crystal;
        const std::string stone = "stone" + std::to_string(crystal + 1);
        const mv::core::CPointF position = at(kTray.m_Scene, stone);
        const CWorkshopGame::SClick middle = TrayCell(ring);
        EXPECT_LT(std::abs(position.x - float(middle.x)), 28.0f) << stone << " stands on its ring";
        EXPECT_LT(std::abs(position.y - float(middle.y)), 28.0f) << stone << " stands on its ring";
        for (int arrow = 1; arrow <= 4; ++arrow)
            EXPECT_FALSE(Shown(kTray.m_Scene, stone + "_pointer_" + std::to_string(arrow)));
    }
    EXPECT_TRUE(Shown(kTray.m_Scene, "button"));
    // The answer takes the crystals away on their rings, and its line says so.
    Workshop().Idle(1200);
    EXPECT_EQ(Said(), Text(4572));
    EXPECT_NE(Said().find(u"sinks into the ring"), std::u16string::npos);
    EXPECT_FALSE(Shown(kTray.m_Scene, "stone1"));
    Workshop().Game().PlayUntilIdle();

    // Light shell 3 selected, its highlights out: light shells right, dark ones left, each on a node of
    // its own.
    auto* board = dynamic_cast<game::CSeashllMoveMinigame*>(skip(kShells, Node(5)));
    ASSERT_NE(board, nullptr);
    std::vector<mv::core::CPointF> shells;
    for (int shell = 0; shell < game::CSeashllMoveMinigame::kShells; ++shell)
    {
        const bool light = shell < 7;
        const int node = board->GetShellNode(shell);
        EXPECT_TRUE(light ? node >= 10 : node <= 6) << shell << " on node " << node;
        const std::string name = (light ? "light_" : "dark_") + std::to_string(light ? shell + 1 : shell - 6);
        shells.push_back(at(kShells.m_Scene, name));
        EXPECT_LT((shells.back() - game::CSeashllMoveMinigame::NodePoint(node)).Length(), 1.0f) << name;
        for (int other = 0; other < shell; ++other)
            EXPECT_NE(board->GetShellNode(other), node) << shell << " and " << other;
    }
    for (int shine = 1; shine <= game::CSeashllMoveMinigame::kHighlights; ++shine)
        EXPECT_FALSE(Shown(kShells.m_Scene, "shine" + std::to_string(shine))) << "no selection is left";
    Workshop().Idle(1200);
    EXPECT_EQ(Said(), Text(4573));
    for (int shine = 1; shine <= game::CSeashllMoveMinigame::kHighlights; ++shine)
    {
        const std::string name = "shine" + std::to_string(shine);
        EXPECT_TRUE(Shown(kShells.m_Scene, name));
        const mv::core::CPointF glow = at(kShells.m_Scene, name);
        const bool onAShell =
            std::any_of(shells.begin(), shells.end(),
                        [&glow](const mv::core::CPointF& shell) { return (glow - shell).Length() < 10.0f; });
        EXPECT_TRUE(onAShell) << name << " shimmers on a shell";
    }
    Workshop().Game().PlayUntilIdle();

    // Skipped while block 1 turns: every part on its own cell, the turn over.
    auto* picture = dynamic_cast<game::CMovingBoardPartsGame*>(skip(kPicture, TurnButton(1, 400)));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsTurning());
    for (int part = 0; part < game::CMovingBoardPartsGame::kParts; ++part)
    {
        EXPECT_EQ(picture->GetPartCell(part), part);
        EXPECT_EQ(at(kPicture.m_Scene, "part" + std::to_string(part + 1)), picture->CellPosition(part))
            << part;
    }
    EXPECT_FALSE(Shown(kPicture.m_Scene, "button1")) << "the turn's light is out";
    Workshop().Game().PlayUntilIdle();
}

TEST_F(CWorkshopGamesRoomTest, FiveSolvedPuzzlesLightTheRoomsLampInTheHall)
{
    for (const SCloseUp* closeUp : kCloseUps)
    {
        ASSERT_TRUE(Solve(*closeUp)) << closeUp->m_Scene;
        Workshop().CloseCloseUp();
    }
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(RoomLampLit(n)) << n;
    EXPECT_TRUE(Workshop().IsLampLit("l3_games_room"));
    EXPECT_FALSE(Workshop().IsLampLit("l3_clock_room"));

    ExpectGuidePageOfRoom(5);
}

// The maze's hint lamp turns bright only as it becomes ready: a player who waits on it and presses at
// the very frame it looks ready has the maze solved by that first press.
TEST_F(CWorkshopGamesRoomTest, TheHintLampTakesThePressMadeAsItTurnsBright)
{
    // The lamp's shade in the bottom-right corner of the screen, and its colour on the ready lamp.
    constexpr int kShadeX = 1318, kShadeY = 704;
    constexpr uint32_t kReadyShade = 0xFFFFEEB6;
    ASSERT_TRUE(Open(kMaze));
    mvtest::CDemoGame& game = Workshop().Game();
    // As bright as the ready lamp, give or take a tenth.
    const auto bright = [&]
    {
        const uint32_t shade = game.DrawnPixel(kShadeX, kShadeY);
        return Red(shade) * 10 >= Red(kReadyShade) * 9 && Green(shade) * 10 >= Green(kReadyShade) * 9 &&
               Blue(shade) * 10 >= Blue(kReadyShade) * 9;
    };
    game.PlayerMove(kShadeX, kShadeY);
    // The lamp's first stage, then half its charge.
    Workshop().Idle(1000 + game::CMinigameHintButton::GetRechargeTime() / 2);
    EXPECT_FALSE(bright()) << "half charged";
    for (int frame = 0; frame < 2000 && !bright(); ++frame)
        game.Step(20);
    ASSERT_TRUE(bright());
    const int32_t lamp = game.WindowPoint(kShadeX, kShadeY);
    game.SendMessage(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, lamp);
    game.Step(20);
    game.SendMessage(plat::WM_LBUTTONUP, 0, lamp);
    game.Step(20);
    EXPECT_TRUE(Workshop().WaitSolved(kMaze.m_Block)) << "the first press on the bright lamp";
}

// The board puzzles keep nothing in the save: left mid-puzzle for the main menu (which saves) and
// continued, a puzzle begins again from its start. A record that names no puzzle still fails the
// load, and the game falls back to the save's backup, the save before it.
TEST_F(CWorkshopGamesRoomTest, ASavedShellBoardBeginsAgainAndADamagedRecordFallsBackToTheBackup)
{
    const auto board = [] { return Workshop().BlockPuzzleAs<game::CSeashllMoveMinigame>("shell_board"); };
    ASSERT_TRUE(Open(kShells));
    Workshop().Play({Node(5), Node(8, 600)});
    ASSERT_EQ(board()->GetShellNode(2), 8);
    ASSERT_TRUE(Workshop().LeaveAndContinue());
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->GetShellNode(2), 5) << "light shell 3 back on its start node";
    EXPECT_EQ(Workshop().MainScene(), "l3_games_room");

    // Saved again from the hall; then the shell board's record is made to name no block.
    ASSERT_TRUE(Workshop().ContinueWithBlockRecordRenamed("K35p", "K35Z"));
    EXPECT_EQ(Workshop().MainScene(), "l3_games_room") << "the backup's scene";
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->GetShellNode(2), 5);
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopGamesRoomTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(5);
}

} // namespace
