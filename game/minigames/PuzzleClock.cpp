#include "game/minigames/PuzzleClock.h"

#include "core/TimeSystem.h"

namespace game
{

namespace
{
// The length of a fast-forwarded frame; 0 in play.
uint32_t g_FastFrame = 0;
} // namespace

uint32_t CPuzzleClock::GetFrameDelta()
{
    return g_FastFrame ? g_FastFrame : mv::core::CTimeSystem::Instance().GetFrameDelta();
}

CPuzzleClock::CFastForward::CFastForward(uint32_t ms) : m_Previous(g_FastFrame)
{
    g_FastFrame = ms;
}

CPuzzleClock::CFastForward::~CFastForward()
{
    g_FastFrame = m_Previous;
}

} // namespace game
