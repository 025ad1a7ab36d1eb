#pragma once

#include "game/minigames/MinigameHost.h"

namespace game
{

// The minigames' host in the running game: the current player's profile keeps the difficulty, the
// achievement counters and the story flags the minigames read and raise. Without a current profile
// it answers as the base does.
class CGameHost : public CMinigameHost
{
public:
    uint16_t GetProfileValue(const char* key) override;
    void SetProfileValue(const char* key, uint16_t value) override;
};

} // namespace game
