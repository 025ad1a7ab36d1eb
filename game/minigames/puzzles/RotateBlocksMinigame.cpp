/*
 * Runs the wall of turning blocks. Init collects the sixteen block clips and reads the shared turn
 * length. A press on a block starts a turn, and on each frame of the turn RunTurn scrubs the seven
 * affected clips toward their other face until EndTurn flips their state. m_Turned records which
 * face each block shows, and ShowFace parks a clip on that face. The turn and clip lengths are
 * static, so every wall reads and writes the same two values until ResetSharedValues puts the
 * defaults back.
 */
#include "game/minigames/puzzles/RotateBlocksMinigame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr int kDefaultTurnDuration = 300;
constexpr int kDefaultClipLength = 15000;
} // namespace

int CRotateBlocksMinigame::s_TurnDuration = kDefaultTurnDuration;
int CRotateBlocksMinigame::s_ClipLength = kDefaultClipLength;

CRotateBlocksMinigame::CRotateBlocksMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
}

void CRotateBlocksMinigame::ResetSharedValues()
{
    s_TurnDuration = kDefaultTurnDuration;
    s_ClipLength = kDefaultClipLength;
}

void CRotateBlocksMinigame::Init()
{
    ReadCommonArguments();
    // Without "anim_len" the turn keeps whatever length an earlier wall left, which need not be
    // the default.
    if (FindArgument("anim_len"))
        s_TurnDuration = GetIntArgument("anim_len");
    for (int k = 1; k <= kBlocks; ++k)
    {
        qe::CClipObject* block = GetClip("block_", k);
        // Only block 1's clip sets the shared length; every block is scrubbed and parked using
        // that one value.
        if (k == 1)
            s_ClipLength = block->GetDuration();
        // Every block starts on its first face, matching the all-false m_Turned.
        parts::SeekClip(block, 0);
        m_Blocks.push_back(block);
        // The same pointers, kept as scene objects, let BlockAt hit-test them; since both vectors
        // are filled in block order, a hit index is a block number.
        m_Parts.push_back(block);
    }
}

void CRotateBlocksMinigame::UpdatePuzzle()
{
    // A turn in progress shows no hand cursor, even over a block.
    if (m_Turning)
        RunTurn();
    else if (BlockAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

std::vector<int> CRotateBlocksMinigame::TurnBlocks() const
{
    // Example: m_Selected 6 gives row 1 and column 2; the column adds 2, 6, 10, 14 and the row
    // adds 4, 5, 7, so the selected block is listed once.
    const int row = m_Selected / kSide;
    const int column = m_Selected % kSide;
    std::vector<int> blocks;
    for (int r = 0; r < kSide; ++r)
        blocks.push_back(r * kSide + column);
    for (int c = 0; c < kSide; ++c)
    {
        if (c != column)
            blocks.push_back(row * kSide + c);
    }
    return blocks;
}

void CRotateBlocksMinigame::RunTurn()
{
    m_TurnTime += int(CPuzzleClock::GetFrameDelta());
    // The frame that reaches the duration does no last scrub; EndTurn instead parks each block on
    // its new face.
    if (m_TurnTime >= s_TurnDuration)
    {
        EndTurn();
        return;
    }
    // Example with 300 ms and a 15000 ms clip: at 150 ms f is 0.5, so forward and backward are
    // both 7500. An unturned block runs from 0 toward the end, a turned one from the end back to
    // 0.
    const float f = float(m_TurnTime) / float(s_TurnDuration);
    const int forward = int(f * float(s_ClipLength));
    const int backward = int((1.0f - f) * float(s_ClipLength));
    for (int block : TurnBlocks())
        parts::SeekAndUpdate(m_Blocks[size_t(block)], m_Turned[size_t(block)] ? backward : forward);
}

void CRotateBlocksMinigame::EndTurn()
{
    m_Turning = false;
    for (int block : TurnBlocks())
    {
        // The flip waits until the turn ends, so RunTurn picked each block's direction from its
        // old face.
        m_Turned[size_t(block)] = !m_Turned[size_t(block)];
        ShowFace(block);
    }
    // The puzzle is solved only when all sixteen blocks show their second face.
    if (std::all_of(m_Turned.begin(), m_Turned.end(), [](bool turned) { return turned; }))
        FinishPuzzle();
}

void CRotateBlocksMinigame::ShowFace(int block) const
{
    parts::SeekClip(m_Blocks[size_t(block)], m_Turned[size_t(block)] ? s_ClipLength : 0);
}

void CRotateBlocksMinigame::OnSolved()
{
    // A turn cut short leaves no block between its faces.
    m_Turning = false;
    // Every block counts as turned, whatever the player had reached.
    m_Turned.fill(true);
    for (int block = 0; block < int(m_Blocks.size()); ++block)
        ShowFace(block);
}

bool CRotateBlocksMinigame::OnPress(const mv::core::CPoint& point)
{
    const int block = BlockAt(point);
    if (block < 0)
        return false;
    // Resetting the time makes RunTurn start from f = 0.
    m_Turning = true;
    m_TurnTime = 0;
    m_Selected = block;
    PlaySound("locations_m14_garden_fountain_minigame");
    return true;
}

int CRotateBlocksMinigame::BlockAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Parts, ToScene(point));
}

qe::CSceneObject* CRotateBlocksMinigame::GetHintFallback() const
{
    return m_Blocks.empty() ? nullptr : m_Blocks[0];
}

} // namespace game
