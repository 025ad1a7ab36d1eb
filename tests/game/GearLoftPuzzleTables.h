#pragma once

#include "core/PointF.h"

#include <array>

namespace mvtest
{

// The gear loft's fixed tables as a player reads the puzzles' rules (not the puzzles' code), written
// once here so that the tests that play a puzzle by its table notice a changed entry.

// The torn letter: where each scrap ("part1".."part19") belongs, in scene units.
inline const std::array<mv::core::CPointF, 19> kLetterTargets{{
    {402.5f, 167.0f}, {565.5f, 190.0f}, {671.0f, 164.5f}, {792.5f, 173.0f}, {451.0f, 195.0f},
    {630.5f, 304.0f}, {728.5f, 249.0f}, {473.0f, 290.5f}, {811.0f, 298.5f}, {431.5f, 406.5f},
    {566.5f, 402.5f}, {702.5f, 416.5f}, {826.5f, 520.5f}, {842.5f, 373.5f}, {419.5f, 501.5f},
    {522.5f, 487.0f}, {603.0f, 517.5f}, {726.5f, 521.5f}, {809.5f, 445.5f},
}};

} // namespace mvtest
