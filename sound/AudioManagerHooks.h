#pragma once

namespace mv::core
{
class CApplication;
}

namespace mv::sound
{

// Lets the application drive the audio manager: the "all_on_demand" setting at Init, the per-frame
// update, and pausing on deactivation.
void InstallAudioManagerHooks(core::CApplication& application);

} // namespace mv::sound
