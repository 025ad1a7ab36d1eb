/*
 * Keeps pieces on fixed place positions, with a record of which place each piece holds. Callers
 * add pieces in index order. They query places with FindPlace, GetOccupant and HoldsAll, and
 * change a piece's place with SetPlace. They then call PlaceAll to move every piece's object to
 * the position of its recorded place.
 */
#include "game/minigames/puzzles/PlaceSnap.h"

#include "game/minigames/puzzles/DistancePick.h"
#include "quest/SceneObject.h"

namespace game
{

CPlaceSnap::CPlaceSnap(std::vector<mv::core::CPointF> positions, EAnchor anchor)
    : m_Positions(std::move(positions)), m_Anchor(anchor)
{
}

void CPlaceSnap::AddPiece(qe::CSceneObject* piece, int place)
{
    m_Pieces.push_back({piece, place});
}

int CPlaceSnap::FindPiece(const qe::CSceneObject* object) const
{
    // A null object never matches, even when a piece was added with a null object.
    for (size_t i = 0; i < m_Pieces.size(); ++i)
        if (object && m_Pieces[i].object == object)
            return int(i);
    return -1;
}

int CPlaceSnap::GetOccupant(int place, int except) const
{
    // The first matching piece in index order wins. Passing `except` lets a piece ask whether
    // another piece shares its place.
    for (size_t i = 0; i < m_Pieces.size(); ++i)
        if (m_Pieces[i].place == place && int(i) != except)
            return int(i);
    return -1;
}

int CPlaceSnap::FindPlace(const mv::core::CPointF& point, float radius, bool freeOnly) const
{
    // The filter runs only when `freeOnly` is set. It then turns down any place whose GetOccupant
    // is not -1.
    return PickByDistance(m_Positions, point, radius, ERadiusEdge::kInside,
                          [&](int place) { return !freeOnly || GetOccupant(place) < 0; });
}

bool CPlaceSnap::HoldsAll(std::span<const int> places) const
{
    for (int place : places)
        if (GetOccupant(place) < 0)
            return false;
    return true;
}

void CPlaceSnap::PlaceAll(float depth) const
{
    for (const SPiece& piece : m_Pieces)
    {
        // Null objects and places outside the list, such as -1, are skipped, so those objects stay
        // where they are.
        if (!piece.object || piece.place < 0 || piece.place >= int(m_Positions.size()))
            continue;
        mv::core::CPointF position = m_Positions[size_t(piece.place)];
        // Adding half the size puts the corner on the place position. For example, a 40 × 20 piece
        // at place (100, 100) is set to (120, 110).
        if (m_Anchor == kTopLeft)
            position += piece.object->GetSize() * 0.5f;
        piece.object->SetPosition(position.x, position.y);
        piece.object->SetDepth(depth);
    }
}

} // namespace game
