#include "core/Timer.h"

#include "core/TimeGroup.h"
#include "core/TimeSystem.h"

#include <cmath>

namespace mv::core
{

int TruncateSpeed(float value, int low, int high)
{
    if (std::isnan(value))
        return 0;
    const float truncated = std::trunc(value);
    if (truncated <= static_cast<float>(low))
        return low;
    if (truncated >= static_cast<float>(high))
        return high;
    return static_cast<int>(truncated);
}

void CTimer::Update(uint32_t parentDelta)
{
    if (IsPaused())
    {
        m_Delta = 0;
        return;
    }
    // Unsigned arithmetic wraps like the 32-bit counters it models; the casts back to signed are
    // modular, so a speed of -1 gives minus the parent delta.
    m_Delta = static_cast<int32_t>(static_cast<uint32_t>(m_Speed) * parentDelta);
    m_Elapsed = static_cast<int32_t>(static_cast<uint32_t>(m_Elapsed) + static_cast<uint32_t>(m_Delta));
}

void CTimer::Pause(bool pause)
{
    // The counter saturates instead of wrapping back to "running".
    if (pause && m_PauseCount < UINT8_MAX)
        ++m_PauseCount;
    else if (!pause && m_PauseCount > 0)
        --m_PauseCount;
}

void CTimer::SetSpeed(float speed)
{
    m_Speed = static_cast<int8_t>(TruncateSpeed(speed, kMinSpeed, kMaxSpeed));
}

void CTimer::SetGroup(CTimeGroup* group)
{
    if (group == m_Group)
        return;
    if (m_Group)
        m_Group->RemoveTimer(this);
    m_Group = group;
    if (m_Group)
        m_Group->AddTimer(this);
}

CTimer* CTimer::Clone(CTimeGroup* group) const
{
    CTimeGroup* target = group ? group : m_Group;
    CTimer* copy = CTimeSystem::Instance().CreateTimer(target);
    if (!target)
        copy->SetGroup(nullptr);
    copy->m_Elapsed = m_Elapsed;
    copy->m_Delta = m_Delta;
    copy->m_PauseCount = m_PauseCount;
    copy->m_Speed = m_Speed;
    return copy;
}

void CTimer::Destroy()
{
    CTimeSystem::Instance().DestroyTimer(this);
}

} // namespace mv::core
