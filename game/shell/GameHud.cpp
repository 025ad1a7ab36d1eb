#include "game/shell/GameHud.h"

#include "core/Log.h"

namespace game
{

CGameHud::CGameHud() = default;

void CGameHud::PushState(uint32_t state)
{
    if (GetState() == state)
        return;
    if (m_Top + 1 >= kStackSize)
    {
        mv::core::CLog::Instance().Write("game", 2, "HUD state %u not pushed: the state stack is full.",
                                         state);
        return;
    }
    m_States[++m_Top] = state;
}

void CGameHud::PopState()
{
    if (m_Top == 0)
    {
        mv::core::CLog::Instance().Write("game", 2, "HUD state not popped: only the base state is left.");
        return;
    }
    --m_Top;
}

} // namespace game
