#pragma once

#include <cstdint>
#include <vector>

namespace mvtest
{

// How many pixels of two frames of the same size differ: in any colour channel by more than
// `tolerance` (0: any difference at all).
int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance = 0);

} // namespace mvtest
