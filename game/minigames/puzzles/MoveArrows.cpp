/*
 * Places per-direction arrow images around a piece using offsets captured once in Init. Show moves
 * and unhides only the arrows whose direction has a move, Hide hides every arrow, and IsShown
 * reads the hidden flag. Show, Hide and IsShown skip null arrows.
 */
#include "game/minigames/puzzles/MoveArrows.h"

#include "game/minigames/puzzles/FourWayMoves.h"
#include "quest/ImageObject.h"

namespace game
{

void CMoveArrows::Init(const std::array<qe::CImageObject*, 4>& arrows, const mv::core::CPointF& piecePosition)
{
    m_Arrows = arrows;
    for (size_t i = 0; i < m_Arrows.size(); ++i)
        m_Offsets[i] = piecePosition - m_Arrows[i]->GetPosition();
    Hide();
}

void CMoveArrows::Show(const CFourWayMoves& moves, const mv::core::CPointF& piecePosition)
{
    for (int direction = 0; direction < CFourWayMoves::kCount; ++direction)
    {
        // Show never hides an arrow, so callers hide the set first.
        if (!m_Arrows[direction] || !moves.Has(direction))
            continue;
        const mv::core::CPointF position = piecePosition - m_Offsets[direction];
        m_Arrows[direction]->SetPosition(position.x, position.y);
        m_Arrows[direction]->RemoveFlags(qe::kObjectHidden);
    }
}

void CMoveArrows::Hide()
{
    for (qe::CImageObject* arrow : m_Arrows)
        if (arrow)
            arrow->AddFlags(qe::kObjectHidden);
}

bool CMoveArrows::IsShown(int direction) const
{
    return m_Arrows[direction] && !m_Arrows[direction]->HasFlags(qe::kObjectHidden);
}

} // namespace game
