#pragma once

namespace mv::core
{
class CApplication;
}

namespace mv::graphics
{

// Lets the application drive the texture manager (the "all_on_demand" setting at Init, the
// per-frame preload) and lets fonts find their textures in it.
void InstallTextureManagerHooks(core::CApplication& application);

} // namespace mv::graphics
