#include "game/minigames/KeptPresses.h"

#include <cstddef>

namespace game
{

namespace
{
// More presses than a player makes in one move; beyond them a press is clicking ahead blindly.
constexpr std::size_t kMostKept = 4;
// Longer than any step of play lasts (a turn, a stroke, a dart's flight with its lamps or marks).
constexpr uint32_t kMostWait = 1500;
} // namespace

void CKeptPresses::Keep(const mv::core::CPoint& point)
{
    if (m_Presses.size() < kMostKept)
        m_Presses.push_back({point, true, point, 0});
}

void CKeptPresses::Release(const mv::core::CPoint& point)
{
    for (SPress& press : m_Presses)
    {
        if (!press.held)
            continue;
        press.held = false;
        press.release = point;
    }
}

void CKeptPresses::Wait(uint32_t ms)
{
    for (SPress& press : m_Presses)
        press.waited += ms;
    while (!m_Presses.empty() && m_Presses.front().waited > kMostWait)
        m_Presses.pop_front();
}

CKeptPresses::SPress CKeptPresses::Take()
{
    const SPress press = m_Presses.front();
    m_Presses.pop_front();
    return press;
}

} // namespace game
