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

// A rack of 4 rows x 12 columns with six straight wires on it and a bulb over every column. A
// bulb lights when exactly one wire ends in its column. A wire carried to a free stretch of a row
// lies there; anywhere else it goes back. Solved when all twelve bulbs light.
class CProvodaGame : public CPuzzleMinigame
{
public:
    CProvodaGame();

    void Init() override;

    static constexpr int kWires = 6;
    static constexpr int kColumns = 12;
    static constexpr int kRows = 4;
    static const mv::core::CPoint kNoCell;

    // (column, row) of the wire's leftmost cell.
    const mv::core::CPoint& GetCell(int wire) const { return m_Cells[wire]; }
    static int GetLength(int wire);
    int GetWireInHand() const { return m_InHand; }
    bool IsBulbLit(int column) const;
    // The centre of a wire of `length` cells lying from `cell` on.
    mv::core::CPointF CentreOf(const mv::core::CPoint& cell, int length) const;
    qe::CImageObject* GetWire(int wire) const { return m_Wires[wire]; }
    qe::CImageObject* GetShadow(int wire) const { return m_Shadows[wire]; }
    qe::CImageObject* GetBulb(int column) const { return m_Bulbs[column]; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    // The wire goes back to where it lay.
    void OnLeavePlayArea(const mv::core::CPoint&) override { Put(kNoCell); }
    void OnDeactivate() override { m_InHand = -1; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int WireAt(const mv::core::CPoint& scenePoint) const;
    mv::core::CPoint DropCell(const mv::core::CPoint& scenePoint) const;
    bool IsFree(const mv::core::CPoint& cell, int length, int except) const;
    void Place(int wire);
    void Put(const mv::core::CPoint& cell);
    // Lights the bulbs; true when all of them are lit.
    bool LightBulbs();

    mv::core::CPointF m_Base;
    mv::core::CPointF m_CellSize;
    std::array<qe::CImageObject*, kWires> m_Wires{};
    std::array<qe::CImageObject*, kWires> m_Shadows{};
    std::array<qe::CImageObject*, kColumns> m_Bulbs{};
    std::array<mv::core::CPointF, kWires> m_ShadowOffsets{};
    std::array<mv::core::CPoint, kWires> m_Cells{};
    int m_InHand = -1;
};

} // namespace game
