/*
 * Turns each games-room puzzle's searched solution into clicks at the pieces' places and plays
 * them through CWorkshopGame. The placement helpers map a cell, lamp, node or button to a click
 * point with a wait after it. Each Play function walks its solver's result and feeds the clicks to
 * game.Play. The maze and the tray read the live puzzle before each step, because earlier steps
 * have moved the star or crystal that the first click must land on.
 */
#include "tests/game/GamesRoomSolutions.h"

#include "core/PointF.h"
#include "game/minigames/puzzles/ColorDoorsMinigame.h"
#include "game/minigames/puzzles/MoveCrystalsMinigame.h"
#include "game/minigames/puzzles/SeashllMoveMinigame.h"
#include "tests/game/BoardPuzzleSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mvtest::gamesroom
{

namespace
{

// Each puzzle's way, searched once for the whole test program.
const std::vector<SStarStep>& MazeWay()
{
    // A function-local static, so SolveColorDoors runs on the first call only and every later call
    // returns the same vector.
    static const std::vector<SStarStep> way = SolveColorDoors();
    return way;
}
const std::vector<SShellMove>& ShellWay()
{
    static const std::vector<SShellMove> way = SolveSeashells();
    return way;
}

} // namespace

SClick MazeCell(const mv::core::CPoint& cell, uint32_t after)
{
    // Cells are 53 units apart from an origin at (90, 32), and the added 26 aims at the cell's
    // middle. Example: cell (2, 1) gives (90 + 106 + 26, 32 + 53 + 26) = (222, 111).
    return {90 + 53 * cell.x + 26, 32 + 53 * cell.y + 26, after};
}
SClick Lamp(int lamp, uint32_t after)
{
    // Lamps are numbered from 1 and laid nine to a row, 66 apart across and 100 down. Example:
    // lamp 11 is index 10, so column 1 and row 1, giving (136, 210).
    return {70 + 66 * ((lamp - 1) % 9), 110 + 100 * ((lamp - 1) / 9), after};
}
SClick TrayCell(const mv::core::CPoint& cell, uint32_t after)
{
    // Tray cells are 56 apart from (20, 24), and the added 28 aims at the cell's middle.
    return {20 + 56 * cell.x + 28, 24 + 56 * cell.y + 28, after};
}
SClick Node(int node, uint32_t after)
{
    // The point comes from the seashell puzzle's own layout and is truncated to whole units.
    const mv::core::CPointF point = game::CSeashllMoveMinigame::NodePoint(node);
    return {int(point.x), int(point.y), after};
}
SClick TurnButton(int button, uint32_t after)
{
    // Odd buttons sit in the left column at x 179 and even ones at 335. Buttons 1 and 2 are on the
    // top row at y 179, and the rest at 337.
    return {button % 2 == 1 ? 179 : 335, button <= 2 ? 179 : 337, after};
}

void PlayMaze(CWorkshopGame& game)
{
    auto* maze = game.PuzzleAs<game::CColorDoorsMinigame>();
    ASSERT_NE(maze, nullptr);
    for (const SStarStep& step : MazeWay())
    {
        // ASSERT_NE returns from the function, so once no puzzle is open the cached maze pointer
        // is not read again.
        ASSERT_NE(game.Puzzle(), nullptr);
        const mv::core::CPoint from = maze->GetStarCell(step.star);
        if (maze->GetSelectedCell() != from)
            game.Play({MazeCell(from)});
        // The move's click waits 900, longer than the selection click's default of 100.
        game.Play({MazeCell(step.to, 900)});
    }
}

void PlayPanel(CWorkshopGame& game)
{
    std::vector<SClick> clicks;
    for (int lamp : SolveControlPanel())
        clicks.push_back(Lamp(lamp));
    game.Play(clicks);
}

void PlayTray(CWorkshopGame& game)
{
    auto* tray = game.PuzzleAs<game::CMoveCrystalsMinigame>();
    ASSERT_NE(tray, nullptr);
    for (const SCrystalSlide& slide : SolveMoveCrystals())
    {
        ASSERT_NE(game.Puzzle(), nullptr);
        // The crystal's cell is read again before each slide because earlier slides have moved it,
        // and the slide's second click waits 2300.
        game.Play({TrayCell(tray->GetCrystalCell(slide.crystal)), TrayCell(slide.toward, 2300)});
    }
}

void PlayShells(CWorkshopGame& game)
{
    for (const SShellMove& move : ShellWay())
        game.Play({Node(move.from), Node(move.to, 600)});
}

void PlayPicture(CWorkshopGame& game)
{
    std::vector<SClick> clicks;
    for (int button : SolveBoardParts())
        clicks.push_back(TurnButton(button));
    game.Play(clicks);
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    // Blocks are compared with the close-ups in turn, and any block not matched, kPicture's
    // included, plays the picture.
    const std::string block = closeUp.m_Block;
    if (block == kMaze.m_Block)
        PlayMaze(game);
    else if (block == kPanel.m_Block)
        PlayPanel(game);
    else if (block == kTray.m_Block)
        PlayTray(game);
    else if (block == kShells.m_Block)
        PlayShells(game);
    else
        PlayPicture(game);
}

} // namespace mvtest::gamesroom
