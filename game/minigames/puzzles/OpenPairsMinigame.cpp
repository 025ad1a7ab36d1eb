/*
 * Runs a pairs memory game on clip objects: a press picks a closed block and starts an attempt
 * phase, UpdatePuzzle advances the open or close animation each frame through RunAnimation, and
 * EndOpening or EndClosing settles the phase when its time is up. m_Attempt holds the phase and
 * m_Open which blocks count as open; m_First and m_Second are the blocks of the current attempt. A
 * match leaves both open and finishes the puzzle once every block is open; a mismatch shuts both
 * together.
 */
#include "game/minigames/puzzles/OpenPairsMinigame.h"

#include "core/Log.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"

#include <algorithm>

namespace game
{

namespace
{
// Opening a block seeks its clip from kClosedAt down to kOpenAt; closing goes the other way.
constexpr int kOpenAt = 0;
constexpr int kClosedAt = 1000;
// The pairs, 0-based: block i pairs with kPartners[i].
constexpr int kPartners[COpenPairsMinigame::kBlocks] = {7, 11, 9, 13, 15, 10, 12, 0, 14, 2, 5, 1, 6, 3, 8, 4};
} // namespace

COpenPairsMinigame::COpenPairsMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
}

bool COpenPairsMinigame::IsAnimating() const
{
    return m_Attempt == EAttempt::kOpeningFirst || m_Attempt == EAttempt::kOpeningSecond ||
           m_Attempt == EAttempt::kClosingBoth;
}

void COpenPairsMinigame::Init()
{
    ReadCommonArguments();
    if (FindArgument("anim_time"))
        m_AnimationTime = GetIntArgument("anim_time");
    if (m_AnimationTime <= 0)
    {
        // A zero length would divide by zero while a block opens.
        mv::core::CLog::Instance().Write("game", 2, "open pairs: anim_time %d is not a length; 1 ms used",
                                         m_AnimationTime);
        m_AnimationTime = 1;
    }
    // GetClip is asked for 1..kBlocks while m_Blocks is indexed from 0, so m_Blocks[i] is the
    // (i+1)-th named block.
    for (int i = 1; i <= kBlocks; ++i)
        m_Blocks.push_back(GetClip("block_", i));
    for (int i = 0; i < kBlocks; ++i)
        ShowBlock(i, kClosedAt);
}

void COpenPairsMinigame::ShowBlock(int block, int position) const
{
    parts::SeekAndUpdate(m_Blocks[size_t(block)], position);
}

void COpenPairsMinigame::UpdatePuzzle()
{
    if (!m_Placed)
    {
        // The scene's first update of a clip object puts its clip back to 0, which shows a block
        // open: every block is shut again on the first frame of play.
        m_Placed = true;
        for (int i = 0; i < kBlocks; ++i)
            ShowBlock(i, m_Open[size_t(i)] ? kOpenAt : kClosedAt);
    }
    if (IsAnimating())
        RunAnimation();
    else if (BlockAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void COpenPairsMinigame::RunAnimation()
{
    // Each frame's delta is truncated to a whole number before it is added.
    m_Elapsed += int(CPuzzleClock::GetFrameDelta());
    // Strictly greater, so a frame landing exactly on m_AnimationTime still draws a position below
    // and the end handler runs on a later frame.
    if (m_Elapsed > m_AnimationTime)
    {
        if (m_Attempt == EAttempt::kClosingBoth)
            EndClosing();
        else
            EndOpening();
        return;
    }
    // With m_AnimationTime 500 and m_Elapsed 125, f = 1000 / 500 x 125 = 250: a closing pair shows
    // at 250, an opening block at 1000 - 250 = 750.
    const int f = int(float(kClosedAt) / float(m_AnimationTime) * float(m_Elapsed));
    if (m_Attempt == EAttempt::kClosingBoth)
    {
        ShowBlock(m_First, f);
        ShowBlock(m_Second, f);
    }
    else
        ShowBlock(m_Attempt == EAttempt::kOpeningFirst ? m_First : m_Second, kClosedAt - f);
}

void COpenPairsMinigame::EndOpening()
{
    const int opened = m_Attempt == EAttempt::kOpeningFirst ? m_First : m_Second;
    ShowBlock(opened, kOpenAt);
    m_Open[size_t(opened)] = true;
    // After the first block only the phase changes; the next press resets m_Elapsed for the
    // second.
    if (m_Attempt == EAttempt::kOpeningFirst)
    {
        m_Attempt = EAttempt::kFirstOpen;
        return;
    }
    // Each block's entry in kPartners names a block whose entry names it back, so either block of
    // a pair may be opened first.
    if (m_Second == kPartners[m_First])
    {
        m_Attempt = EAttempt::kIdle;
        // Checked only after a match, the one outcome that leaves blocks open.
        if (std::all_of(m_Open.begin(), m_Open.end(), [](bool open) { return open; }))
            FinishPuzzle();
        return;
    }
    // Both blocks stay marked open until EndClosing, so BlockAt cannot pick them while they shut.
    m_Attempt = EAttempt::kClosingBoth;
    m_Elapsed = 0;
}

void COpenPairsMinigame::EndClosing()
{
    for (int block : {m_First, m_Second})
    {
        ShowBlock(block, kClosedAt);
        m_Open[size_t(block)] = false;
    }
    m_Attempt = EAttempt::kIdle;
    PlaySound("locations_m05_corridor_picture_return");
}

void COpenPairsMinigame::OnSolved()
{
    // An attempt cut short ends with every door open on its sign.
    m_Attempt = EAttempt::kIdle;
    m_Open.fill(true);
    // Bounded by m_Blocks, so this draws nothing if Init has not filled it.
    for (int i = 0; i < int(m_Blocks.size()); ++i)
        ShowBlock(i, kOpenAt);
}

bool COpenPairsMinigame::OnPress(const mv::core::CPoint& point)
{
    const int block = BlockAt(point);
    if (block < 0)
        return false;
    // BlockAt skips open blocks, so in kFirstOpen the first block cannot be chosen again as the
    // second.
    if (m_Attempt == EAttempt::kIdle)
    {
        m_First = block;
        m_Attempt = EAttempt::kOpeningFirst;
    }
    else
    {
        m_Second = block;
        m_Attempt = EAttempt::kOpeningSecond;
    }
    PlaySound("locations_m14_garden_fountain_minigame");
    m_Elapsed = 0;
    return false;
}

int COpenPairsMinigame::BlockAt(const mv::core::CPoint& point) const
{
    // Presses arrive as design points; the hit tests work in scene coordinates.
    const mv::core::CPoint scenePoint = ToScene(point);
    for (int i = 0; i < kBlocks; ++i)
    {
        // Open blocks never hit, so a press falls through an open block to a closed one under it;
        // among closed blocks the lower index wins.
        if (!m_Open[size_t(i)] && m_Blocks[size_t(i)]->HitTest(scenePoint))
            return i;
    }
    return -1;
}

qe::CSceneObject* COpenPairsMinigame::GetHintFallback() const
{
    // Null until Init has filled m_Blocks.
    return m_Blocks.empty() ? nullptr : m_Blocks[0];
}

} // namespace game
