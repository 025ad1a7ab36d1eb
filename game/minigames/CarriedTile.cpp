#include "game/minigames/CarriedTile.h"

#include "graphics/CursorManager.h"
#include "quest/SceneObject.h"

namespace game
{

namespace
{
// A lifted tile sits this much right of and above its place.
constexpr float kLiftX = 2.0f;
constexpr float kLiftY = -4.0f;
} // namespace

void CCarriedTile::PickUp(qe::CSceneObject* tile, const mv::core::CPoint& mouse, float depth)
{
    if (m_Tile)
        Cancel();
    if (!tile)
        return;
    m_Tile = tile;
    m_Origin = tile->GetPosition();
    m_OriginDepth = tile->GetDepth();
    tile->SetPosition(m_Origin.x + kLiftX, m_Origin.y + kLiftY);
    tile->SetDepth(depth);
    m_Mouse = mouse;
    mv::gui::CCursorManager::Instance().SetLocked(true);
}

void CCarriedTile::Follow(const mv::core::CPoint& mouse)
{
    if (!m_Tile)
        return;
    const mv::core::CPointF position = m_Tile->GetPosition();
    m_Tile->SetPosition(position.x + float(mouse.x - m_Mouse.x), position.y + float(mouse.y - m_Mouse.y));
    m_Mouse = mouse;
}

qe::CSceneObject* CCarriedTile::PutDown()
{
    qe::CSceneObject* tile = m_Tile;
    if (tile)
        tile->SetDepth(m_OriginDepth);
    Release();
    return tile;
}

void CCarriedTile::Cancel()
{
    if (!m_Tile)
        return;
    m_Tile->SetPosition(m_Origin.x, m_Origin.y);
    m_Tile->SetDepth(m_OriginDepth);
    Release();
}

void CCarriedTile::Release()
{
    if (m_Tile)
        mv::gui::CCursorManager::Instance().SetLocked(false);
    m_Tile = nullptr;
}

} // namespace game
