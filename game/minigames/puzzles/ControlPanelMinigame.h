#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// A panel of 27 lamps joined by fixed one-way links. From the current lamp the player lights, one
// click at a time, an unlit lamp that it links to, which becomes current. All 27 lit with the path
// ending on lamp 5 solves the panel; the reset button puts out every lamp but the start lamp 25.
class ControlPanelMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kLamps = 27;

    ControlPanelMinigame();

    void Init() override;

    // Lamps by index (lamp number - 1).
    bool IsLit(int lamp) const { return m_Lit[lamp]; }
    int GetCurrentLamp() const { return m_Current; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_State != EState::kIdle; }
    bool OnPress(const mv::core::CPoint& point) override;
    // A skip lights every lamp, as the panel stands once solved.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    enum class EState
    {
        kIdle,
        kLighting,
        kResetting,
    };

    void Reset();
    // The position in the current lamp's list of the unlit lamp under the scene point, -1 for none.
    int LampUnder(const mv::core::CPoint& scenePoint) const;
    bool IsOnReset(const mv::core::CPoint& scenePoint) const;
    // Advances the timer by the frame, at most 100 ms of it; true once it has passed 200 ms.
    bool StepTimer();
    void EndLighting();

    EState m_State = EState::kIdle;
    std::array<qe::CImageObject*, kLamps> m_Shines{};
    std::array<bool, kLamps> m_Lit{};
    qe::CImageObject* m_ResetButton = nullptr;
    qe::CAreaObject* m_ResetArea = nullptr;
    int m_Current = 0;
    int m_ChosenLink = -1;
    float m_Timer = 0.0f;
};

} // namespace game
