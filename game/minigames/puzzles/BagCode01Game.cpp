#include "game/minigames/puzzles/BagCode01Game.h"

#include "game/minigames/puzzles/CodeArguments.h"
#include "quest/SceneObject.h"

#include <cstring>

namespace game
{

namespace
{
constexpr int kDigits = 10;
}

// The ruler's clip runs on from 9 to a copy of 0 at 10 × D / 11, so its ten digits take eleven steps.
CBagCode01Game::CBagCode01Game()
    : CWheelCodeLock({.wheelPrefix = "ruler_",
                      .positions = kDigits,
                      .clipSteps = kDigits + 1,
                      .turnSound = "locations_m05_corridor_lock"})
{
}

void CBagCode01Game::Init()
{
    CCodeArguments codes(std::vector<int>(kWheels, kDigits));
    ForEachArgument(
        [&](const char* name, const char* value)
        {
            if (!codes.Read(name, value) && std::strstr(name, "hint_obj"))
                m_HintObject = FindObject(value);
        });
    codes.FillMissingStarts();
    // The lock's label is painted on the scene; it takes no clicks.
    if (qe::CSceneObject* text = FindObject("area_text"))
        text->SetFlags(qe::kObjectDisabled);
    InitWheels(codes.GetStarts(), codes.GetCode());
}

} // namespace game
