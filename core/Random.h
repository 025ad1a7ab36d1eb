#pragma once

namespace mv::core
{

// The engine's random numbers. The game's arithmetic (spreads, delays, ids) is built on the
// classic 0..32767 range, which the C library's rand() here does not keep, so every caller uses
// these instead. Deterministic for a given seed; main thread only.
constexpr int kRandMax = 32767;

// 0..kRandMax.
int Rand();
// Restarts the sequence; before any call the seed is 1.
void SeedRand(unsigned seed);

} // namespace mv::core
