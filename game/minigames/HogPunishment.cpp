/*
 * Counts runs of quick misclicks and, when a run reaches five, locks the cursor, disables the menu
 * button and blocks HUD input while a punishment clip and sound play. OnMisclick feeds the run,
 * and Update advances the clip and ends the punishment once its duration passes. Stop hands
 * everything back, and the destructor runs Stop too.
 */
#include "game/minigames/HogPunishment.h"

#include "anim/Clip.h"
#include "core/FixedString.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/MinigameHost.h"
#include "graphics/CursorManager.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{
constexpr uint32_t kMaxGap = 500;
constexpr uint32_t kMisclicksToPunish = 5;
constexpr uint32_t kDuration = 6000;
} // namespace

CHogPunishment::CHogPunishment() = default;
// The search may end while its punishment runs (its game ended, the next one started in the same
// process): the cursor manager outlives it, so what the punishment locked is given back here.
CHogPunishment::~CHogPunishment()
{
    Stop();
}

void CHogPunishment::OnMisclick(uint32_t now)
{
    // With unsigned times, misses at 0, 400, 800, 1200 and 1600 ms make a run of five and start
    // the punishment. A gap over 500 ms restarts the count at 1.
    if (m_RunCount != 0 && now - m_LastMisclick <= kMaxGap)
        ++m_RunCount;
    else
        m_RunCount = 1;
    m_LastMisclick = now;
    // The test is equality, not at-least, so further quick misses during the punishment raise the
    // count past five without restarting it.
    if (m_RunCount == kMisclicksToPunish)
        Start();
}

void CHogPunishment::Start()
{
    mv::gui::CCursorManager::Instance().SetLocked(true);
    CMinigameHost& host = CMinigameHost::Get();
    host.DisableMenuButton(true);
    host.SetHudInputBlocked(true);
    m_Clip = std::make_unique<mv::misc::anim::CClip>();
    m_Clip->Load(mv::core::CFixedString("punishment"), true);
    const mv::core::CPoint size = GetDesignSize();
    m_Clip->SetPosition(mv::core::CPointF(float(size.x) / 2.0f, float(size.y) / 2.0f));
    m_Clip->Seek(0);
    m_Clip->Play();
    mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString("gui_punishment"));
    m_Active = true;
    m_Elapsed = 0;
}

void CHogPunishment::Update(uint32_t frameDelta)
{
    if (m_Active)
    {
        m_Elapsed += frameDelta;
        // Stop frees the clip, so the clip check below skips the update on the frame the
        // punishment ends.
        if (m_Elapsed >= kDuration)
            Stop();
    }
    if (m_Clip)
        m_Clip->Update();
}

void CHogPunishment::Render(mv::graphics::CRenderer& renderer)
{
    if (m_Clip)
        m_Clip->Draw(renderer);
}

void CHogPunishment::Stop()
{
    // The run resets even when no punishment is active, so a caller can end a run of misses
    // without other side effects.
    m_RunCount = 0;
    if (!m_Active)
        return;
    m_Active = false;
    m_Clip.reset();
    mv::gui::CCursorManager::Instance().SetLocked(false);
    CMinigameHost& host = CMinigameHost::Get();
    host.DisableMenuButton(false);
    host.SetHudInputBlocked(false);
}

} // namespace game
