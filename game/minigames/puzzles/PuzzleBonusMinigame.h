#pragma once

#include "core/Point.h"
#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>
#include <vector>

namespace game
{

// A 5 x 5 board of tiles of five kinds, five copies each ("pict_k_copyj"). Twenty arrows around it
// ("button_right_copyi", "button_down_copyi", "button_left_copyi", "button_up_copyi") shift a row or a
// column by one cell with wrap-around; the tile leaving the board comes back in as its kind's copy
// image ("img_k") sliding in from outside. Solved when every row holds its own kind (kind 1 on top).
// Full frame with the speed achievement; every press on an arrow is reported as not handled.
class PuzzleBonusMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kSide = 5;
    static constexpr int kTiles = kSide * kSide;
    static constexpr int kArrows = 4 * kSide;
    static constexpr float kCell = 69.0f;
    // Tile 5 (k - 1) + (j - 1) is copy j of kind k; its cell (x, y).
    using Cells = std::array<mv::core::CPoint, kTiles>;

    PuzzleBonusMinigame();
    void Init() override;

    static Cells Start();
    // The cells after arrow `arrow` (group right, down, left, up, then index 0..4) moved its line.
    static Cells Moved(Cells cells, int arrow);
    static bool IsSolution(const Cells& cells);
    // Where a tile of the given size stands on the cell.
    static mv::core::CPointF CellPosition(const mv::core::CPoint& cell, const mv::core::CPointF& size);

    const Cells& GetCells() const { return m_Cells; }
    bool IsMoving() const override { return m_Arrow >= 0; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Arrow >= 0; }
    bool OnPress(const mv::core::CPoint& point) override;
    // Only the frame's buttons report a move as handled.
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    void StartMove(int arrow);
    void RunMove();
    void EndMove();
    // Puts the arrow back and takes the incoming copy away.
    void StopMove();
    void PlaceTiles() const;
    void Place(qe::CSceneObject* object, const mv::core::CPoint& cell) const;
    int ArrowAt(const mv::core::CPoint& point) const;

    std::vector<qe::CSceneObject*> m_Tiles;
    std::vector<qe::CSceneObject*> m_Copies;
    std::vector<qe::CSceneObject*> m_Arrows;
    std::vector<qe::CSceneObject*> m_Moving;
    std::vector<mv::core::CPointF> m_From;
    Cells m_Cells;
    int m_MoveTime = 500;
    int m_Arrow = -1;
    int m_Timer = 0;
};

} // namespace game
