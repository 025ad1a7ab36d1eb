/*
 * Keeps a permutation of pieces over places, together with each place's top-left corner, taken
 * once from where the pieces start. Swap and SetOrder change the permutation. Arrange then moves
 * each piece so its own top-left corner lands on the corner of the place it now stands on.
 * TakeCorners must run before Arrange, which skips places that have no corner.
 */
#include "game/minigames/puzzles/SwapOrder.h"

#include "quest/SceneObject.h"

#include <utility>

namespace game
{

void CSwapOrder::Swap(int first, int second)
{
    std::swap(m_Order[first], m_Order[second]);
}

bool CSwapOrder::IsAllHome() const
{
    for (int place = 0; place < GetSize(); ++place)
    {
        if (!IsHome(place))
            return false;
    }
    return true;
}

void CSwapOrder::SendHome()
{
    for (int place = 0; place < GetSize(); ++place)
        m_Order[place] = place;
}

void CSwapOrder::TakeCorners(const std::vector<qe::CSceneObject*>& pieces)
{
    m_Corners.clear();
    for (const qe::CSceneObject* piece : pieces)
        m_Corners.push_back(piece ? CornerOf(piece) : mv::core::CPointF(-1.0f, -1.0f));
}

void CSwapOrder::Arrange(const std::vector<qe::CSceneObject*>& pieces) const
{
    for (int place = 0; place < GetSize() && place < int(m_Corners.size()); ++place)
    {
        qe::CSceneObject* piece = pieces[m_Order[place]];
        // A null piece, a hole, is never positioned.
        if (!piece)
            continue;
        const mv::core::CPointF size = piece->GetSize();
        // Example: corner (100, 50) and size (80, 60) put the piece's centre at (140, 80).
        piece->SetPosition(m_Corners[place].x + size.x * 0.5f, m_Corners[place].y + size.y * 0.5f);
    }
}

mv::core::CPointF CSwapOrder::CornerOf(const qe::CSceneObject* piece)
{
    const mv::core::CPointF position = piece->GetPosition();
    const mv::core::CPointF size = piece->GetSize();
    return mv::core::CPointF(position.x - size.x * 0.5f, position.y - size.y * 0.5f);
}

} // namespace game
