#include "game/shell/GameHud.h"

#include "core/Log.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

namespace game
{

void CGameHud::Init(CSceneStack* sceneStack)
{
    m_Bubble.SetSceneStack(sceneStack);
    m_Inventory.Init(&m_ItemRing, sceneStack);
    m_HintButton.Init(sceneStack, &m_Inventory);
}

void CGameHud::Reset()
{
    m_HintButton.Reset();
    m_Inventory.Reset();
}

void CGameHud::DropLevel(const qe::CLevel* level)
{
    m_ItemRing.DropLevel(level);
    m_Inventory.DropLevel(level);
    m_HintButton.DropLevel();
}

void CGameHud::Update()
{
    const uint32_t state = GetState();
    if (state == StateOff || state == StateMap || state == StateGuide)
        return;
    m_HintButton.Update();
    m_ItemRing.Update();
    m_Bubble.Update();
    if (state != StateHog && state != StateNotepad)
        m_Inventory.Update();
}

void CGameHud::Render(mv::graphics::CRenderer& renderer)
{
    switch (GetState())
    {
    case StatePlay:
    case StatePlayWithoutSymbols:
        m_Inventory.Render(renderer);
        m_HintButton.Render(renderer);
        break;
    case StateHog:
        m_HintButton.Render(renderer);
        break;
    case StateNotepad:
        m_Bubble.Render(renderer);
        return;
    case StateMap:
    case StateGuide:
    case StateOff:
        return;
    default:
        break;
    }
    m_Bubble.Render(renderer);
    m_ItemRing.Render(renderer);
}

bool CGameHud::OnMouseDown(const mv::core::CPoint& point)
{
    switch (GetState())
    {
    case StatePlay:
    case StatePlayWithoutSymbols:
        return m_Bubble.OnMouseDown(point) || m_HintButton.OnMouseDown(point) || m_Inventory.OnMouseDown(point);
    case StateHog:
        if (m_Bubble.OnMouseDown(point) || m_InputBlocked)
            return true;
        return m_HintButton.OnMouseDown(point);
    case StateNotepad:
    case StateMap:
    case StateGuide:
        return true;
    default:
        return false;
    }
}

bool CGameHud::OnMouseMove(const mv::core::CPoint& point)
{
    switch (GetState())
    {
    case StatePlay:
    case StatePlayWithoutSymbols:
        return m_Bubble.OnMouseMove(point) || m_HintButton.OnMouseMove(point) || m_Inventory.OnMouseMove(point);
    case StateHog:
        if (m_Bubble.OnMouseMove(point) || m_InputBlocked)
            return false;
        m_HintButton.OnMouseMove(point);
        return false;
    case StateNotepad:
    case StateMap:
    case StateGuide:
        return true;
    default:
        return false;
    }
}

void CGameHud::OnSceneChanged()
{
    m_Bubble.Hide();
}

void CGameHud::UpdateLayout()
{
    if (GetState() == StateMap)
        return;
    m_Bubble.UpdateLayout();
    m_Inventory.UpdateLayout();
    m_HintButton.UpdateLayout();
}

void CGameHud::SetAlpha(uint16_t alpha)
{
    m_Inventory.SetAlpha(alpha);
    m_HintButton.SetAlpha(alpha);
}

void CGameHud::PushState(uint32_t state)
{
    if (GetState() == state)
        return;
    if (m_Top + 1 >= kStackSize)
    {
        mv::core::CLog::Instance().Write("game", 2, "HUD state %u not pushed: the state stack is full.", state);
        return;
    }
    m_States[++m_Top] = state;
}

void CGameHud::PopState()
{
    if (m_Top == 0)
    {
        mv::core::CLog::Instance().Write("game", 2, "HUD state not popped: only the base state is left.");
        return;
    }
    --m_Top;
}

void CGameHud::Save(qe::CStateBuffer& buffer) const
{
    m_Inventory.Save(buffer);
    m_HintButton.Save(buffer);
    m_ItemRing.Save(buffer);
}

bool CGameHud::Load(qe::CStateReader& reader, qe::CLevel* level)
{
    return m_Inventory.Load(reader, level) && m_HintButton.Load(reader) && m_ItemRing.Load(reader, level);
}

} // namespace game
