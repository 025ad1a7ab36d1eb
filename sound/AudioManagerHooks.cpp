/*
 * Connects the application's hook slots to the audio manager through capture-less lambdas.
 */
#include "sound/AudioManagerHooks.h"

#include "core/Application.h"
#include "sound/AudioManager.h"

namespace mv::sound
{

void InstallAudioManagerHooks(core::CApplication& application)
{
    core::SApplicationHooks& hooks = application.GetHooks();
    // Every hook except the shutdown one goes through Instance, so calling any of them after
    // shutdown builds a new manager, which may open the device again.
    hooks.audioManagerSetPreloadSounds = [](bool allOnDemand)
    { CAudioManager::Instance().SetPreloadSounds(allOnDemand); };
    hooks.audioManagerUpdate = [] { CAudioManager::Instance().Update(); };
    hooks.audioManagerSetDebugLevel = [](int level) { CAudioManager::Instance().SetDebugLevel(level); };
    hooks.audioManagerShutdown = [] { CAudioManager::DestroyInstance(); };
    hooks.audioManagerPauseAll = [](bool pause) { CAudioManager::Instance().PauseAll(pause); };
}

} // namespace mv::sound
