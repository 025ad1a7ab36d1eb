#pragma once

#include "core/PointF.h"

#include <array>

namespace qe
{
class CImageObject;
}

namespace game
{

class CFourWayMoves;

// The four arrow images that show where a piece may go (up, right, down, left). Each keeps the
// offset it was drawn at from its piece in the scene, and is shown at that offset from wherever the
// piece stands.
class CMoveArrows
{
public:
    // Takes the arrows and their offsets from the piece's scene position as authored; hides them.
    void Init(const std::array<qe::CImageObject*, 4>& arrows, const mv::core::CPointF& piecePosition);
    // Shows, around the piece at `piecePosition`, the arrows of the directions that have a move.
    void Show(const CFourWayMoves& moves, const mv::core::CPointF& piecePosition);
    void Hide();
    bool IsShown(int direction) const;

private:
    std::array<qe::CImageObject*, 4> m_Arrows{};
    std::array<mv::core::CPointF, 4> m_Offsets{};
};

} // namespace game
