#pragma once

#include "core/Point.h"

namespace game
{

// The renderer's design size: 1366 x 768, or a narrower width for a narrow full screen. Without an
// application (tools, tests) the full design size.
mv::core::CPoint GetDesignSize();

// How far the hidden-object scenes, authored 1366 wide, are shifted right to show centred.
int GetSceneShift();

} // namespace game
