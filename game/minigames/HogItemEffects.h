#pragma once

#include "core/PointF.h"

#include <cstdint>
#include <memory>

namespace mv::graphics
{
class CRenderer;
}
namespace mv::misc::anim
{
class CClip;
class CParticleSystem;
} // namespace mv::misc::anim

namespace game
{

// The effects of a hidden-object list: the strike-through clip of each list slot, the smoke where
// an item was found and the sparks that follow it to the list.
class CHogItemEffects
{
public:
    static constexpr int kSlots = 20;
    static constexpr int kVisibleSlots = 12;
    static constexpr int kSparks = 5;

    CHogItemEffects();
    ~CHogItemEffects();
    CHogItemEffects(const CHogItemEffects&) = delete;
    CHogItemEffects& operator=(const CHogItemEffects&) = delete;

    // Loads the strike clip of the slot, places it over a text of `width` whose line starts at
    // (x, y) and leaves it stopped.
    void PlaceStrike(int slot, float x, float y, float width);
    void RestartStrike(int slot);
    // Smoke at `from` and sparks flying from there to `to` within a second.
    void StartFound(int item, const mv::core::CPointF& from, const mv::core::CPointF& to);
    void Update(uint32_t frameDelta);
    void RenderStrikes(mv::graphics::CRenderer& renderer) const;
    void RenderParticles(mv::graphics::CRenderer& renderer) const;
    bool IsSmokeBusy() const { return m_SmokeBusy; }

private:
    struct SSparks
    {
        std::unique_ptr<mv::misc::anim::CParticleSystem> m_System;
        int m_Item = -1;
        uint32_t m_Elapsed = 0;
        mv::core::CPointF m_From;
        mv::core::CPointF m_To;
    };

    // The effect, idle; `loaded` tells whether the library had it.
    static std::unique_ptr<mv::misc::anim::CParticleSystem> MakeEffect(const char* name, bool& loaded);
    SSparks& PickSparks();

    std::unique_ptr<mv::misc::anim::CClip> m_Strikes[kSlots];
    std::unique_ptr<mv::misc::anim::CParticleSystem> m_Smoke;
    bool m_SmokeLoaded = false;
    bool m_SmokeBusy = false;
    SSparks m_Sparks[kSparks];
};

} // namespace game
