/*
 * Get returns the host given to Install, falling back to a static game host created on first use.
 */
#include "game/minigames/MinigameHost.h"

#include "game/minigames/GameHost.h"

namespace game
{

namespace
{
CMinigameHost* g_Installed = nullptr;
}

CMinigameHost& CMinigameHost::Get()
{
    static CGameHost game;
    return g_Installed ? *g_Installed : game;
}

void CMinigameHost::Install(CMinigameHost* host)
{
    g_Installed = host;
}

} // namespace game
