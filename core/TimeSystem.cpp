#include "core/TimeSystem.h"

#include "core/Log.h"
#include "core/TimeGroup.h"
#include "core/Timer.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace mv::core
{

struct CTimeSystem::SRegistry
{
    std::unordered_set<CTimer*> timers;
    std::unordered_set<CTimeGroup*> groups;
    std::unordered_map<std::string, CTimeGroup*> groupsByName;
};

namespace
{

// Whole milliseconds, truncated toward zero; negative readings count as 0 and the result wraps
// like a 32-bit tick count.
uint32_t ToMs(double ms)
{
    if (!(ms > 0.0))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(std::fmod(ms, 4294967296.0)));
}

} // namespace

CTimeSystem& CTimeSystem::Instance()
{
    // Never destroyed: clocks held by static objects are released after every destructor order.
    static CTimeSystem* instance = new CTimeSystem();
    return *instance;
}

CTimeSystem& GetTimeSystem()
{
    return CTimeSystem::Instance();
}

CTimeSystem::CTimeSystem() : m_Registry(std::make_unique<SRegistry>())
{
    m_Root = new CTimeGroup("");
    m_Registry->groups.insert(m_Root);
    m_CurrentTime = ToMs(m_Clock.GetTime());
}

CTimeSystem::~CTimeSystem() = default;

size_t CTimeSystem::GetTimerCount() const
{
    return m_Registry->timers.size();
}

size_t CTimeSystem::GetGroupCount() const
{
    return m_Registry->groups.size();
}

uint32_t CTimeSystem::GetRootElapsed() const
{
    return m_Root->GetElapsed();
}

void CTimeSystem::Update()
{
    UpdateAt(m_Clock.GetTime());
}

void CTimeSystem::UpdateAt(double now)
{
    // trunc(game now) - trunc(previous) equals trunc(game now - trunc(previous)), so fractions carry
    // to later frames. Taken modulo 2^32 it also survives the wrap of the 32-bit time; a reading
    // behind the previous one gives a step of 0.
    const uint32_t previous = m_CurrentTime;
    m_CurrentTime = ToMs(now - m_TimeOffset);
    const int32_t step = static_cast<int32_t>(m_CurrentTime - previous);
    m_Root->Update(step > 0 ? static_cast<uint32_t>(step) : 0);
    m_FrameDelta = m_Root->GetDelta();
}

void CTimeSystem::Pause(bool pause)
{
    PauseAt(pause, m_Clock.GetTime());
}

void CTimeSystem::PauseAt(bool pause, double now)
{
    const bool wasPaused = m_Root->IsPaused();
    m_Root->Pause(pause);
    if (wasPaused && !m_Root->IsPaused())
    {
        // Game time resumes from its value at the last Update; the current time is kept as it is
        // rather than recomputed, which could round it a millisecond back.
        m_TimeOffset = now - m_CurrentTime;
    }
}

bool CTimeSystem::IsPaused() const
{
    return m_Root->IsPaused();
}

CTimer* CTimeSystem::CreateTimer(CTimeGroup* group)
{
    CTimer* timer = new CTimer();
    m_Registry->timers.insert(timer);
    timer->SetGroup(KnownOrRoot(group, "clock"));
    return timer;
}

CTimeGroup* CTimeSystem::CreateGroup(const char* name, CTimeGroup* parent)
{
    CTimeGroup* group = new CTimeGroup(name);
    m_Registry->groups.insert(group);
    group->SetParent(KnownOrRoot(parent, "group"));
    if (!group->GetName().IsEmpty())
        m_Registry->groupsByName[group->GetName().CStr()] = group;
    return group;
}

void CTimeSystem::DestroyTimer(CTimer* timer)
{
    if (!m_Registry->timers.erase(timer))
        return;
    timer->SetGroup(nullptr);
    delete timer;
}

void CTimeSystem::DestroyGroup(CTimeGroup* group)
{
    if (group == m_Root || !m_Registry->groups.count(group))
        return;
    const auto named = m_Registry->groupsByName.find(group->GetName().CStr());
    if (named != m_Registry->groupsByName.end() && named->second == group)
        m_Registry->groupsByName.erase(named);
    group->SetParent(nullptr);
    while (!group->m_Timers.empty())
        DestroyTimer(group->m_Timers.back());
    while (!group->m_Children.empty())
        DestroyGroup(group->m_Children.back());
    m_Registry->groups.erase(group);
    delete group;
}

CTimeGroup* CTimeSystem::FindGroup(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    const auto it = m_Registry->groupsByName.find(CTimeGroup::Name(name).CStr());
    return it != m_Registry->groupsByName.end() ? it->second : nullptr;
}

CTimeGroup* CTimeSystem::KnownOrRoot(CTimeGroup* group, const char* what) const
{
    if (!group)
        return m_Root;
    if (m_Registry->groups.count(group))
        return group;
    CLog::Instance().Write("core", 2, "New %s asked for an unknown time group; it goes to the root", what);
    return m_Root;
}

} // namespace mv::core
