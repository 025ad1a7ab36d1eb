#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// Five valves, each up or turned down; a click turns one over. Solved when valves 1, 3 and 4 are
// down and 2 and 5 up. A valve's state is which of its two images is shown, so the level's saved
// object flags bring it back after a load.
class CHandle5Game : public CPuzzleMinigame
{
public:
    CHandle5Game();

    void Init() override;

    static constexpr int kValves = 5;
    static constexpr int kDown = 1;
    static constexpr int kUp = -1;

    int GetState(int valve) const { return m_States[valve]; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    qe::CSceneObject* GetHintFallback() const override;

private:
    int ValveAtMouse() const;
    void TurnOver(int valve);

    std::array<int, kValves> m_States{};
    std::array<qe::CImageObject*, kValves> m_Up{};
    std::array<qe::CImageObject*, kValves> m_Down{};
    std::array<qe::CAreaObject*, kValves> m_Areas{};
};

} // namespace game
