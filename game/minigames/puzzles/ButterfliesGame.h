#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/LinearMover.h"

#include <array>

namespace game
{

// Five butterflies on six places, five on a ring and one in the centre, one place always empty. A
// press on a butterfly that may move flies it into the empty place. Solved when butterfly n sits on
// ring place n - 1 and the centre is empty; a shine shows over every butterfly on its own place.
class CButterfliesGame : public CPuzzleMinigame
{
public:
    static constexpr int kButterflyCount = 5;
    static constexpr int kPlaceCount = 6;
    static constexpr int kCentre = 5;

    CButterfliesGame();

    void Init() override;

    // The place (0..5) whose butterfly may fly, within reach of a scene point; -1 when none.
    int MovablePlaceAt(const mv::core::CPoint& scenePoint) const;
    bool IsMovable(int place) const;
    // The butterfly (0..4) on `place`, -1 when it is empty.
    int GetOccupant(int place) const { return m_Occupants[size_t(place)]; }
    bool IsFlying() const { return m_Flight.IsMoving(); }

protected:
    void OnActivate() override;
    void UpdatePuzzle() override;
    bool IsBusy() const override { return IsFlying(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    // A skip lands every butterfly on its own place, so that the case looks solved.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int EmptyPlace() const;
    bool IsEmpty(int place) const { return m_Occupants[size_t(place)] < 0; }
    // Every butterfly on its place's position.
    void PlaceButterflies() const;
    void UpdateShines() const;
    void Land();

    std::array<qe::CSceneObject*, kButterflyCount> m_Butterflies{};
    std::array<qe::CSceneObject*, kButterflyCount> m_Shines{};
    std::array<int, kPlaceCount> m_Occupants{3, -1, 0, 2, 1, 4};
    int m_From = -1;
    int m_To = -1;
    float m_FlightLength = 1000.0f;
    float m_PlaceRadius = 55.0f;
    CLinearMover m_Flight;
};

} // namespace game
