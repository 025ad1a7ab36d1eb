#pragma once

#include "game/minigames/puzzles/WheelCodeLock.h"

namespace game
{

// The ruler code lock: four rulers of the digits 0 to 9 ("ruler_1".."ruler_4", turned by
// "area_code_1".."area_code_4"); their starting digits come from "code_state_N" and the code from
// "pass_N". A ruler without a code digit never fits, so only a skip opens such a lock.
class CBagCode01Game : public CWheelCodeLock
{
public:
    CBagCode01Game();
    void Init() override;
};

} // namespace game
