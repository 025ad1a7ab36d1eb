#pragma once

#include "game/minigames/puzzles/WheelCodeLock.h"

namespace game
{

// The animal code lock: four wheels of seven pictures ("image_1".."image_4", turned by
// "area_code_1".."area_code_4") that start at 6, 2, 5, 3 and open at 1, 5, 6, 0.
class AnimalCode : public CWheelCodeLock
{
public:
    AnimalCode();
    void Init() override;
};

} // namespace game
