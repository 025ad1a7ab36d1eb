/*
 * Carries one scene object with the mouse, lifted on pick-up and moved by the mouse's travel,
 * until it is put down where it is or sent back.
 */
#include "game/minigames/CarriedPiece.h"

#include "graphics/CursorManager.h"
#include "quest/SceneObject.h"

namespace game
{

namespace
{
// A lifted piece sits this much right of and above its place.
constexpr float kLiftX = 2.0f;
constexpr float kLiftY = -4.0f;
} // namespace

void CCarriedPiece::PickUp(qe::CSceneObject* piece, const mv::core::CPoint& mouse, float depth)
{
    // Only one piece is carried: a new pick-up first sends the old one back.
    if (m_Piece)
        Cancel();
    if (!piece)
        return;
    m_Piece = piece;
    m_Origin = piece->GetPosition();
    m_OriginDepth = piece->GetDepth();
    piece->SetPosition(m_Origin.x + kLiftX, m_Origin.y + kLiftY);
    piece->SetDepth(depth);
    m_Mouse = mouse;
    mv::gui::CCursorManager::Instance().SetLocked(true);
}

void CCarriedPiece::Follow(const mv::core::CPoint& mouse)
{
    if (!m_Piece)
        return;
    const mv::core::CPointF position = m_Piece->GetPosition();
    // Moved by the travel, so the offset to the pointer stays: the mouse going from (100, 50) to
    // (110, 45) moves the piece by (10, -5).
    m_Piece->SetPosition(position.x + float(mouse.x - m_Mouse.x), position.y + float(mouse.y - m_Mouse.y));
    m_Mouse = mouse;
}

qe::CSceneObject* CCarriedPiece::PutDown()
{
    qe::CSceneObject* piece = m_Piece;
    // Only the depth is restored; the position stays where it was dropped.
    if (piece)
        piece->SetDepth(m_OriginDepth);
    Release();
    return piece;
}

void CCarriedPiece::Cancel()
{
    if (!m_Piece)
        return;
    m_Piece->SetPosition(m_Origin.x, m_Origin.y);
    m_Piece->SetDepth(m_OriginDepth);
    Release();
}

void CCarriedPiece::Release()
{
    // The unlock happens only while a piece is held, matching the lock taken in PickUp.
    if (m_Piece)
        mv::gui::CCursorManager::Instance().SetLocked(false);
    m_Piece = nullptr;
}

} // namespace game
