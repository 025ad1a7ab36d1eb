#pragma once

#include <cstdint>
#include <memory>

namespace mv::graphics
{
class CRenderer;
}
namespace mv::misc::anim
{
class CClip;
}

namespace game
{

// The punishment for rapid misclicking in a hidden-object scene: five misses, each within 500 ms of
// the one before, block the player's input for six seconds while a clip plays.
class CHogPunishment
{
public:
    CHogPunishment();
    // Stops a running punishment.
    ~CHogPunishment();
    CHogPunishment(const CHogPunishment&) = delete;
    CHogPunishment& operator=(const CHogPunishment&) = delete;

    // A miss at game time `now` (ms).
    void OnMisclick(uint32_t now);
    void Update(uint32_t frameDelta);
    void Render(mv::graphics::CRenderer& renderer);
    // Ends the run of misses; a running punishment gives the input back.
    void Stop();

    bool IsActive() const { return m_Active; }
    uint32_t GetRunCount() const { return m_RunCount; }

private:
    void Start();

    std::unique_ptr<mv::misc::anim::CClip> m_Clip;
    uint32_t m_Elapsed = 0;
    uint32_t m_LastMisclick = 0;
    uint32_t m_RunCount = 0;
    bool m_Active = false;
};

} // namespace game
