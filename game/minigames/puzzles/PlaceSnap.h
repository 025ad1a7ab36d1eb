#pragma once

#include "core/PointF.h"

#include <span>
#include <vector>

namespace qe
{
class CSceneObject;
}

namespace game
{

// Pieces that lie on fixed places, one piece to a place: a put-down finds the place the piece snaps
// to, and then every piece is placed again, so that a piece that found none goes back home.
class CPlaceSnap
{
public:
    // Where a piece lies on its place.
    enum EAnchor
    {
        // The piece's centre on the place's position.
        kCentre,
        // The piece's top-left corner on the place's position (grid cells).
        kTopLeft,
    };

    explicit CPlaceSnap(std::vector<mv::core::CPointF> positions, EAnchor anchor = kCentre);

    // Pieces in index order; `piece` may be null (it keeps its place but is not moved).
    void AddPiece(qe::CSceneObject* piece, int place);
    int GetPieceCount() const { return int(m_Pieces.size()); }
    qe::CSceneObject* GetPiece(int piece) const { return m_Pieces[size_t(piece)].object; }
    // The index of `object` among the pieces, -1 when it is none of them.
    int FindPiece(const qe::CSceneObject* object) const;
    int GetPlace(int piece) const { return m_Pieces[size_t(piece)].place; }
    void SetPlace(int piece, int place) { m_Pieces[size_t(piece)].place = place; }
    int GetPlaceCount() const { return int(m_Positions.size()); }

    // The piece on `place` other than `except`, -1 when there is none.
    int GetOccupant(int place, int except = -1) const;
    // The first place within `radius` of the scene point (the radius counting), -1 when none; with
    // `freeOnly`, only places no piece holds (a piece's own place counts as held).
    int FindPlace(const mv::core::CPointF& point, float radius, bool freeOnly) const;
    // Every one of `places` is held by a piece.
    bool HoldsAll(std::span<const int> places) const;

    // Moves every piece onto its place, at `depth`.
    void PlaceAll(float depth) const;

private:
    struct SPiece
    {
        qe::CSceneObject* object = nullptr;
        int place = -1;
    };

    std::vector<mv::core::CPointF> m_Positions;
    EAnchor m_Anchor;
    std::vector<SPiece> m_Pieces;
};

} // namespace game
