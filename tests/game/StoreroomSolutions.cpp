/*
 * Plays each storeroom close-up through the game's input. Each player reads the puzzle's state
 * through its accessors and gets a solution from the searches. It then turns cells and places into
 * scene points and drags pieces with Carry or Slide. Play picks the player by the close-up's block
 * name, falling back to the stone pattern for any other block. Each player fetches the puzzle
 * again before every move, because once solved it is let go and PuzzleAs returns null. The wire,
 * soldier, colour and stone players then stop, while the crate and scales players assert.
 */
#include "tests/game/StoreroomSolutions.h"

#include "core/PointF.h"
#include "game/minigames/puzzles/MinigameSolders.h"
#include "game/minigames/puzzles/PlitkiBonusMinigame.h"
#include "game/minigames/puzzles/ProvodaGame.h"
#include "game/minigames/puzzles/SkeletonGame.h"
#include "game/minigames/puzzles/SudokuMinigame.h"
#include "game/minigames/puzzles/WeightsMinigames.h"
#include "quest/ImageObject.h"
#include "tests/game/StoreroomPuzzleSearch.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace mvtest::storeroom
{

namespace
{
// The masses of weights 1 to 12, as their pictures show them.
constexpr int kMasses[] = {25, 13, 22, 18, 19, 23, 12, 30, 8, 16, 20, 14};
} // namespace

CPoint At(const mv::core::CPointF& point)
{
    // Rounds halves away from zero, so (12.5, 3.4) becomes (13, 3).
    return CPoint(int(std::lround(point.x)), int(std::lround(point.y)));
}

void Carry(CWorkshopGame& game, const CPoint& from, const CPoint& to, uint32_t after)
{
    // One two-step Play: `from` with 100 as its third value, then `to` with `after`; the scales
    // pass 1100.
    game.Play({{from.x, from.y, 100}, {to.x, to.y, after}});
}

CPoint WireCentre(const game::CProvodaGame& rack, int wire, const CPoint& cell)
{
    // The scene point at the middle of the wire's span when its first cell is at `cell`.
    return At(rack.CentreOf(cell, game::CProvodaGame::GetLength(wire)));
}
void PlayWires(CWorkshopGame& game)
{
    auto* rack = game.PuzzleAs<game::CProvodaGame>();
    ASSERT_NE(rack, nullptr);
    SWireCells start{}, goal{};
    for (int wire = 0; wire < game::CProvodaGame::kWires; ++wire)
        start[wire] = rack->GetCell(wire);
    std::array<int, 6> order{};
    ASSERT_TRUE(SolveWireRack(start, goal, order));
    // The game lets go of the puzzle once it is solved.
    for (int wire : order)
    {
        rack = game.PuzzleAs<game::CProvodaGame>();
        // Wires already at their goal are not dragged.
        if (rack && rack->GetCell(wire) != goal[wire])
            Carry(game, WireCentre(*rack, wire, rack->GetCell(wire)), WireCentre(*rack, wire, goal[wire]));
    }
}

CPoint CrateCell(int column, int row)
{
    // Cells are 66 units apart; e.g. cell (2, 1) maps to (223, 163).
    return CPoint(91 + 66 * column, 97 + 66 * row);
}
// Clicks the plank, drags it in steps of about 11 units with 20 of idle time each, then clicks
// where it ends. E.g. two cells right is 132 units, so 12 steps. A zero slide makes no steps and
// clicks twice on the same point.
void Slide(CWorkshopGame& game, const CPoint& cell, const CPoint& cells)
{
    const CPoint from = CrateCell(cell.x, cell.y);
    const CPoint travel(66 * cells.x, 66 * cells.y);
    game.Click(from.x, from.y);
    const int moves = (std::abs(travel.x) + std::abs(travel.y)) / 11;
    CPoint at = from;
    for (int move = 1; move <= moves; ++move)
    {
        // Integer division still lands exactly on the end at the last step.
        at = from + CPoint(travel.x * move / moves, travel.y * move / moves);
        const CPoint window = game.OnTop(at.x, at.y);
        game.Game().PlayerMove(window.x, window.y);
        game.Idle(20);
    }
    game.Click(at.x, at.y);
}
// Along a shortest way searched from where the planks lie, each plank taken at its first cell.
void PlayCrate(CWorkshopGame& game)
{
    const auto* crate = game.PuzzleAs<game::CSkeletonGame>();
    ASSERT_NE(crate, nullptr);
    std::array<CPoint, game::CSkeletonGame::kPlanks> cells{};
    for (int plank = 0; plank < game::CSkeletonGame::kPlanks; ++plank)
        cells[plank] = crate->GetCell(plank);
    const std::vector<SPlankMove> way = SolvePlanks(cells);
    ASSERT_FALSE(way.empty());
    for (const SPlankMove& move : way)
    {
        crate = game.PuzzleAs<game::CSkeletonGame>();
        ASSERT_NE(crate, nullptr);
        const bool standing = game::CSkeletonGame::IsVertical(move.plank);
        // The plank is taken at its first cell as read after the previous slide.
        Slide(game, crate->GetCell(move.plank), standing ? CPoint(0, move.cells) : CPoint(move.cells, 0));
    }
}

CPoint Place(int place)
{
    const CPoint feet[] = {{94, 325}, {199, 352}, {302, 334}, {406, 315}, {510, 343}, {615, 307}};
    // Each point is raised 60 units above the place's listed point.
    return feet[place] - CPoint(0, 60);
}
void PlaySoldiers(CWorkshopGame& game)
{
    ASSERT_NE(game.PuzzleAs<game::CMinigameSolders>(), nullptr);
    for (int place = 0; place < game::CMinigameSolders::kPlaces; ++place)
    {
        const auto* shelf = game.PuzzleAs<game::CMinigameSolders>();
        if (!shelf)
            return;
        // Scans forward from `place` for the soldier that belongs on it, carrying nothing when it
        // is already there.
        int from = place;
        while (shelf->GetSoldierOn(from) != place)
            ++from;
        if (from != place)
            Carry(game, Place(from), Place(place));
    }
}

CPoint BoardCell(int row, int column)
{
    // Centre of an 80-unit cell of a grid starting at (113, 19); e.g. row 0, column 0 gives (153,
    // 59).
    return CPoint(113 + 80 * column + 40, 19 + 80 * row + 40);
}
// Each cell in turn gets the number a searched board gives it, from a later cell of its colour.
void PlayColours(CWorkshopGame& game)
{
    const auto* board = game.PuzzleAs<game::CSudokuMinigame>();
    ASSERT_NE(board, nullptr);
    SColourBoard colours{}, numbers{};
    SHoles holes{};
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
        {
            colours[row][column] = board->GetColour(row, column);
            // A cell without a piece is a hole.
            holes[row][column] = board->GetPiece(row, column) == nullptr;
            numbers[row][column] = board->GetNumber(row, column);
        }
    ASSERT_TRUE(SolveColourRows(colours, holes, numbers));
    for (int cell = 0; cell < game::CSudokuMinigame::kCells; ++cell)
    {
        const int row = cell / 6;
        const int column = cell % 6;
        // Scans later cells for a piece of this colour showing the wanted number and carries it
        // here. The scan stops once this cell shows its number or the board is gone.
        for (int other = cell + 1; other < game::CSudokuMinigame::kCells; ++other)
        {
            board = game.PuzzleAs<game::CSudokuMinigame>();
            if (!board || board->GetNumber(row, column) == numbers[row][column])
                break;
            const int r = other / 6;
            const int c = other % 6;
            if (!holes[r][c] && colours[r][c] == colours[row][column] &&
                board->GetNumber(r, c) == numbers[row][column])
                Carry(game, BoardCell(r, c), BoardCell(row, column));
        }
    }
}

CPoint WeightOn(const game::CWeightsMinigames& scales, int place)
{
    return At(scales.GetWeight(scales.GetWeightOn(place))->GetPosition());
}
// Weights go to the pans a search over the masses gives, each swapped with one that leaves the pan;
// the pans move for a second after each swap.
void PlayScales(CWorkshopGame& game)
{
    const auto* scales = game.PuzzleAs<game::CWeightsMinigames>();
    ASSERT_NE(scales, nullptr);
    std::array<int, game::CWeightsMinigames::kWeights> masses{}, pans{};
    for (int place = 0; place < game::CWeightsMinigames::kWeights; ++place)
        masses[place] = kMasses[scales->GetWeightOn(place)];
    ASSERT_TRUE(BalanceScales(masses, pans));
    for (int place = 0; place < game::CWeightsMinigames::kWeights; ++place)
    {
        // Weights already bound for their own pan stay put.
        if (pans[place] == place / 3)
            continue;
        // Finds a later weight bound for this place's pan that does not already sit on it.
        int from = place + 1;
        while (pans[from] != place / 3 || pans[from] == from / 3)
            ++from;
        scales = game.PuzzleAs<game::CWeightsMinigames>();
        ASSERT_NE(scales, nullptr);
        Carry(game, WeightOn(*scales, from), WeightOn(*scales, place), 1100);
        // Keeps the plan in step with the swap. The weight now on `place` is home, and the one
        // moved to `from` is checked again when the loop reaches it.
        std::swap(pans[place], pans[from]);
    }
}

void PlayStones(CWorkshopGame& game)
{
    for (int tile = 0; tile < game::PlitkiBonusMinigame::kTiles; ++tile)
    {
        const auto* stones = game.PuzzleAs<game::PlitkiBonusMinigame>();
        // Tiles no longer loose are skipped.
        if (stones && stones->IsLoose(tile))
            Carry(game, At(stones->GetTile(tile)->GetPosition()), At(kStonePlaces[tile]));
    }
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    // Compared as a std::string against each close-up's m_Block; any block not listed plays the
    // stones.
    const std::string block = closeUp.m_Block;
    if (block == kWires.m_Block)
        PlayWires(game);
    else if (block == kCrate.m_Block)
        PlayCrate(game);
    else if (block == kSoldiers.m_Block)
        PlaySoldiers(game);
    else if (block == kColours.m_Block)
        PlayColours(game);
    else if (block == kScales.m_Block)
        PlayScales(game);
    else
        PlayStones(game);
}

} // namespace mvtest::storeroom
