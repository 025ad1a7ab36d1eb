/*
 * Runs a star-chart puzzle in which stars are moved between slots. m_Filled records which slots
 * show a star, and m_InHand records the slot whose star rides on the cursor. A press with nothing
 * in hand takes a shown star from a slot that takes part. The next press puts it into an empty
 * slot, or returns it to its own slot. After each move, the whole of m_Filled is compared with
 * kTarget. ReturnStar undoes a held star on leaving, on solving and on destruction, and gives back
 * the cursor saved when the star was taken.
 */
#include "game/minigames/puzzles/PlaceStarsGame.h"

#include "core/Point.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"

#include <cmath>

namespace game
{

namespace
{
// One entry per slot: 1 where the solved chart shows a star, else 0.
constexpr std::array<int, CPlaceStarsGame::kSlots> kTarget = {0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 0};

// Slots 4 and 9 (numbered from 1) are painted on the chart but never take part.
bool TakesPart(int slot)
{
    return slot != 3 && slot != 8;
}
} // namespace

CPlaceStarsGame::CPlaceStarsGame()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundAtOwnFinish, .busyPressHandled = false})
{
}

// A star still in hand when the puzzle goes gives the cursor back.
CPlaceStarsGame::~CPlaceStarsGame()
{
    ReturnStar();
}

void CPlaceStarsGame::Init()
{
    m_StarRadius = GetFloatArgument("col_star_size", m_StarRadius);
    m_HintObject = GetObjectArgument("hint_obj");
    for (int slot = 0; slot < kSlots; ++slot)
    {
        // Each slot image is shown or hidden to match the starting m_Filled, so the picture and
        // the array agree from the start.
        m_Slots[slot] = GetImage("star_", slot + 1);
        m_Slots[slot]->SetFlags(qe::kObjectDisabled);
        if (IsFilled(slot))
            parts::Show(m_Slots[slot]);
        else
            parts::Hide(m_Slots[slot], parts::EHide::kFlagWord);
    }
}

int CPlaceStarsGame::SlotAt(const mv::core::CPoint& point) const
{
    const mv::core::CPoint scenePoint = ToScene(point);
    // Slots are hit by distance from the image centre within m_StarRadius, not by the image shape.
    // The first slot in index order within reach wins.
    for (int slot = 0; slot < kSlots; ++slot)
    {
        if (!TakesPart(slot))
            continue;
        const mv::core::CPointF centre = m_Slots[slot]->GetPosition();
        if (std::hypot(float(scenePoint.x) - centre.x, float(scenePoint.y) - centre.y) < m_StarRadius)
            return slot;
    }
    return -1;
}

void CPlaceStarsGame::UpdatePuzzle()
{
    if (m_InHand >= 0)
        parts::SetCursor(parts::kStarCursor);
    else
    {
        const int slot = SlotAt(GetMouse());
        // With nothing in hand, the hand cursor appears only over a slot that has a star to take.
        if (slot >= 0 && IsFilled(slot))
            parts::SetCursor(parts::kHandCursor);
    }
}

bool CPlaceStarsGame::OnPress(const mv::core::CPoint& point)
{
    const int slot = SlotAt(point);
    if (m_InHand < 0)
    {
        // A press on an empty slot, or off every slot, with nothing in hand does nothing.
        if (slot >= 0 && IsFilled(slot))
            TakeStar(slot);
    }
    else
        PutStar(slot);
    // False is returned in every case, including a take or a put.
    return false;
}

void CPlaceStarsGame::TakeStar(int slot)
{
    m_InHand = slot;
    parts::Hide(m_Slots[slot], parts::EHide::kFlagWord);
    // The current cursor is saved so that PutStar or ReturnStar can restore it.
    m_SavedCursor = mv::gui::CCursorManager::Instance().GetCursor();
    parts::SetCursor(parts::kStarCursor);
    PlaySound("locations_m04_observatory_star_take");
}

void CPlaceStarsGame::PutStar(int slot)
{
    PlaySound("locations_m04_observatory_star_put");
    // A put outside any slot, or onto a filled one, sends the star back to where it was taken
    // from.
    if (slot < 0 || IsFilled(slot))
    {
        ReturnStar();
        return;
    }
    parts::SetCursor(m_SavedCursor);
    parts::Show(m_Slots[slot]);
    // The star leaves its old slot and fills the new one, so the count of filled slots stays the
    // same.
    m_Filled[m_InHand] = 0;
    m_Filled[slot] = 1;
    m_InHand = -1;
    // Equal arrays mean every slot matches the target, with the star sitting exactly where kTarget
    // has a 1.
    if (m_Filled == kTarget)
        FinishPuzzle();
}

void CPlaceStarsGame::ReturnStar()
{
    // Nothing to undo when no star is in hand; this makes repeated calls harmless.
    if (m_InHand < 0)
        return;
    parts::SetCursor(m_SavedCursor);
    parts::Show(m_Slots[m_InHand]);
    m_InHand = -1;
}

qe::CSceneObject* CPlaceStarsGame::GetHintFallback() const
{
    return m_Slots[0];
}

} // namespace game
