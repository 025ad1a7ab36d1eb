#pragma once

#include <array>
#include <utility>
#include <vector>

namespace mvtest
{

// The cellar's puzzles as a player reads their rules (not the puzzles' code), so that the tests that
// play them notice a change of data or rules.

// The wheel picture: cell (a, b) of its 3 x 3 grid is cell 3a + b, and part_n belongs on cell n - 1.
// Each cell holds the part (0-based) shown there.
using SWheelPicture = std::array<int, 9>;
// The parts on the cells at the start.
inline constexpr SWheelPicture kWheelStart{3, 0, 6, 5, 7, 1, 2, 8, 4};
// Button 0..2 shifts column 0..2, button 3..5 row 0..2: each cell of the line takes the part of the
// next one, and the last cell the part of the first.
SWheelPicture ShiftWheel(SWheelPicture picture, int button);
// The fewest button presses from the start to the whole picture, found by a breadth-first search
// over the shifts; empty when the picture cannot be reached.
std::vector<int> SolveYakorPresses();

// The cupboard's eight pairs of doors, 0-based (block_1 pairs with block_8, and so on).
inline constexpr std::array<std::pair<int, int>, 8> kCupboardPairs{
    {{0, 7}, {1, 11}, {2, 9}, {3, 13}, {4, 15}, {5, 10}, {6, 12}, {8, 14}}};

} // namespace mvtest
