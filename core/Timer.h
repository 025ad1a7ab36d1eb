#pragma once

#include <cstdint>

namespace mv::core
{

class CTimeGroup;
class CTimeSystem;

// A whole-number speed from a float: truncated toward zero and held in [low, high] (NaN gives 0).
int TruncateSpeed(float value, int low, int high);

// One clock of game time. Clocks are made and destroyed only by the time system; each frame its
// group hands it the group's delta, which the clock scales by its speed unless it is paused.
// A negative speed runs the clock backwards (the widgets fade marks out that way).
class CTimer
{
public:
    static constexpr int kMinSpeed = -128;
    static constexpr int kMaxSpeed = 127;

    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    // Not paused: delta = speed x parent delta and elapsed grows by it. Paused: delta = 0.
    void Update(uint32_t parentDelta);

    // Counted: true adds a pause, false removes one unless there is none.
    void Pause(bool pause);
    bool IsPaused() const { return m_PauseCount > 0; }
    int GetPauseCount() const { return m_PauseCount; }

    // Truncated toward zero: 1.9 gives 1, 0.5 gives 0 (a clock that stands still without being
    // paused), -1 runs backwards.
    void SetSpeed(float speed);
    int GetSpeed() const { return m_Speed; }

    int32_t GetElapsed() const { return m_Elapsed; }
    void SetElapsed(int32_t elapsed) { m_Elapsed = elapsed; }
    // The change of the last Update.
    int32_t GetDelta() const { return m_Delta; }

    // Leaves the old group's clock list and joins the new one's; null leaves the clock in no group,
    // where nothing advances it.
    void SetGroup(CTimeGroup* group);
    CTimeGroup* GetGroup() const { return m_Group; }

    // A new clock in `group` (or in this clock's group) with this clock's elapsed time, delta, pause
    // counter and speed.
    CTimer* Clone(CTimeGroup* group = nullptr) const;
    // Destroys this clock through the time system; do not use it afterwards.
    void Destroy();

private:
    friend class CTimeSystem;
    CTimer() = default;
    ~CTimer() = default;

    int32_t m_Elapsed = 0;
    int32_t m_Delta = 0;
    uint8_t m_PauseCount = 0;
    int8_t m_Speed = 1;
    CTimeGroup* m_Group = nullptr;
};

} // namespace mv::core
