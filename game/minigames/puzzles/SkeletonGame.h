#pragma once

#include "core/Point.h"
#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace qe
{
class CImageObject;
}

namespace game
{

// Twelve planks jammed on a 6 x 6 board, each sliding only along its own length. A plank taken by
// a press slides with the mouse and is put down on whole cells by the next press, or by the release
// when it was dragged. Plank 0 may leave through the exit on the right of row 2; solved when it
// rests there, its handle with it.
class CSkeletonGame : public CPuzzleMinigame
{
public:
    CSkeletonGame();

    void Init() override;

    static constexpr int kPlanks = 12;
    static constexpr int kSize = 6;

    // (column, row) of the plank's first (left or top) cell.
    const mv::core::CPoint& GetCell(int plank) const { return m_Cells[plank]; }
    static int GetLength(int plank);
    static bool IsVertical(int plank);
    int GetHeld() const { return m_Held; }
    qe::CImageObject* GetPlank(int plank) const { return m_Planks[plank]; }
    qe::CImageObject* GetShadow(int plank) const { return m_Shadows[plank]; }
    qe::CImageObject* GetHandle() const { return m_Handle; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint& point) override;
    bool OnDragEnd(const mv::core::CPoint& point) override;
    void OnDeactivate() override { Restore(); }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int PlankAt(const mv::core::CPoint& scenePoint) const;
    mv::core::CPoint FirstCell(int plank, float tolerance) const;
    // The step of the held plank cut to the board's edges and to the other planks.
    mv::core::CPointF LimitStep(mv::core::CPointF step) const;
    void SlideHeld(const mv::core::CPoint& point);
    void SetPlank(int plank, const mv::core::CPointF& position);
    // The plank's centre when its first cell is `cell`.
    mv::core::CPointF CentreOn(int plank, const mv::core::CPoint& cell) const;
    void PutDown();
    // Puts a plank still held back where it was taken.
    void Restore();

    mv::core::CPointF m_Base{91.0f, 97.0f};
    mv::core::CPointF m_CellSize{66.0f, 66.0f};
    mv::core::CPoint m_Mouse;
    std::array<mv::core::CPoint, kPlanks> m_Cells{};
    std::array<qe::CImageObject*, kPlanks> m_Planks{};
    std::array<qe::CImageObject*, kPlanks> m_Shadows{};
    std::array<mv::core::CPointF, kPlanks> m_ShadowOffsets{};
    qe::CImageObject* m_Handle = nullptr;
    mv::core::CPointF m_HandleOffset;
    mv::core::CPointF m_TakenAt;
    int m_Held = -1;
};

} // namespace game
