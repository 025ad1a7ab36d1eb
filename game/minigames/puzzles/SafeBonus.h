#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/StepTurner.h"

#include <vector>

namespace qe
{
class CClipObject;
}

namespace game
{

// The safe: three dials ("circle_1".."circle_3"), each driving a lock part ("part_1".."part_3", a
// clip of five positions). A press spins a dial one full turn while its part moves one position,
// up to 4 and back down to 0 and so on; the safe opens when the parts stand at 2, 3, 1. Plain frame,
// no completion sound; a press while a dial spins is
// kept and turns its dial when the spin has ended.
class SafeBonus : public CPuzzleMinigame, private CStepShow
{
public:
    static constexpr int kDials = 3;
    static constexpr int kPositions = 5;

    SafeBonus();
    void Init() override;

    int GetPosition(int part) const { return m_Turner.GetPosition(part); }
    bool IsTurning() const { return m_Turner.IsTurning(); }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turner.IsTurning(); }
    bool OnPress(const mv::core::CPoint& point) override;
    // The parts stand at the code, however the safe was opened.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override { return m_Dials.empty() ? nullptr : m_Dials[0]; }

private:
    void ShowTurning(int part, int position, int direction, float time, float length) override;
    void ShowAt(int part, int position) override;
    // One position's time on a part clip: a quarter of part 1's clip, in whole ms.
    int Quarter() const;
    int DialAt(const mv::core::CPoint& point) const;
    void OnTurnEnded();

    CStepTurner m_Turner;
    std::vector<qe::CSceneObject*> m_Dials;
    std::vector<qe::CClipObject*> m_Parts;
};

} // namespace game
