#pragma once

#include "core/Point.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/FourWayMoves.h"
#include "game/minigames/puzzles/MoveArrows.h"

#include <array>

namespace game
{

// Four crystals on a hidden board of 11 x 8 cells. A selected crystal shows arrows for the
// directions it can move; a press on the next cell that way slides it until the cell beyond is
// blocked (edge, wall, the reset cell or another crystal). Each crystal on its own mark solves the
// tray; a press on the reset cell in the bottom-left corner puts them all back.
class CMoveCrystalsMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kCrystals = 4;

    CMoveCrystalsMinigame();

    void Init() override;

    const mv::core::CPoint& GetCrystalCell(int crystal) const { return m_Cells[crystal]; }
    // The selected crystal, -1 when none is.
    int GetSelectedCrystal() const { return HasSelection() ? m_SelectedCrystal : -1; }
    const CFourWayMoves& GetMoves() const { return m_Moves; }
    bool IsMoving() const override { return m_State == EState::kSliding; }
    bool IsBlinking() const { return m_State == EState::kBlinking; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    // Each crystal onto its mark, a slide or the reset's blink cut short.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    enum class EState
    {
        kIdle,
        kSliding,
        kBlinking,
    };

    // A crystal is selected exactly while the selected cell is a cell: the index alone may be stale.
    bool HasSelection() const { return m_Selected.x != -1; }
    // The board cell under a design point: the reset cell always, any cell with nothing selected,
    // else only one of the selected crystal's moves.
    mv::core::CPoint CellUnder(const mv::core::CPoint& point);
    int CrystalAt(const mv::core::CPoint& cell) const;
    bool IsFree(const mv::core::CPoint& cell) const;
    bool HasMove(const mv::core::CPoint& cell) const;
    void Reset();
    // Puts the crystals on `cells` at rest, nothing selected.
    void LayOut(const std::array<mv::core::CPoint, kCrystals>& cells);
    void HideArrows();
    bool Select(const mv::core::CPoint& cell);
    void StartSlide(const mv::core::CPoint& cell);
    void StepSlide();
    void UpdateCursor(const mv::core::CPoint& hover);
    bool IsOnTargets() const;

    EState m_State = EState::kIdle;
    std::array<qe::CImageObject*, kCrystals> m_Crystals{};
    std::array<CMoveArrows, kCrystals> m_Arrows;
    qe::CImageObject* m_ResetButton = nullptr;
    std::array<mv::core::CPoint, kCrystals> m_StartCells;
    std::array<mv::core::CPoint, kCrystals> m_Cells;
    CFourWayMoves m_Moves;
    mv::core::CPoint m_Hovered;
    mv::core::CPoint m_Selected{-1, -1};
    mv::core::CPoint m_Target{-1, -1};
    int m_SelectedCrystal = -1;
    int m_Timer = 0;
    int m_StepTime = 200;
    int m_StepsDone = 0;
    int m_Steps = 0;
};

} // namespace game
