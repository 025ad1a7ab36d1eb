/*
 * Holds the effects of the hidden-object list: a strike-through clip per list slot, one smoke
 * system and a pool of five spark systems, all particle systems built idle. StartFound fires the
 * smoke at a found item and takes a spark system from the pool to fly it to the list over
 * kSparksTime. Update advances strikes, smoke and flying sparks, and the two render calls draw
 * only what is active. The list reads IsSmokeBusy to hold its reward panel until the smoke has
 * finished.
 */
#include "game/minigames/HogItemEffects.h"

#include "anim/Clip.h"
#include "anim/ParticleSystem.h"
#include "core/FixedString.h"
#include "core/TimeSystem.h"

namespace game
{

namespace
{
// Set on an effect while it idles.
constexpr uint32_t kIdleFlag = 0x8000;
// Flight time of the sparks from the found item to the list, in ms.
constexpr uint32_t kSparksTime = 1000;

// Sets or clears kIdleFlag only, leaving the emitter's other flags as they were.
void SetIdle(mv::misc::anim::CParticleSystem& system, bool idle)
{
    const uint32_t flags = system.GetEmitterFlags();
    system.SetEmitterFlags(idle ? flags | kIdleFlag : flags & ~kIdleFlag);
}
} // namespace

CHogItemEffects::CHogItemEffects()
{
    // The smoke's load result is kept because StartFound marks the smoke busy only when it loaded;
    // the sparks' results are dropped.
    m_Smoke = MakeEffect("02_05_lamp_explosion_smoke copy", m_SmokeLoaded);
    bool loaded = false;
    for (SSparks& sparks : m_Sparks)
        sparks.m_System = MakeEffect("hog_take_sparks", loaded);
}

CHogItemEffects::~CHogItemEffects() = default;

std::unique_ptr<mv::misc::anim::CParticleSystem> CHogItemEffects::MakeEffect(const char* name, bool& loaded)
{
    // Each effect gets a timer of its own.
    auto system = std::make_unique<mv::misc::anim::CParticleSystem>(mv::core::CTimeSystem::Instance().CreateTimer());
    loaded = system->Load(name);
    SetIdle(*system, true);
    return system;
}

void CHogItemEffects::PlaceStrike(int slot, float x, float y, float width)
{
    if (slot < 0 || slot >= kSlots)
        return;
    auto clip = std::make_unique<mv::misc::anim::CClip>();
    clip->Load(mv::core::CFixedString("hog_strikethrough"), true);
    clip->SetPosition(mv::core::CPointF(x, y));
    // Only the width changes; the height stays the clip's own.
    clip->SetSize(width, clip->GetRectSize().y);
    clip->Stop();
    // Any clip placed in this slot before is released here.
    m_Strikes[slot] = std::move(clip);
}

void CHogItemEffects::RestartStrike(int slot)
{
    if (slot < 0 || slot >= kSlots || !m_Strikes[slot])
        return;
    m_Strikes[slot]->Stop();
    m_Strikes[slot]->Play();
}

void CHogItemEffects::StartFound(int item, const mv::core::CPointF& from, const mv::core::CPointF& to)
{
    SetIdle(*m_Smoke, false);
    m_Smoke->Restart();
    m_Smoke->MoveTo(from);
    // Without its effect the smoke would never settle, and the reward panel never show.
    m_SmokeBusy = m_SmokeLoaded;
    SSparks& sparks = PickSparks();
    SetIdle(*sparks.m_System, false);
    sparks.m_System->Restart();
    sparks.m_System->MoveTo(from);
    sparks.m_Item = item;
    sparks.m_Elapsed = 0;
    sparks.m_From = from;
    sparks.m_To = to;
}

CHogItemEffects::SSparks& CHogItemEffects::PickSparks()
{
    // A free system is taken first; with all five in flight, the one that has flown longest, and
    // so is nearest landing, is reused and jumps back to `from`. Ties go to the lowest index.
    SSparks* longest = &m_Sparks[0];
    for (SSparks& sparks : m_Sparks)
    {
        if (sparks.m_Item < 0)
            return sparks;
        if (sparks.m_Elapsed > longest->m_Elapsed)
            longest = &sparks;
    }
    return *longest;
}

void CHogItemEffects::Update(uint32_t frameDelta)
{
    // Only the first kVisibleSlots slots are updated, as RenderStrikes draws only those.
    for (int i = 0; i < kVisibleSlots; ++i)
        if (m_Strikes[i])
            m_Strikes[i]->Update();
    if (m_SmokeBusy)
    {
        m_Smoke->Update();
        m_SmokeBusy = !m_Smoke->IsFinished();
    }
    for (SSparks& sparks : m_Sparks)
    {
        if (sparks.m_Item < 0)
            continue;
        sparks.m_Elapsed += frameDelta;
        // Past kSparksTime the system goes idle and becomes free for PickSparks, without a last
        // update.
        if (sparks.m_Elapsed > kSparksTime)
        {
            sparks.m_Item = -1;
            SetIdle(*sparks.m_System, true);
            continue;
        }
        // Linear path: 250 ms in, t is 0.25 and the sparks stand a quarter of the way from m_From
        // to m_To.
        const float t = float(sparks.m_Elapsed) / float(kSparksTime);
        sparks.m_System->MoveTo(sparks.m_From + (sparks.m_To - sparks.m_From) * t);
        sparks.m_System->Update();
    }
}

void CHogItemEffects::RenderStrikes(mv::graphics::CRenderer& renderer) const
{
    for (int i = 0; i < kVisibleSlots; ++i)
        if (m_Strikes[i])
            m_Strikes[i]->Draw(renderer);
}

void CHogItemEffects::RenderParticles(mv::graphics::CRenderer& renderer) const
{
    if (m_SmokeBusy)
        m_Smoke->Render(renderer);
    for (const SSparks& sparks : m_Sparks)
        if (sparks.m_Item >= 0)
            sparks.m_System->Render(renderer);
}

} // namespace game
