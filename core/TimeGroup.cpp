/*
 * Each frame a group scales the delta it receives by its speed, adds it to its elapsed time and
 * passes it to its clocks and then its child groups. Creation, cloning and destruction go through
 * the time system, which owns every group and clock, while SetParent and CTimer's SetGroup keep
 * the child and clock lists consistent.
 */
#include "core/TimeGroup.h"

#include "core/Log.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"

#include <algorithm>

namespace mv::core
{

namespace
{

// Removes only the first match and does nothing when the item is absent.
template <typename T> void Unlink(std::vector<T*>& list, const T* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

CTimeGroup::CTimeGroup(const char* name) : m_Name(name ? name : "") {}

void CTimeGroup::Update(uint32_t parentDelta)
{
    // A paused group still updates its clocks and children with 0, so their deltas read 0 this
    // frame instead of keeping last frame's value.
    if (IsPaused())
    {
        m_Delta = 0;
    }
    else
    {
        // Unsigned product: a speed of 3 and a parent delta of 16 give 48.
        m_Delta = m_Speed * parentDelta;
        m_Elapsed += m_Delta;
    }
    for (CTimer* timer : m_Timers)
        timer->Update(m_Delta);
    for (CTimeGroup* child : m_Children)
        child->Update(m_Delta);
}

void CTimeGroup::Pause(bool pause)
{
    // Saturates at 255, so extra pauses never wrap the count back to running.
    if (pause && m_PauseCount < UINT8_MAX)
        ++m_PauseCount;
    else if (!pause && m_PauseCount > 0)
        --m_PauseCount;
}

void CTimeGroup::SetSpeed(float speed)
{
    // A speed of 2.7 gives 2, and any negative speed gives 0.
    m_Speed = static_cast<uint8_t>(TruncateSpeed(speed, 0, kMaxSpeed));
}

CTimer* CTimeGroup::CreateTimer()
{
    return CTimeSystem::Instance().CreateTimer(this);
}

CTimeGroup* CTimeGroup::CreateChildGroup(const char* name)
{
    return CTimeSystem::Instance().CreateGroup(name, this);
}

CTimeGroup* CTimeGroup::FindChild(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    // Compared as stored, so an over-long name finds the group it named.
    const Name wanted(name);
    for (CTimeGroup* child : m_Children)
        if (child->m_Name == wanted)
            return child;
    return nullptr;
}

void CTimeGroup::SetParent(CTimeGroup* parent)
{
    if (parent == m_Parent)
        return;
    // Also refuses parent == this, because the walk starts at the parent itself.
    if (parent && IsAtOrAbove(parent))
    {
        CLog::Instance().Write("core", 2, "Time group '%s' cannot be moved below itself", m_Name.CStr());
        return;
    }
    if (m_Parent)
        Unlink(m_Parent->m_Children, this);
    m_Parent = parent;
    if (m_Parent)
        m_Parent->m_Children.push_back(this);
}

CTimeGroup* CTimeGroup::Clone(CTimeGroup* parent) const
{
    // Taken before the copy exists, so cloning a group into itself does not clone the copy.
    const std::vector<CTimer*> timers = m_Timers;
    const std::vector<CTimeGroup*> children = m_Children;
    // The empty name keeps the copy out of the name registry; with no parent given and none here,
    // the copy lands in the root group.
    CTimeGroup* copy = CTimeSystem::Instance().CreateGroup("", parent ? parent : m_Parent);
    copy->m_PauseCount = m_PauseCount;
    copy->m_Elapsed = m_Elapsed;
    copy->m_Delta = m_Delta;
    copy->m_Speed = m_Speed;
    for (const CTimer* timer : timers)
        timer->Clone(copy);
    for (const CTimeGroup* child : children)
        child->Clone(copy);
    return copy;
}

void CTimeGroup::Destroy()
{
    CTimeSystem::Instance().DestroyGroup(this);
}

void CTimeGroup::RemoveTimer(CTimer* timer)
{
    Unlink(m_Timers, timer);
}

bool CTimeGroup::IsAtOrAbove(const CTimeGroup* group) const
{
    // Walks from group up to the root and is true when this group is met on the way, including
    // when group is this one.
    for (; group; group = group->m_Parent)
        if (group == this)
            return true;
    return false;
}

} // namespace mv::core
