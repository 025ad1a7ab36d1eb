#pragma once

#include <cstdint>

namespace game
{

// The punishment for rapid misclicking in a hidden-object scene: five misses, each within 500 ms of
// the one before, block the player's input for six seconds while a clip plays.
class CHogPunishment
{
public:
    // A miss at game time `now` (ms).
    void OnMisclick(uint32_t now);
    void Update(uint32_t frameDelta);
    // Ends the run of misses; a running punishment gives the input back.
    void Stop();

    bool IsActive() const { return m_Active; }
    uint32_t GetRunCount() const { return m_RunCount; }

private:
    void Start();

    uint32_t m_Elapsed = 0;
    uint32_t m_LastMisclick = 0;
    uint32_t m_RunCount = 0;
    bool m_Active = false;
};

} // namespace game
