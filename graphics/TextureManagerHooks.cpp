/*
 * Registers two hook lambdas on the application that pass the on-demand setting and the per-frame
 * preload to the texture manager singleton, then installs the fonts' texture finder.
 */
#include "graphics/TextureManagerHooks.h"

#include "core/Application.h"
#include "graphics/FontTextureFinder.h"
#include "graphics/TextureManager.h"

namespace mv::graphics
{

void InstallTextureManagerHooks(core::CApplication& application)
{
    core::SApplicationHooks& hooks = application.GetHooks();
    hooks.textureManagerSetAllOnDemand = [](bool allOnDemand)
    { CTextureManager::Instance().SetAllOnDemand(allOnDemand); };
    hooks.textureManagerUpdatePreload = [] { CTextureManager::Instance().UpdatePreload(); };
    InstallTextureFinder();
}

} // namespace mv::graphics
