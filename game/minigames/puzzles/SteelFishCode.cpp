/*
 * Sets up a three-wheel code lock of six-position ruler images with a rotate sound, then reads its
 * hint object and gives the wheels their start and opening positions.
 */
#include "game/minigames/puzzles/SteelFishCode.h"

namespace game
{

SteelFishCode::SteelFishCode()
    : CWheelCodeLock({.wheelPrefix = "ruler",
                      .positions = 6,
                      .clipSteps = 6,
                      .turnSound = "locations_m23_clinic_roof_binokl_rotate",
                      .count = 3})
{
}

void SteelFishCode::Init()
{
    m_HintObject = GetObjectArgument("hint_obj");
    InitWheels({5, 1, 1}, {3, 5, 0});
}

} // namespace game
