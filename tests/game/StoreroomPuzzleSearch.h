#pragma once

#include "core/Point.h"

#include <array>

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

} // namespace mvtest
