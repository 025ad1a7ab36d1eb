#pragma once

#include "core/Point.h"
#include "core/PointF.h"

#include <array>
#include <vector>

namespace mvtest
{

// Solutions of the storeroom's puzzles, found by searching their rules as a player reads them (not
// the puzzles' code), so that the tests that play them notice a change of data or rules.

// The wire rack: wires of 4, 6, 2, 5, 7 and 10 cells on a rack of 12 columns and 4 rows, each at the
// (column, row) of its leftmost cell. `goal` gets cells where the twelve ends fall in twelve columns
// and `order` an order in which moving each wire once straight to its goal never meets another wire;
// false when there is none.
using SWireCells = std::array<mv::core::CPoint, 6>;
bool SolveWireRack(const SWireCells& start, SWireCells& goal, std::array<int, 6>& order);

// The colour board: 6 x 6 cells of six colours (0..5), each colour's pieces numbered 0..5, a hole
// keeping its number where it is. `numbers` holds the holes' numbers and gets a number for every
// other cell so that each row holds 0..5 once and each colour every number once; false when there is
// no such board.
using SColourBoard = std::array<std::array<int, 6>, 6>;
using SHoles = std::array<std::array<bool, 6>, 6>;
bool SolveColourRows(const SColourBoard& colours, const SHoles& holes, SColourBoard& numbers);

// The plank crate: twelve planks on a 6 x 6 board, each at the (column, row) of its first (left or
// top) cell: planks 1 to 4, 9 and 10 stand, the others lie; 9, 10 and 11 are three cells long, the
// others two. A plank slides along its length between the walls and the other planks; plank 0 may
// leave through the exit, one cell beyond the right wall in its row. The moves (a plank and how many
// cells it slides, down or right positive) of a shortest way until plank 0's first cell is in column
// 5; empty when there is none.
struct SPlankMove
{
    int plank = 0;
    int cells = 0;
};
std::vector<SPlankMove> SolvePlanks(const std::array<mv::core::CPoint, 12>& start);

// The scales: the masses standing on places 0 to 11, places 3p to 3p + 2 on pan p, pans 0 and 1 one
// scale and pans 2 and 3 the other. `pans` gets the pan each place's weight goes to so that both
// scales balance with the fewest weights changing pans; false when no sharing balances them.
bool BalanceScales(const std::array<int, 12>& masses, std::array<int, 12>& pans);

// The stone pattern: where tile n - 1 ("stone_nn") lies once in its own place, 4 x 4 places row by row,
// in scene units.
inline const mv::core::CPointF kStonePlaces[16] = {
    {231.0f, 98.0f},  {306.5f, 105.5f}, {390.0f, 98.0f},   {473.5f, 98.5f},
    {222.0f, 182.0f}, {298.0f, 190.0f}, {389.5f, 174.0f},  {465.0f, 182.0f},
    {222.5f, 274.0f}, {306.5f, 266.0f}, {398.0f, 273.5f},  {474.0f, 266.0f},
    {223.0f, 350.0f}, {306.0f, 349.0f}, {380.5f, 349.05f}, {466.0f, 349.5f}};

} // namespace mvtest
