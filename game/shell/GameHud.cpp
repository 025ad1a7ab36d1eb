/*
 * Runs the HUD parts of the screen of play by the state on top of a small state stack: Update,
 * Render and the mouse handlers read GetState and pick which parts run, in a fixed priority order.
 * Init hands the scene stack to the parts (and the inventory to the hint button and the map). In
 * the bonus level the compass and the map are left out everywhere. Save and Load stream the parts
 * in one shared order.
 */
#include "game/shell/GameHud.h"

#include "core/Log.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/HudHelpers.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <cstring>

namespace game
{

namespace
{
// Sent to the news button so that it loses its hover when the compass or the map takes a move.
const mv::core::CPoint kFarAway(1000, 1000);
} // namespace

// Until this runs, m_SceneStack is null and IsBonus returns false.
void CGameHud::Init(CSceneStack* sceneStack)
{
    m_SceneStack = sceneStack;
    m_Bubble.SetSceneStack(sceneStack);
    m_Inventory.Init(&m_ItemRing, sceneStack);
    m_HintButton.Init(sceneStack, &m_Inventory);
    m_Map.Init(sceneStack, &m_Inventory);
    m_Symbols.Init(sceneStack);
    m_Guide.Init(sceneStack);
}

void CGameHud::Reset()
{
    m_HintButton.Reset();
    m_Inventory.Reset();
    m_Symbols.Reset();
}

void CGameHud::DropLevel(const qe::CLevel* level)
{
    m_ItemRing.DropLevel(level);
    m_Inventory.DropLevel(level);
    m_HintButton.DropLevel();
}

// Any missing link (no scene stack, no top scene, no level) counts as not bonus; strcmp needs the
// exact name, case included.
bool CGameHud::IsBonus() const
{
    if (!m_SceneStack)
        return false;
    const qe::CScene* scene = m_SceneStack->GetTopView().GetScene();
    const qe::CLevel* level = scene ? scene->GetLevel() : nullptr;
    return level && std::strcmp(level->GetName().CStr(), kBonusLevel) == 0;
}

// Off updates nothing, the map state updates only the map, and the guide state updates only the
// guide; every other state updates the guide and then the play parts.
void CGameHud::Update()
{
    const uint32_t state = GetState();
    if (state == StateOff)
        return;
    if (state == StateMap)
    {
        if (!IsBonus())
            m_Map.Update();
        return;
    }
    m_Guide.Update();
    if (state != StateGuide)
        UpdatePlay(state);
}

// The hidden-object state stops after these four; the notepad state adds the notepad, the other
// states add news and compass, and both then update the inventory.
void CGameHud::UpdatePlay(uint32_t state)
{
    m_HintButton.Update();
    m_ItemRing.Update();
    m_Bubble.Update();
    m_Symbols.Update();
    if (state == StateHog)
        return;
    if (state == StateNotepad)
        m_Notepad.Update();
    else
    {
        m_News.Update();
        if (!IsBonus())
            m_Compass.Update();
    }
    m_Inventory.Update();
}

// The notepad, map and guide states return early without the item ring; the other states fall
// through so that the bubble and the item ring are drawn last.
void CGameHud::Render(mv::graphics::CRenderer& renderer)
{
    const uint32_t state = GetState();
    switch (state)
    {
    case StatePlay:
    case StatePlayWithoutSymbols:
        RenderPlay(renderer, state);
        break;
    case StateHog:
        m_HintButton.Render(renderer);
        m_Guide.Render(renderer);
        m_Symbols.Render(renderer);
        break;
    // Here the notepad is drawn after the bubble and so lies over it.
    case StateNotepad:
        m_Bubble.Render(renderer);
        m_Notepad.Render(renderer);
        return;
    case StateMap:
        if (!IsBonus())
            m_Map.Render(renderer);
        return;
    case StateGuide:
        m_Guide.Render(renderer);
        return;
    case StateOff:
        return;
    default:
        break;
    }
    // The speech and the carried item lie on top of everything else.
    m_Bubble.Render(renderer);
    m_ItemRing.Render(renderer);
}

// Only StatePlay draws the symbols counter.
void CGameHud::RenderPlay(mv::graphics::CRenderer& renderer, uint32_t state)
{
    m_Inventory.Render(renderer);
    m_News.Render(renderer);
    if (!IsBonus())
        m_Compass.Render(renderer);
    m_HintButton.Render(renderer);
    m_Guide.Render(renderer);
    if (state == StatePlay)
        m_Symbols.Render(renderer);
}

// The notepad, map and guide states take every press even when no part uses it, so nothing beneath
// sees it; Off and unknown states take none.
bool CGameHud::OnMouseDown(const mv::core::CPoint& point)
{
    switch (GetState())
    {
    case StatePlay:
    case StatePlayWithoutSymbols:
        return OnPlayMouseDown(point);
    case StateHog:
        // The bubble still hears a press while input is blocked; a blocked press is then swallowed
        // before the hint button and the guide see it.
        if (m_Bubble.OnMouseDown(point) || m_InputBlocked)
            return true;
        return m_HintButton.OnMouseDown(point) || m_Guide.OnMouseDown(point);
    case StateNotepad:
        if (!m_Bubble.OnMouseDown(point))
            m_Notepad.OnMouseDown(point);
        return true;
    case StateMap:
        if (!IsBonus())
            m_Map.OnMouseDown(point);
        return true;
    case StateGuide:
        m_Guide.OnMouseDown(point);
        return true;
    default:
        return false;
    }
}

// The first part that takes the press ends the search, so this order is the priority.
bool CGameHud::OnPlayMouseDown(const mv::core::CPoint& point)
{
    if (m_Bubble.OnMouseDown(point) || m_Guide.OnMouseDown(point) || m_HintButton.OnMouseDown(point))
        return true;
    if (!IsBonus() && (m_Compass.OnMouseDown(point) || m_Map.OnMouseDown(point)))
        return true;
    return m_News.OnMouseDown(point) || m_Inventory.OnMouseDown(point);
}

bool CGameHud::OnMouseMove(const mv::core::CPoint& point)
{
    switch (GetState())
    {
    case StatePlay:
    case StatePlayWithoutSymbols:
        return OnPlayMouseMove(point);
    case StateHog:
        if (m_Bubble.OnMouseMove(point) || m_Guide.OnMouseMove(point))
            return true;
        // Unlike a blocked press, a blocked move is reported as not taken.
        return !m_InputBlocked && m_HintButton.OnMouseMove(point);
    case StateNotepad:
        if (!m_Bubble.OnMouseMove(point))
            m_Notepad.OnMouseMove(point);
        return true;
    case StateMap:
        if (!IsBonus())
            m_Map.OnMouseMove(point);
        return true;
    case StateGuide:
        m_Guide.OnMouseMove(point);
        return true;
    default:
        return false;
    }
}

bool CGameHud::OnPlayMouseMove(const mv::core::CPoint& point)
{
    if (m_Bubble.OnMouseMove(point) || m_Guide.OnMouseMove(point) || m_HintButton.OnMouseMove(point))
        return true;
    if (!IsBonus() && (m_Compass.OnMouseMove(point) || m_Map.OnMouseMove(point)))
    {
        m_News.OnMouseMove(kFarAway);
        return true;
    }
    return m_News.OnMouseMove(point) || m_Inventory.OnMouseMove(point);
}

void CGameHud::OnSceneChanged()
{
    m_Bubble.Hide();
    m_Symbols.Reset();
}

bool CGameHud::CloseOpenPanel()
{
    switch (GetState())
    {
    case StateNotepad:
        m_Notepad.Close();
        return true;
    case StateMap:
        m_Map.CloseWithoutTravel();
        return true;
    case StateGuide:
        // The top right corner lies in the guide's close button.
        return m_Guide.OnMouseDown(mv::core::CPoint(hud::GetDesignWidth() - 1, 0));
    default:
        return false;
    }
}

// Nothing is relaid while the map is on top; news, compass, notepad, map and item ring are never
// relaid here.
void CGameHud::UpdateLayout()
{
    if (GetState() == StateMap)
        return;
    m_Bubble.UpdateLayout();
    m_Inventory.UpdateLayout();
    m_HintButton.UpdateLayout();
    m_Symbols.UpdateLayout();
    m_Guide.UpdateLayout();
}

// The bubble, notepad, map and item ring keep their alpha.
void CGameHud::SetAlpha(uint16_t alpha)
{
    m_News.SetAlpha(alpha);
    m_Inventory.SetAlpha(alpha);
    if (!IsBonus())
        m_Compass.SetAlpha(alpha);
    m_HintButton.SetAlpha(alpha);
    m_Symbols.SetAlpha(alpha);
    m_Guide.SetAlpha(alpha);
}

// With m_Top at 9, 9 + 1 >= 10 refuses the push, so the stack holds at most kStackSize entries.
void CGameHud::PushState(uint32_t state)
{
    if (GetState() == state)
        return;
    if (m_Top + 1 >= kStackSize)
    {
        mv::core::CLog::Instance().Write("game", 2, "HUD state %u not pushed: the state stack is full.",
                                         state);
        return;
    }
    m_States[++m_Top] = state;
}

// Entry 0, StatePlay from the initialiser, is never popped, so GetState always reads a filled
// entry.
void CGameHud::PopState()
{
    if (m_Top == 0)
    {
        mv::core::CLog::Instance().Write("game", 2, "HUD state not popped: only the base state is left.");
        return;
    }
    --m_Top;
}

// The parts write one after another into one sequential buffer; Load reads them in this same
// order, so both lists must change together.
void CGameHud::Save(qe::CStateBuffer& buffer) const
{
    m_Inventory.Save(buffer);
    m_HintButton.Save(buffer);
    m_Notepad.Save(buffer);
    m_News.Save(buffer);
    m_ItemRing.Save(buffer);
    m_Map.Save(buffer);
    m_Guide.Save(buffer);
}

// Reading stops at the first part that fails and the later parts stay unread.
bool CGameHud::Load(qe::CStateReader& reader, qe::CLevel* level)
{
    return m_Inventory.Load(reader, level) && m_HintButton.Load(reader) && m_Notepad.Load(reader) &&
           m_News.Load(reader) && m_ItemRing.Load(reader, level) && m_Map.Load(reader) &&
           m_Guide.Load(reader);
}

} // namespace game
