#pragma once

#include "game/minigames/puzzles/WheelCodeLock.h"

namespace game
{

// The ruler lock: three rulers of six positions ("ruler1".."ruler3", turned by "area_code_1"..
// "area_code_3") that start at 5, 1, 1 and open at 3, 5, 0.
class SteelFishCode : public CWheelCodeLock
{
public:
    SteelFishCode();
    void Init() override;
};

} // namespace game
