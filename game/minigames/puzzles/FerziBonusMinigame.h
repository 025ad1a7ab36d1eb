#pragma once

#include "core/Point.h"
#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// Eight queens on an 8 x 8 board, all on the bottom row at the start. A queen carried to another
// square stands there; a queen no other attacks glows. Solved when no two queens share a row, a
// column or a diagonal.
class FerziBonusMinigame : public CPuzzleMinigame
{
public:
    FerziBonusMinigame();

    void Init() override;

    static constexpr int kQueens = 8;
    static constexpr float kSquare = 55.0f;

    // (column, row), row 0 at the top.
    const mv::core::CPoint& GetSquare(int queen) const { return m_Squares[queen]; }
    qe::CImageObject* GetQueen(int queen) const { return m_Queens[queen]; }
    qe::CImageObject* GetShine(int queen) const { return m_Shines[queen]; }
    qe::CImageObject* GetShadow(int queen) const { return m_Shadows[queen]; }
    bool IsAttacked(int queen) const;

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    void OnDeactivate() override { EndDrag(); }
    // Eight queens apart, all glowing, none carried.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int QueenAt(const mv::core::CPoint& scenePoint) const;
    // The square the carried queen would land on at the scene point, or false.
    bool TargetSquare(const mv::core::CPoint& scenePoint, mv::core::CPoint& square) const;
    bool IsAnyAttacked() const;
    void Refresh();
    void EndDrag();

    std::array<qe::CImageObject*, kQueens> m_Queens{};
    std::array<qe::CImageObject*, kQueens> m_Shines{};
    std::array<qe::CImageObject*, kQueens> m_Shadows{};
    std::array<mv::core::CPoint, kQueens> m_Squares{};
    std::array<mv::core::CPointF, kQueens> m_ShadowOffsets{};
    mv::core::CPointF m_GrabOffset;
    int m_Dragged = -1;
};

} // namespace game
