#pragma once

namespace game
{

// Registers every minigame name the quest scripts may open with the quest engine's minigame
// factory. Runs once at start-up, after the game's script commands and before the quest is loaded.
void RegisterMinigames();

} // namespace game
