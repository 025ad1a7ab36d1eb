#include "game/minigames/MinigameHost.h"

namespace game
{

namespace
{
CMinigameHost* g_Installed = nullptr;
}

CMinigameHost& CMinigameHost::Get()
{
    static CMinigameHost noGame;
    return g_Installed ? *g_Installed : noGame;
}

void CMinigameHost::Install(CMinigameHost* host)
{
    g_Installed = host;
}

} // namespace game
