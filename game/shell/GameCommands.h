#pragma once

namespace game
{

// Registers the game's script commands with the quest engine's command factory. Each command
// acts on the game window that the level was created for.
void RegisterCommands();

// Set while a scripted animation that the player may skip plays; its skip button shows meanwhile.
bool IsAnimationSkippable();
void ClearAnimationSkippable();

} // namespace game
