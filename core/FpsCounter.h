#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mv::core
{

// Frames per second over game time: counts ticks and, once at least a second of game time has
// passed, turns the count into a rate and keeps the last 60 rates, newest first.
class CFpsCounter
{
public:
    static constexpr size_t kHistorySize = 60;

    // Counts one frame at the time system's current game time.
    void Tick();
    // The same at the given game time in milliseconds.
    void Tick(uint32_t nowMs);

    int16_t GetRate() const { return m_Rate; }
    const std::array<int16_t, kHistorySize>& GetHistory() const { return m_History; }

private:
    // Negative: no measurement started yet.
    int32_t m_LastTime = -1000;
    uint32_t m_Frames = 0;
    int16_t m_Rate = 0;
    std::array<int16_t, kHistorySize> m_History{};
};

} // namespace mv::core
