#pragma once

#include "core/Point.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/SwapOrder.h"

#include <vector>

namespace qe
{
class CImageObject;
}

namespace game
{

// A 6 x 6 board of six colour regions, each holding its colour's numbers 1 to 6 but one, whose
// cell is a hole. A piece carried onto another piece of its colour changes places with it; solved
// when every row holds each number once, a hole counting as its region's missing number.
class CSudokuMinigame : public CPuzzleMinigame
{
public:
    CSudokuMinigame();

    void Init() override;

    static constexpr int kSize = 6;
    static constexpr int kCells = kSize * kSize;

    // The colour (0 to 5) and number (0 to 5) of the piece now in the cell; a hole's number is its
    // region's missing one.
    int GetColour(int row, int column) const;
    int GetNumber(int row, int column) const;
    // Null for a hole.
    qe::CImageObject* GetPiece(int row, int column) const;
    int GetHeldCell() const { return m_HeldCell; }
    bool IsRowsSolved() const;

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    void OnActivate() override { m_HeldCell = -1; }
    void OnDeactivate() override { m_HeldCell = -1; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    // The cell (row x 6 + column) of the piece under the scene point; -1 off the board or on a hole.
    int CellAt(const mv::core::CPoint& scenePoint) const;
    qe::CImageObject* PieceIn(int cell) const { return m_Pieces[size_t(m_Order.At(cell))]; }

    // By start cell: the pieces (null for holes) and what each start cell holds.
    std::vector<qe::CImageObject*> m_Pieces;
    CSwapOrder m_Order;
    int m_HeldCell = -1;
};

} // namespace game
