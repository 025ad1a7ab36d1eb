#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>
#include <vector>

namespace qe
{
class CClipObject;
}

namespace game
{

// A memory game of sixteen blocks ("block_1".."block_16") hiding eight fixed pairs: two blocks are
// opened one after the other, a pair stays open and a mismatch closes again. A block's clip shows it
// closed at 1000 and open at 0. Solved when all are open. Full frame with the speed achievement;
// every press is reported as not handled, so the close-up around it may take it too.
class COpenPairsMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kBlocks = 16;

    COpenPairsMinigame();
    void Init() override;

    bool IsOpen(int block) const { return m_Open[size_t(block)]; }
    bool IsAnimating() const;
    int GetAnimationTime() const { return m_AnimationTime; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return IsAnimating(); }
    bool OnPress(const mv::core::CPoint& point) override;
    // Only the frame's buttons report a move as handled.
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    // Where the current attempt stands.
    enum class EAttempt
    {
        kIdle,
        kOpeningFirst,
        // The first block open, waiting for the second.
        kFirstOpen,
        kOpeningSecond,
        // The two blocks did not match and shut together.
        kClosingBoth,
    };

    void ShowBlock(int block, int position) const;
    void RunAnimation();
    void EndOpening();
    void EndClosing();
    int BlockAt(const mv::core::CPoint& point) const;

    std::vector<qe::CClipObject*> m_Blocks;
    std::array<bool, kBlocks> m_Open{};
    bool m_Placed = false;
    EAttempt m_Attempt = EAttempt::kIdle;
    // The attempt's blocks: the first from kOpeningFirst on, the second from kOpeningSecond on.
    int m_First = -1;
    int m_Second = -1;
    int m_AnimationTime = 500;
    int m_Elapsed = 0;
};

} // namespace game
