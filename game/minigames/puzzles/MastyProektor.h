#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/PlaceSnap.h"

namespace game
{

// Four card-suit tiles on a 3 x 3 grid. A press picks a tile up and the next puts it down on the
// cell under the pointer when no other tile lies there, else back on its own. Solved when spade,
// diamond, clubs and hearts lie in cells 8, 4, 2 and 0 (row by row from the top left).
class MastyProektor : public CPuzzleMinigame
{
public:
    MastyProektor();

    void Init() override;

    // The cell (0..8) under a scene point, -1 outside the grid. A point up to a cell left of or
    // above the grid still counts as column or row 0.
    static int CellAt(const mv::core::CPointF& scenePoint);
    const CPlaceSnap& GetCells() const { return m_Cells; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    // The tile in the cell under a design point, -1 when none.
    int TileAt(const mv::core::CPoint& point) const;
    bool IsGoalMet() const;

    CPlaceSnap m_Cells;
    int m_Lifted = -1;
};

} // namespace game
