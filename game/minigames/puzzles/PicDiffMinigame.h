#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// A spot-the-difference picture with twelve differences, each an image over its spot. A click on
// one hides it, bursts there, starts the difference's own effect where the scene has one, and moves
// the counter clip on by a twelfth; solved when all twelve are found.
class PicDiffMinigame : public CPuzzleMinigame
{
public:
    PicDiffMinigame();

    void Init() override;

    static constexpr int kDifferences = 12;
    // A long frame moves the counter and the effect on by no more than this.
    static constexpr int kLongestStep = 100;

    int GetFound() const { return m_Found; }
    bool IsCounting() const { return m_Counting; }
    qe::CImageObject* GetDifference(int index) const { return m_Differences[index]; }
    qe::CClipObject* GetCurrentEffect() const { return m_Effect; }
    // Where the counter rests after `found` finds.
    int CounterRest(int found) const;

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Counting; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int DifferenceAt(const mv::core::CPoint& point) const;
    void Burst(const qe::CSceneObject* difference);
    void MoveBurstTo(const qe::CSceneObject* difference);
    void StartEffect(int index);
    void Count(int step);
    qe::CClipObject* FindEffect(int index) const;

    std::array<qe::CImageObject*, kDifferences> m_Differences{};
    qe::CClipObject* m_Counter = nullptr;
    qe::CClipObject* m_Burst = nullptr;
    qe::CClipObject* m_Effect = nullptr;
    bool m_Counting = false;
    int m_CountTimer = 0;
    int m_CountTime = 300;
    int m_EffectTime = 0;
    int m_Found = 0;
};

} // namespace game
