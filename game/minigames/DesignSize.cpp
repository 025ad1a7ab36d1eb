/*
 * Reports the design screen size and the shift that centres 1366-wide scenes in it.
 */
#include "game/minigames/DesignSize.h"

#include "core/Application.h"
#include "graphics/Renderer.h"

namespace game
{

namespace
{
constexpr int kSceneWidth = 1366;
constexpr int kSceneHeight = 768;
} // namespace

mv::core::CPoint GetDesignSize()
{
    mv::core::CApplication* application = mv::core::CApplication::GetInstance();
    if (!application)
        return mv::core::CPoint(kSceneWidth, kSceneHeight);
    return application->GetRenderer().GetSourceSize();
}

int GetSceneShift()
{
    // A 1280-wide design gives (1366 - 1280) / 2 = 43.
    return (kSceneWidth - GetDesignSize().x) / 2;
}

} // namespace game
