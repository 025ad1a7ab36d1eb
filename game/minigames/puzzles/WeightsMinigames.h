#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/SwapOrder.h"

#include <array>

namespace qe
{
class CImageObject;
}

namespace game
{

// Two balance scales of two pans each, three weights on every pan. A weight carried onto another
// weight changes places with it; then the pans move to their new heights: the heavier pan of a
// scale sinks, the lighter rises, equal pans rest level. Solved when both scales balance.
class CWeightsMinigames : public CPuzzleMinigame
{
public:
    CWeightsMinigames();

    void Init() override;

    static constexpr int kWeights = 12;
    static constexpr int kPans = 4;

    int GetWeightOn(int place) const { return m_Order.At(place); }
    // The sum of the masses on the pan's three places.
    int GetPanMass(int pan) const;
    bool IsMoving() const override { return m_Moving; }
    int GetHeldPlace() const { return m_HeldPlace; }
    qe::CImageObject* GetWeight(int weight) const { return m_Weights[weight]; }
    qe::CImageObject* GetPan(int pan) const { return m_Pans[pan]; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Moving; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    // A move under way is kept: it goes on when the puzzle comes back.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    bool IsBalanced() const;
    int PlaceAt(const mv::core::CPoint& scenePoint) const;
    void Layout();
    void StartMove();
    void SetPanHeights(float progress);
    void EndMove();

    CSwapOrder m_Order;
    std::array<qe::CImageObject*, kWeights> m_Weights{};
    std::array<qe::CImageObject*, kWeights> m_Shadows{};
    std::array<mv::core::CPointF, kWeights> m_ShadowOffsets{};
    std::array<qe::CImageObject*, kPans> m_Pans{};
    std::array<float, kPans> m_StartHeights{};
    std::array<float, kPans> m_TargetHeights{};
    bool m_Moving = false;
    int m_MoveTimer = 0;
    int m_MoveTime = 1000;
    int m_HeldPlace = -1;
    int m_TargetPlace = -1;
};

} // namespace game
