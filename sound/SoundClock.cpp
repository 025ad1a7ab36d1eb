/*
 * Wraps a core timer made in the time group "AudioManager", which is found or made on demand.
 * Elapsed time is given as float milliseconds. GetGroupPauseDepth adds up the pause counts of the
 * group and of every group above it.
 */
#include "sound/SoundClock.h"

#include "core/TimeGroup.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"

namespace mv::sound
{

namespace
{
constexpr const char* kGroupName = "AudioManager";
} // namespace

// GetGroup runs first, so the group exists before the timer is made in it.
CSoundClock::CSoundClock() : m_Timer(core::CTimeSystem::Instance().CreateTimer(GetGroup())) {}

float CSoundClock::GetTime() const
{
    return static_cast<float>(m_Timer->GetElapsed());
}

void CSoundClock::Pause(bool pause)
{
    m_Timer->Pause(pause);
}

bool CSoundClock::IsPaused() const
{
    return m_Timer->IsPaused();
}

core::CTimeGroup* CSoundClock::GetGroup()
{
    core::CTimeSystem& timeSystem = core::CTimeSystem::Instance();
    core::CTimeGroup* group = timeSystem.FindGroup(kGroupName);
    return group != nullptr ? group : timeSystem.CreateGroup(kGroupName);
}

int CSoundClock::GetGroupPauseDepth()
{
    int depth = 0;
    // For example, a group paused once under a parent paused twice gives 3.
    for (const core::CTimeGroup* group = GetGroup(); group != nullptr; group = group->GetParent())
        depth += group->GetPauseCount();
    return depth;
}

} // namespace mv::sound
