/*
 * Carries one tile with the mouse by a chosen style. PickUp stores where the tile came from and
 * locks the cursor, and Follow moves the tile on each mouse step. PutDown and Cancel both end in
 * Release, which unlocks the cursor and shows the shadow again.
 */
#include "game/minigames/CarriedTile.h"

#include "graphics/CursorManager.h"
#include "quest/SceneObject.h"

namespace game
{

void CCarriedTile::PickUp(qe::CSceneObject* tile, const mv::core::CPoint& mouse, float depth,
                          const SCarryStyle& style, qe::CSceneObject* shadow)
{
    if (m_Tile)
        Cancel();
    if (!tile)
        return;
    m_Tile = tile;
    m_Shadow = shadow;
    m_Style = style;
    m_Origin = tile->GetPosition();
    m_OriginDepth = tile->GetDepth();
    tile->SetPosition(m_Origin.x + style.lift.x, m_Origin.y + style.lift.y);
    tile->SetDepth(depth);
    if (shadow)
        shadow->AddFlags(qe::kObjectHidden);
    m_Mouse = mouse;
    // In kCursor mode the tile jumps onto the pointer at once instead of on the first move.
    if (style.follow == ECarryFollow::kCursor)
        Follow(mouse);
    mv::gui::CCursorManager::Instance().SetLocked(true);
}

void CCarriedTile::Follow(const mv::core::CPoint& mouse)
{
    if (!m_Tile)
        return;
    if (m_Style.follow == ECarryFollow::kCursor)
    {
        // The lift stays applied as an offset from the pointer, not from the origin.
        m_Tile->SetPosition(float(mouse.x) + m_Style.lift.x, float(mouse.y) + m_Style.lift.y);
        m_Mouse = mouse;
        return;
    }
    // kVertical drops the x travel and kHorizontal the y travel; the last mouse point is kept in
    // every mode.
    const float dx = m_Style.follow == ECarryFollow::kVertical ? 0.0f : float(mouse.x - m_Mouse.x);
    const float dy = m_Style.follow == ECarryFollow::kHorizontal ? 0.0f : float(mouse.y - m_Mouse.y);
    const mv::core::CPointF position = m_Tile->GetPosition();
    m_Tile->SetPosition(position.x + dx, position.y + dy);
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
    if (m_Shadow)
        m_Shadow->RemoveFlags(qe::kObjectHidden);
    m_Tile = nullptr;
    m_Shadow = nullptr;
}

} // namespace game
