#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/VerticalDrag.h"

#include <array>

namespace game
{

// Six vertical bands side by side, each sliding up and down in steps and showing two of the twelve
// symbols through its holes. A press takes a band, the mouse slides it and the next press lets it
// snap to the nearest step. Solved when the twelve holes show twelve different symbols.
class CBoardWithHolesGame : public CPuzzleMinigame
{
public:
    static constexpr int kBandCount = 6;

    CBoardWithHolesGame();

    void Init() override;

    // The band (0..5) under a scene point, -1 when none.
    int BandAt(const mv::core::CPoint& scenePoint) const;
    int GetStep(int band) const { return m_Steps[size_t(band)]; }
    // The two symbols band `band` shows at step `step`.
    static std::array<int, 2> ShownSymbols(int band, int step);
    // The bands at `steps` show twelve different symbols.
    static bool AllDifferent(const std::array<int, kBandCount>& steps);
    bool IsCarrying() const { return m_Drag.IsDragging(); }

protected:
    void OnDeactivate() override;
    // A skip slides the bands to a solution, so that the rings show the twelve symbols.
    void OnSolved() override;
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    qe::CSceneObject* GetHintFallback() const override;

private:
    CVerticalDrag::SRange Range(int band) const;
    // Every band at its step's place.
    void PlaceBands() const;
    void Drop();

    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    std::array<qe::CSceneObject*, kBandCount> m_Bands{};
    std::array<int, kBandCount> m_Steps{0, 1, 2, 3, 4, 0};
    CVerticalDrag m_Drag;
};

} // namespace game
