#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// A picture of nine parts on a 3 x 3 grid. Each of four buttons between the parts turns the 2 x 2
// block around it one step clockwise; every part on its own cell solves the picture.
class CMovingBoardPartsGame : public CPuzzleMinigame
{
public:
    static constexpr int kParts = 9;
    static constexpr int kBlocks = 4;

    CMovingBoardPartsGame();

    void Init() override;

    // The cell (row x 3 + column) of part `part` (0..8).
    int GetPartCell(int part) const { return m_PartCells[part]; }
    bool IsTurning() const { return m_State == EState::kTurning; }
    // The scene position of a cell's part at rest.
    mv::core::CPointF CellPosition(int cell) const;
    const mv::core::CPointF& GetButtonPoint(int block) const { return m_ButtonPoints[block]; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_State == EState::kTurning; }
    bool OnPress(const mv::core::CPoint& point) override;
    // Every part on its own cell at rest, a turn cut short.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    enum class EState
    {
        kIdle,
        kTurning,
    };

    // The block of the button under a design point, -1 for none.
    int ButtonUnder(const mv::core::CPoint& point) const;
    int PartAt(int cell) const;
    void PlacePart(int part, const mv::core::CPointF& position);
    // Each part at rest on its cell.
    void PlaceParts();
    void StepTurn();
    void EndTurn();
    bool IsInOrder() const;

    EState m_State = EState::kIdle;
    std::array<qe::CImageObject*, kParts> m_Parts{};
    std::array<qe::CImageObject*, kBlocks> m_Buttons{};
    std::array<mv::core::CPointF, kBlocks> m_ButtonPoints;
    std::array<int, kParts> m_PartCells;
    // The parts on the turning block's cells, clockwise from its top-left, and where they started.
    std::array<int, 4> m_MovingParts{};
    std::array<mv::core::CPointF, 4> m_StartPoints;
    mv::core::CPointF m_Base{101.0f, 100.0f};
    mv::core::CPointF m_Step{156.0f, 158.0f};
    int m_Block = -1;
    float m_Timer = 1000.0f;
    float m_TurnTime = 1000.0f;
};

} // namespace game
