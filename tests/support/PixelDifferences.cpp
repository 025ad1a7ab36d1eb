/*
 * Counts differing pixels, up to the shorter vector's length.
 */
#include "tests/support/PixelDifferences.h"

#include <cstdlib>

namespace mvtest
{

namespace
{

bool Differ(uint32_t a, uint32_t b, int tolerance)
{
    // Low three bytes only: tolerance 2 counts 10 against 13, not 10 against 12.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return true;
    return false;
}

} // namespace

int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += tolerance == 0 ? a[i] != b[i] : Differ(a[i], b[i], tolerance);
    return count;
}

} // namespace mvtest
