/*
 * Sets up the shared wheel lock with seven-picture wheels over seven clip steps; Init supplies the
 * hint object, the starts and the code.
 */
#include "game/minigames/puzzles/AnimalCode.h"

namespace game
{

AnimalCode::AnimalCode()
    : CWheelCodeLock({.wheelPrefix = "image_",
                      .positions = 7,
                      .clipSteps = 7,
                      .turnSound = "locations_m43_house_chest_lock"})
{
}

void AnimalCode::Init()
{
    m_HintObject = GetObjectArgument("hint_obj");
    InitWheels({6, 2, 5, 3}, {1, 5, 6, 0});
}

} // namespace game
