#include "core/Random.h"

#include <cstdint>

namespace mv::core
{

namespace
{

uint32_t g_State = 1;

} // namespace

int Rand()
{
    // The linear congruential generator of the C standard's sample implementation.
    g_State = g_State * 1103515245u + 12345u;
    return static_cast<int>((g_State >> 16) & 0x7FFFu);
}

void SeedRand(unsigned seed)
{
    g_State = seed;
}

} // namespace mv::core
