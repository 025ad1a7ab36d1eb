/*
 * Measures a puzzle's play time and compares it with the profile's best-time value through
 * CMinigameHost. OnSolved first tries LowerBestTime. Failing that, a first solve under 20 seconds
 * stores the time, shows the achievement and sets m_Waiting, which stops AddTime until
 * UpdateWaiting sees the achievement gone.
 */
#include "game/minigames/SpeedAchievement.h"

#include "game/minigames/MinigameHost.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr uint32_t kAchievementTime = 20000;
constexpr uint16_t kAchievementSeconds = 20;
const char* const kBestTime = "a7";

// 0 means "no time yet": a solve within the first second is stored as 1, or the achievement would
// show again.
uint16_t StoredSeconds(uint32_t ms)
{
    return static_cast<uint16_t>(std::max<uint32_t>(ms / 1000, 1));
}
} // namespace

void CSpeedAchievement::AddTime(uint32_t ms)
{
    if (!m_Waiting)
        m_Time += ms;
}

bool CSpeedAchievement::LowerBestTime()
{
    CMinigameHost& host = CMinigameHost::Get();
    const uint16_t best = host.GetProfileValue(kBestTime);
    // Whole seconds are compared after truncation. Against a best of 15, a 14,900 ms solve (14)
    // lowers it, while a 15,900 ms solve (15) does not.
    if (best < 1 || best > kAchievementSeconds || best <= m_Time / 1000)
        return false;
    host.SetProfileValue(kBestTime, StoredSeconds(m_Time));
    return true;
}

bool CSpeedAchievement::OnSolved()
{
    if (LowerBestTime())
        return true;
    CMinigameHost& host = CMinigameHost::Get();
    const uint16_t best = host.GetProfileValue(kBestTime);
    if (m_Time >= kAchievementTime || (best != 0 && best <= m_Time / 1000))
        return true;
    host.SetProfileValue(kBestTime, StoredSeconds(m_Time));
    m_Waiting = true;
    host.ShowSpeedAchievement();
    return false;
}

bool CSpeedAchievement::UpdateWaiting()
{
    if (!m_Waiting || CMinigameHost::Get().IsAchievementShowing())
        return false;
    m_Waiting = false;
    return true;
}

void CSpeedAchievement::Reset()
{
    m_Time = 0;
    m_Waiting = false;
}

} // namespace game
