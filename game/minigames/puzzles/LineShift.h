#pragma once

#include <span>

namespace game
{

// A line of cells whose contents shift by one cell, the content leaving one end coming back in at the
// other.
enum class ELineShift
{
    // Cell 0 takes what cell 1 held, ..., the last cell what cell 0 held.
    kTowardFirst,
    // Cell 1 takes what cell 0 held, ..., cell 0 what the last cell held.
    kTowardLast,
};

// The cell whose content leaves the line and comes back at the other end.
int LeavingCell(int cells, ELineShift shift);
// The cell where the leaving content comes back in.
int EnteringCell(int cells, ELineShift shift);
void ShiftLine(std::span<int> line, ELineShift shift);
// Where the content of `cell` goes.
int ShiftedCell(int cell, int cells, ELineShift shift);

} // namespace game
