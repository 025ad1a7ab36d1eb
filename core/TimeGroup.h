#pragma once

#include "core/FixedString.h"

#include <cstdint>
#include <vector>

namespace mv::core
{

class CTimer;
class CTimeSystem;

// A node of the clock tree. Each frame a group scales its parent's delta by its speed (or takes 0
// while paused) and hands the result to its clocks and then to its child groups, so pausing a group
// freezes everything below it. Groups are made and destroyed only by the time system.
class CTimeGroup
{
public:
    static constexpr int kMaxSpeed = 255;
    using Name = CFixedStringOf<24>;

    CTimeGroup(const CTimeGroup&) = delete;
    CTimeGroup& operator=(const CTimeGroup&) = delete;

    void Update(uint32_t parentDelta);

    // Counted like a clock's pause.
    void Pause(bool pause);
    bool IsPaused() const { return m_PauseCount > 0; }
    int GetPauseCount() const { return m_PauseCount; }

    // Truncated toward zero and held in 0..255: a group never runs its clocks backwards.
    void SetSpeed(float speed);
    int GetSpeed() const { return m_Speed; }

    const Name& GetName() const { return m_Name; }
    uint32_t GetElapsed() const { return m_Elapsed; }
    uint32_t GetDelta() const { return m_Delta; }
    CTimeGroup* GetParent() const { return m_Parent; }
    // In creation (or joining) order.
    const std::vector<CTimer*>& GetTimers() const { return m_Timers; }
    const std::vector<CTimeGroup*>& GetChildren() const { return m_Children; }

    CTimer* CreateTimer();
    CTimeGroup* CreateChildGroup(const char* name);
    // The first direct child with the name; null for an empty name.
    CTimeGroup* FindChild(const char* name) const;

    // Leaves the old parent's child list and joins the new one's (null: none, where nothing
    // advances the group). Refused with a log line when the new parent is this group or lies below
    // it, which would make the tree a loop.
    void SetParent(CTimeGroup* parent);

    // A new unnamed group under `parent` (or under this group's parent) with this group's pause
    // counter, elapsed time, delta and speed, and clones of its clocks and, recursively, of its
    // child groups.
    CTimeGroup* Clone(CTimeGroup* parent = nullptr) const;
    // Destroys this group, its clocks and its child groups through the time system.
    void Destroy();

private:
    friend class CTimeSystem;
    friend class CTimer;
    explicit CTimeGroup(const char* name);
    ~CTimeGroup() = default;

    void AddTimer(CTimer* timer) { m_Timers.push_back(timer); }
    void RemoveTimer(CTimer* timer);
    bool IsAtOrAbove(const CTimeGroup* group) const;

    Name m_Name;
    std::vector<CTimeGroup*> m_Children;
    std::vector<CTimer*> m_Timers;
    uint32_t m_Elapsed = 0;
    uint32_t m_Delta = 0;
    uint8_t m_PauseCount = 0;
    uint8_t m_Speed = 1;
    CTimeGroup* m_Parent = nullptr;
};

} // namespace mv::core
