#pragma once

#include "game/minigames/puzzles/WheelCodeLock.h"

namespace game
{

// The door lock: three number wheels ("numeral1".."numeral3", turned by "area1".."area3") that
// start at 6, 2, 3 and open the door at 1, 3, 8. The door opens silently.
class PrisonDoorBonus : public CWheelCodeLock
{
public:
    PrisonDoorBonus();
    void Init() override;
};

} // namespace game
