/*
 * Configures a three-wheel code lock over the scene's numbered wheels and areas, each wheel with
 * ten positions and a capped frame time, then on Init turns on depth sorting, takes the hint
 * object and gives the wheels their start and goal numbers.
 */
#include "game/minigames/puzzles/PrisonDoorBonus.h"

#include "quest/Scene.h"

namespace game
{

PrisonDoorBonus::PrisonDoorBonus()
    : CWheelCodeLock({.wheelPrefix = "numeral",
                      .positions = 10,
                      .clipSteps = 10,
                      .turnSound = "locations_m25_clinic_security_puzzle_rotate",
                      .count = 3,
                      .areaPrefix = "area",
                      .keepAreasEnabled = true,
                      .turnPressHandled = false,
                      .hoverHandled = true,
                      .frameCapMs = 100.0f},
                     kSoundNever)
{
}

void PrisonDoorBonus::Init()
{
    GetScene()->SetDepthSorting(true);
    m_HintObject = GetObjectArgument("hint_obj");
    InitWheels({6, 2, 3}, {1, 3, 8});
}

} // namespace game
