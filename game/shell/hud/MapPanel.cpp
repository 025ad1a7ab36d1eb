#include "game/shell/hud/MapPanel.h"

#include "anim/Clip.h"

namespace game
{

CMapPanel::CMapPanel()
{
    for (int32_t& marker : m_QuestMarkers)
        marker = -1;
}

CMapPanel::~CMapPanel() = default;

void CMapPanel::Init(CSceneStack* sceneStack, CInventoryPanel* inventory)
{
    m_SceneStack = sceneStack;
    m_Inventory = inventory;
}

void CMapPanel::Update() {}
void CMapPanel::Render(mv::graphics::CRenderer&) {}

bool CMapPanel::OnMouseDown(const mv::core::CPoint&)
{
    return false;
}

bool CMapPanel::OnMouseMove(const mv::core::CPoint&)
{
    return false;
}

void CMapPanel::OnSceneOpened(const char*) {}
void CMapPanel::OnSpecialObjectTaken(const char*) {}

uint32_t CMapPanel::GetSaveSize() const
{
    return 0;
}

void CMapPanel::Save(qe::CStateBuffer&) const {}

bool CMapPanel::Load(qe::CStateReader&)
{
    return true;
}

bool CMapPanel::CanGoLeft() const
{
    return false;
}

bool CMapPanel::CanGoRight() const
{
    return false;
}

} // namespace game
