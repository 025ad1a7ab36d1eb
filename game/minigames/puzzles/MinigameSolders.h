#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/SwapOrder.h"

#include <array>

namespace qe
{
class CImageObject;
}

namespace game
{

// Six toy soldiers on six places in a wrong order. A soldier carried onto another place changes
// places with the one standing there; solved when soldier n stands on place n.
class CMinigameSolders : public CPuzzleMinigame
{
public:
    CMinigameSolders();

    void Init() override;

    static constexpr int kPlaces = 6;

    // The soldier (0-based) standing on the place.
    int GetSoldierOn(int place) const { return m_Order.At(place); }
    int GetCarriedPlace() const { return m_CarriedPlace; }
    qe::CImageObject* GetSoldier(int soldier) const { return m_Soldiers[soldier]; }
    qe::CImageObject* GetShadow(int place) const { return m_Shadows[place]; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    void OnDeactivate() override { m_CarriedPlace = -1; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int PlaceAt(const mv::core::CPoint& scenePoint) const;
    void Layout();

    CSwapOrder m_Order;
    std::array<qe::CImageObject*, kPlaces> m_Soldiers{};
    std::array<qe::CImageObject*, kPlaces> m_Shadows{};
    int m_CarriedPlace = -1;
};

} // namespace game
