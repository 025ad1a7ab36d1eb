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

// A wall of 4 x 4 two-faced blocks ("block_1".."block_16", row-major), each a clip showing its first
// face at 0 and its second at its end. A press on a block turns it with the rest of its row and its
// column; solved when every block shows its second face. Full frame with the speed achievement;
// presses on no block, during a turn and once solved are not handled.
class CRotateBlocksMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kBlocks = 16;
    static constexpr int kSide = 4;

    CRotateBlocksMinigame();
    void Init() override;

    bool IsTurned(int block) const { return m_Turned[size_t(block)]; }
    bool IsTurning() const { return m_Turning; }

    // The turn's length and the clip length are shared by every wall and kept from one to the
    // next, as "anim_len" and the first block's clip last set them.
    static int GetTurnDuration() { return s_TurnDuration; }
    static int GetClipLength() { return s_ClipLength; }
    // Back to the values before any wall was made.
    static void ResetSharedValues();

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turning; }
    bool OnPress(const mv::core::CPoint& point) override;
    // Only the frame's buttons report a move as handled.
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    // The selected block's column and the rest of its row: seven blocks.
    std::vector<int> TurnBlocks() const;
    void RunTurn();
    void EndTurn();
    // The block at rest on the face it shows.
    void ShowFace(int block) const;
    int BlockAt(const mv::core::CPoint& point) const;

    static int s_TurnDuration;
    static int s_ClipLength;

    std::array<bool, kBlocks> m_Turned{};
    std::vector<qe::CClipObject*> m_Blocks;
    std::vector<qe::CSceneObject*> m_Parts;
    bool m_Turning = false;
    int m_Selected = -1;
    int m_TurnTime = 0;
};

} // namespace game
