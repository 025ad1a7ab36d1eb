#pragma once

#include "core/Point.h"

#include <vector>

namespace mvtest
{

// Solutions of the games room's board puzzles, found by searching their rules as a player reads
// them (not the puzzles' code), so that the tests that play them notice a change of data or rules.
// Each gives a solution from the start position (the shortest for the maze, the panel and the
// picture; one found soon for the crystals and the shells), empty when there is none.

// The star maze: each move is a star (0..2) and the cell it steps to.
struct SStarStep
{
    int star = 0;
    mv::core::CPoint to;
};
std::vector<SStarStep> SolveColorDoors();

// The lamp panel: the lamps (1..27) to click in order after the start lamp 25.
std::vector<int> SolveControlPanel();

// The crystal tray from crystals on (0, 0)..(0, 3): each move is a crystal (0..3) and the
// neighbouring cell pressed to slide it that way.
struct SCrystalSlide
{
    int crystal = 0;
    mv::core::CPoint toward;
};
std::vector<SCrystalSlide> SolveMoveCrystals();

// The shell board: each move a shell's node and the empty node it goes to.
struct SShellMove
{
    int from = 0;
    int to = 0;
};
std::vector<SShellMove> SolveSeashells();

// The picture: the buttons (1..4) to press in order.
std::vector<int> SolveBoardParts();

} // namespace mvtest
