#pragma once

#include <vector>

namespace mvtest
{

// The wheel picture's fewest button presses (0-based lines) from its start to the whole picture,
// found by a breadth-first search over its shifts; empty when the picture cannot be reached.
std::vector<int> SolveYakorPresses();

} // namespace mvtest
