/*
 * Shifts a line of cells by one cell, the content that leaves one end entering at the other, and
 * answers where each cell's content goes.
 */
#include "game/minigames/puzzles/LineShift.h"

#include <algorithm>

namespace game
{

int LeavingCell(int cells, ELineShift shift)
{
    return shift == ELineShift::kTowardFirst ? 0 : cells - 1;
}

int EnteringCell(int cells, ELineShift shift)
{
    return shift == ELineShift::kTowardFirst ? cells - 1 : 0;
}

int ShiftedCell(int cell, int cells, ELineShift shift)
{
    const int step = shift == ELineShift::kTowardFirst ? cells - 1 : 1;
    // Adding cells - 1 instead of subtracting 1 keeps the sum non-negative: with 4 cells toward
    // the first, cell 0 goes to (0 + 3) % 4 = 3.
    return (cell + step) % cells;
}

void ShiftLine(std::span<int> line, ELineShift shift)
{
    if (line.empty())
        return;
    if (shift == ELineShift::kTowardFirst)
        std::rotate(line.begin(), line.begin() + 1, line.end());
    else
        std::rotate(line.begin(), line.end() - 1, line.end());
}

} // namespace game
