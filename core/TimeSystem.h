#pragma once

#include "core/RealClock.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mv::core
{

class CTimeGroup;
class CTimer;

// The engine's clock: turns the real clock into game time once per tick and hands each frame's
// milliseconds down the tree of clock groups. One object for the whole run, created on first use
// and never destroyed. Main thread only.
class CTimeSystem
{
public:
    static CTimeSystem& Instance();

    CTimeSystem(const CTimeSystem&) = delete;
    CTimeSystem& operator=(const CTimeSystem&) = delete;

    // Game time in ms: real time less the time offset. It stands still only between a pause and
    // its resume when no Update runs (the application is inactive).
    uint32_t GetTime() const { return m_CurrentTime; }
    // The root group's delta of the last Update: 0 while the root group is paused.
    uint32_t GetFrameDelta() const { return m_FrameDelta; }
    // The root group's elapsed time, the time base of recorded input.
    uint32_t GetRootElapsed() const;
    // Milliseconds since the real clock started.
    float GetRealTime() const { return static_cast<float>(m_Clock.GetTime()); }

    // Once per tick: advances game time and the clock tree.
    void Update();
    // The same with the real-clock reading given.
    void UpdateAt(double now);

    // Pauses or resumes the root group (nested: every pause needs its resume). On the last resume
    // the real time that passed without Update runs is dropped from game time.
    void Pause(bool pause);
    void PauseAt(bool pause, double now);
    bool IsPaused() const;

    // A clock or group in `group`/`parent`, or in the root group when null (also, with a log line,
    // when the given group is not one of ours).
    CTimer* CreateTimer(CTimeGroup* group = nullptr);
    // A non-empty name is registered, replacing an earlier group of the same name.
    CTimeGroup* CreateGroup(const char* name, CTimeGroup* parent = nullptr);

    // Unknown clocks and groups are ignored. Destroying a group destroys its clocks and child groups;
    // the root group is never destroyed.
    void DestroyTimer(CTimer* timer);
    void DestroyGroup(CTimeGroup* group);

    size_t GetTimerCount() const;
    // Counts the root group too.
    size_t GetGroupCount() const;

    CTimeGroup* GetRootGroup() const { return m_Root; }
    // The group last created with the name, until it is destroyed; null when none.
    CTimeGroup* FindGroup(const char* name) const;

private:
    CTimeSystem();
    // Never called: the time system lives until the process ends.
    ~CTimeSystem();
    CTimeGroup* KnownOrRoot(CTimeGroup* group, const char* what) const;

    // Every clock and group, and the named groups; kept out of this widely included header.
    struct SRegistry;
    std::unique_ptr<SRegistry> m_Registry;
    CRealClock m_Clock;
    CTimeGroup* m_Root = nullptr;
    uint32_t m_CurrentTime = 0;
    // Milliseconds of real time that are not game time; kept in double so that game time keeps
    // whole-millisecond steps however long the run.
    double m_TimeOffset = 20.0;
    uint32_t m_FrameDelta = 0;
};

// The application's time system: the same object as CTimeSystem::Instance.
CTimeSystem& GetTimeSystem();

} // namespace mv::core
