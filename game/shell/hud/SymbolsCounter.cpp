/*
 * Counts collectible symbols across finds and shows each find. AddSymbol takes the count from the
 * profile, raises it only for a symbol the profile had not marked, and calls Show, which writes
 * the count back to the profile, has the level store its state, starts the count and effect clips
 * and may queue a message. Update runs the clock while shown, opens the queued message after its
 * delay and calls Hide at the display time. Hide then starts the collector display when the last
 * find reached the total.
 */
#include "game/shell/hud/SymbolsCounter.h"

#include "anim/Clip.h"
#include "anim/TextObject.h"
#include "core/FixedString.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/hud/HudHelpers.h"
#include "quest/Level.h"

#include <algorithm>

namespace game
{

namespace
{

// The index of this count among the profile's counters.
constexpr int kSymbolsCounter = 3;
// The profile difficulty that counts as hard; below it the set completes at 25 symbols.
constexpr uint16_t kHard = 2;
constexpr uint32_t kCompletedBelowHard = 25;
// String ids of the messages queued at the first symbol, per difficulty, and at the 25th.
constexpr uint32_t kFirstMessage = 1917;
constexpr uint32_t kFirstMessageHard = 1918;
constexpr uint32_t kCompletedMessage = 1913;
const mv::core::CPointF kDisplayCorner(0.0f, 100.0f);

bool IsHard()
{
    const CProfileSettings* profile = hud::GetProfile();
    // Without a profile the game counts as below hard.
    return profile && profile->difficulty == kHard;
}

} // namespace

CSymbolsCounter::CSymbolsCounter()
{
    // Without a profile the count starts at 0.
    if (const CProfileSettings* profile = hud::GetProfile())
        m_Count = profile->counters[kSymbolsCounter];
}

CSymbolsCounter::~CSymbolsCounter() = default;

bool CSymbolsCounter::AddSymbol(const std::string& symbol, const mv::core::CPointF& place)
{
    // A symbol back in its scene after a game killed before its level was saved was counted
    // already, when the profile was written after the find. The count is the profile's, which a new
    // story clears.
    CProfileSettings* profile = hud::GetProfile();
    if (profile)
        m_Count = profile->counters[kSymbolsCounter];
    // Without a profile every call counts; with one, only a call where MarkSymbolFound returns
    // true.
    if (!profile || profile->MarkSymbolFound(symbol))
        ++m_Count;
    // A repeated find is shown and stored again, with the count unchanged.
    Show(place);
    // Tested on the count after this call: on normal difficulty a count of 25 returns true, on
    // hard only 35 does, and a repeated find at either count returns true again.
    return m_Count == kTotal || (m_Count == kCompletedBelowHard && !IsHard());
}

void CSymbolsCounter::Show(const mv::core::CPointF& place)
{
    StoreCount();
    // Lets the next Hide start the collector display if this find made the total.
    m_CollectorPending = true;
    if (!m_DisplayClip)
        m_DisplayClip = std::make_unique<mv::misc::anim::CClip>();
    if (!m_EffectClip)
        m_EffectClip = std::make_unique<mv::misc::anim::CClip>();
    hud::StartClip(*m_DisplayClip, "simbols_count");
    hud::PlaceClipCorner(*m_DisplayClip, kDisplayCorner);
    m_DisplayClip->Update();
    if (auto* text = dynamic_cast<mv::misc::anim::CTextObject*>(m_DisplayClip->FindObject("symb_text")))
        text->SetTextId(hud::FormatNumber(u"%d / 35", static_cast<int>(m_Count)));
    hud::StartClip(*m_EffectClip, "simbol_effect");
    m_EffectClip->SetPosition(place);
    m_EffectClip->Update();
    m_Shown = true;
    m_Elapsed = 0;
    // The 35th find shows for 2500 ms instead of 5500, the collector display following it.
    m_DisplayTime = m_Count == kTotal ? kLastSymbolTime : kSymbolTime;
    // Example: the first find queues the hard or normal message; the 25th queues one only below
    // hard.
    if (m_Count == 1)
        QueueMessage(IsHard() ? kFirstMessageHard : kFirstMessage);
    else if (m_Count == kCompletedBelowHard && !IsHard())
        QueueMessage(kCompletedMessage);
}

// The count goes to the disk with the level's next save, which writes the profile first; the profile
// names the symbols it counted, so whichever of the two a kill leaves, no symbol counts twice.
void CSymbolsCounter::StoreCount()
{
    if (CProfileSettings* profile = hud::GetProfile())
        profile->counters[kSymbolsCounter] = static_cast<uint16_t>(m_Count);
    CGameWindow* window = hud::GetWindow();
    if (window && window->GetLevel())
        window->GetLevel()->StoreState();
}

void CSymbolsCounter::QueueMessage(uint32_t textId)
{
    // A new message replaces a queued one not yet shown; the delay runs from Show's reset of the
    // clock.
    m_MessageText = textId;
    m_MessageDelay = kMessageDelay;
}

void CSymbolsCounter::Reset()
{
    m_Shown = false;
    m_Elapsed = 0;
    Hide();
}

void CSymbolsCounter::Hide()
{
    // Reset also goes through here, so a pending collector display still starts.
    m_Elapsed = 0;
    m_DisplayClip.reset();
    m_EffectClip.reset();
    m_Shown = false;
    if (!m_CollectorPending)
        return;
    m_CollectorPending = false;
    if (m_Count == kTotal)
        ShowCollector();
}

void CSymbolsCounter::ShowCollector()
{
    if (!m_DisplayClip)
        m_DisplayClip = std::make_unique<mv::misc::anim::CClip>();
    hud::StartClip(*m_DisplayClip, "achive_collector");
    m_DisplayClip->SetPosition(
        mv::core::CPointF(float(hud::GetDesignWidth()) / 2.0f, float(hud::GetDesignHeight()) / 2.0f));
    m_DisplayClip->Update();
    m_Shown = true;
    m_Elapsed = 0;
    m_DisplayTime = kCollectorTime;
}

void CSymbolsCounter::Update()
{
    if (!m_Shown)
        return;
    // Capped at 100 ms a frame, so a long stall does not cut a display short.
    m_Elapsed += std::min(hud::GetFrameDelta(), kMaxFrameStep);
    // Checked before the hide test, so a message due on the last frame still opens.
    if (m_MessageText != 0 && m_Elapsed >= m_MessageDelay)
        ShowPendingMessage();
    if (m_Elapsed >= m_DisplayTime)
    {
        Hide();
        return;
    }
    if (m_DisplayClip)
        m_DisplayClip->Update();
    // At the total the effect clip stops advancing.
    if (m_EffectClip && m_Count != kTotal)
        m_EffectClip->Update();
}

void CSymbolsCounter::ShowPendingMessage()
{
    if (CGameWindow* window = hud::GetWindow())
    {
        auto dialog = CGenericDialog::Create(CGenericDialog::ButtonsOk);
        dialog->SetMessage(static_cast<int>(m_MessageText)).SetOkHandler([](CGenericDialog&) {});
        window->ShowPopup(dialog);
    }
    // Cleared so the message opens once; 0 means none queued.
    m_MessageText = 0;
    m_MessageDelay = 0;
}

void CSymbolsCounter::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Shown)
        return;
    if (m_DisplayClip)
        m_DisplayClip->Draw(renderer);
    if (m_EffectClip)
        m_EffectClip->Draw(renderer);
}

void CSymbolsCounter::UpdateLayout()
{
    // The count display is placed again after a layout change, only while shown.
    if (m_Shown && m_DisplayClip)
        hud::PlaceClipCorner(*m_DisplayClip, kDisplayCorner);
}

void CSymbolsCounter::SetAlpha(uint16_t alpha)
{
    // Ignored while nothing is shown.
    if (!m_Shown)
        return;
    if (m_DisplayClip)
        hud::SetClipAlpha(*m_DisplayClip, alpha);
    if (m_EffectClip)
        hud::SetClipAlpha(*m_EffectClip, alpha);
}

} // namespace game
