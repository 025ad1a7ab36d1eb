/*
 * Runs an eight-slot puzzle whose element order is held in m_Order, built from kStart. While idle,
 * a press on a slot picks up its element and dropping it on another slot swaps the two. A press on
 * the lever starts a timed cycle instead: the slots' clips play forward for anim_time and then
 * back. At 400 ms the indicators of the slots whose element is home go out, and at 800 ms the
 * whole order is tested and the puzzle finishes if every element is home. The three states, idle,
 * dragging and lever cycle, shut each other out.
 */
#include "game/minigames/puzzles/ElementMoveMinigame.h"

#include "core/Log.h"
#include "core/Point.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{

namespace
{
// The element index in each slot at the start; At(slot) reads it back.
const std::vector<int> kStart = {5, 3, 7, 1, 6, 2, 0, 4};
constexpr float kPickRadius = 25.0f;
// The drop radius is wider than the pick radius, 35 against 25, so a carried element finds a slot
// from farther off.
constexpr float kDropRadius = 35.0f;
// The indicators go out and the order is tested at fixed marks of the cycle, whatever its length.
constexpr int kDimTime = 400;
constexpr int kTestTime = 800;
// Caps one frame's step at 100 ms, so a stall never jumps past the dim and test marks.
constexpr int kMaxStep = 100;
constexpr float kElementDepth = 0.1f;
constexpr float kCarriedDepth = 0.5f;
const char* const kLeverSound = "locations_m06_cabinet_lever";
const char* const kMoveSound = "locations_m37_well_minigame_move";
} // namespace

CElementMoveMinigame::CElementMoveMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Order(kStart)
{
}

void CElementMoveMinigame::Init()
{
    // Depth sorting lets the 0.1 resting depth and the 0.5 carried depth take effect.
    GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    m_AnimTime = GetIntArgument("anim_time", m_AnimTime);
    // With anim_time 400 the cycle ends at 800 ms, but the test needs more than 800, so the order
    // is never tested. The value is only logged and is still used.
    if (2 * m_AnimTime <= kTestTime)
        mv::core::CLog::Instance().Write(
            "game", 1, "elements: anim_time %d ends the lever's cycle before the order is tested",
            m_AnimTime);
    m_LeverUp = GetImage("lever_up");
    m_LeverDown = GetImage("lever_down");
    m_Elements.clear();
    for (int slot = 0; slot < kSlots; ++slot)
    {
        m_Indicators[slot] = GetImage("but_pressed_", slot + 1);
        m_Elements.push_back(GetImage("element_", slot + 1));
        // Elements show only while carried; otherwise each slot shows its clip instead.
        parts::Hide(m_Elements[slot], parts::EHide::kFlagWord);
        // The centres are read before m_Order handles the elements, so hit tests use the positions
        // as loaded.
        m_Centres[slot] = m_Elements[slot]->GetPosition();
    }
    m_Order.TakeCorners(m_Elements);
    for (int slot = 0; slot < kSlots; ++slot)
    {
        for (int element = 0; element < kSlots; ++element)
        {
            // One clip for each slot and element pair, 64 in all; only the clip of the element now
            // in the slot stays shown.
            const std::string id = NumberedId("el_", slot + 1) + NumberedId("_", element + 1);
            m_SlotClips[slot][element] = GetClip(id.c_str());
            if (m_Order.At(slot) != element)
                parts::Hide(m_SlotClips[slot][element], parts::EHide::kFlagWord);
        }
    }
    Arrange();
}

void CElementMoveMinigame::Arrange()
{
    m_Order.Arrange(m_Elements);
    for (int slot = 0; slot < kSlots; ++slot)
    {
        // Puts the depth back after a carry at 0.5.
        m_Elements[m_Order.At(slot)]->SetDepth(kElementDepth);
        std::vector<qe::CSceneObject*> clips(m_SlotClips[slot].begin(), m_SlotClips[slot].end());
        parts::ShowOne(clips, m_Order.At(slot), parts::EHide::kAddFlag);
    }
}

int CElementMoveMinigame::SlotAt(const mv::core::CPoint& scenePoint) const
{
    // The carried element's own slot is skipped, so dropping it back there finds no target and
    // swaps nothing.
    const float radius = m_State == kDragging ? kDropRadius : kPickRadius;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        if (m_State == kDragging && slot == m_Dragged)
            continue;
        const float dx = float(scenePoint.x) - m_Centres[slot].x;
        const float dy = float(scenePoint.y) - m_Centres[slot].y;
        // The first slot in index order that lies strictly inside the radius wins.
        if (std::sqrt(dx * dx + dy * dy) < radius)
            return slot;
    }
    return -1;
}

bool CElementMoveMinigame::IsLeverAt(const mv::core::CPoint& scenePoint) const
{
    // The lever answers only while idle.
    return m_State == kIdle && m_LeverUp->HitTest(scenePoint);
}

bool CElementMoveMinigame::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x <= 700 && scenePoint.y <= 512;
}

void CElementMoveMinigame::UpdatePuzzle()
{
    if (m_State == kIdle)
    {
        const mv::core::CPoint scenePoint = ToScene(GetMouse());
        if (IsLeverAt(scenePoint) || SlotAt(scenePoint) >= 0)
            parts::SetCursor(parts::kHandCursor);
    }
    else if (m_State == kLeverCycle)
        RunCycle(int(std::min<uint32_t>(CPuzzleClock::GetFrameDelta(), kMaxStep)));
}

void CElementMoveMinigame::RunCycle(int delta)
{
    m_CycleTime += delta;
    // For example, with anim_time 600 the cycle ends at 1200 ms: the lever goes back up and the
    // clips rest at 0.
    if (m_CycleTime >= 2 * m_AnimTime)
    {
        m_CycleTime = 0;
        parts::Hide(m_LeverDown, parts::EHide::kAddFlag);
        parts::Show(m_LeverUp);
        Arrange();
        SeekShownClips(0);
        m_State = kIdle;
        return;
    }
    if (m_CycleTime > kDimTime && !m_Dimmed)
    {
        m_Dimmed = true;
        for (int slot = 0; slot < kSlots; ++slot)
        {
            // Only the home slots go dark, which shows the player which elements are right.
            if (m_Order.IsHome(slot))
                parts::Hide(m_Indicators[slot], parts::EHide::kAddFlag);
        }
    }
    if (m_CycleTime > kTestTime && m_Dimmed && !m_Tested)
    {
        m_Tested = true;
        if (m_Order.IsAllHome())
            FinishPuzzle();
        // Once solved, the cycle stops here: the indicators are not relit and no sound plays.
        if (IsSolved())
            return;
        for (qe::CImageObject* indicator : m_Indicators)
            parts::Show(indicator);
        PlaySound(kMoveSound);
        PlaySound(kLeverSound);
    }
    // The clips run forward for the anim time, then back.
    SeekShownClips(m_CycleTime < m_AnimTime ? m_CycleTime : 2 * m_AnimTime - m_CycleTime);
}

void CElementMoveMinigame::SeekShownClips(int ms)
{
    // Only the clip each slot shows is sought.
    for (int slot = 0; slot < kSlots; ++slot)
        parts::SeekAndUpdate(m_SlotClips[slot][m_Order.At(slot)], ms);
}

bool CElementMoveMinigame::OnPress(const mv::core::CPoint& point)
{
    // Presses are ignored while dragging or during a lever cycle.
    if (m_State != kIdle)
        return false;
    const mv::core::CPoint scenePoint = ToScene(point);
    if (IsLeverAt(scenePoint))
    {
        PullLever();
        return true;
    }
    const int slot = SlotAt(scenePoint);
    if (slot < 0)
        return false;
    m_State = kDragging;
    m_Dragged = slot;
    // Every clip of the slot hides, so that only the carried element stands for it.
    for (qe::CClipObject* clip : m_SlotClips[slot])
        parts::Hide(clip, parts::EHide::kAddFlag);
    qe::CSceneObject* element = m_Elements[m_Order.At(slot)];
    parts::Show(element);
    PickUp(element, point, kCarriedDepth);
    PlaySound("locations_m27_experiments_room_minigame_weight_take");
    return false;
}

void CElementMoveMinigame::PullLever()
{
    m_State = kLeverCycle;
    // The flags are cleared so that the dim and the test each happen once per pull.
    m_CycleTime = 0;
    m_Dimmed = false;
    m_Tested = false;
    PlaySound(kLeverSound);
    PlaySound(kMoveSound);
    parts::Hide(m_LeverUp, parts::EHide::kAddFlag);
    parts::Show(m_LeverDown);
    SeekShownClips(0);
}

bool CElementMoveMinigame::DropPiece(const mv::core::CPoint& scenePoint)
{
    const int target = SlotAt(scenePoint);
    parts::Hide(m_Carried.PutDown(), parts::EHide::kAddFlag);
    // With no target, -1, the order stays as it was and Arrange shows the element's clip back in
    // its own slot.
    if (target >= 0)
        m_Order.Swap(m_Dragged, target);
    PlaySound("locations_m27_experiments_room_minigame_weight_place");
    m_State = kIdle;
    m_Dragged = -1;
    Arrange();
    return true;
}

void CElementMoveMinigame::OnSolved()
{
    // Ends any drag first, so a carried element is not left showing.
    EndDrag();
    m_State = kIdle;
    m_Order.SendHome();
    Arrange();
    SeekShownClips(0);
    parts::Hide(m_LeverUp, parts::EHide::kAddFlag);
    parts::Show(m_LeverDown);
    for (qe::CImageObject* indicator : m_Indicators)
        parts::Hide(indicator, parts::EHide::kAddFlag);
}

// A carried element goes back into its slot: its clip shows again.
void CElementMoveMinigame::EndDrag()
{
    if (m_State != kDragging)
        return;
    // Hides the carried element; Arrange then shows its slot's clip again.
    parts::Hide(m_Elements[m_Order.At(m_Dragged)], parts::EHide::kAddFlag);
    m_State = kIdle;
    m_Dragged = -1;
    Arrange();
}

qe::CSceneObject* CElementMoveMinigame::GetHintFallback() const
{
    return m_LeverUp;
}

} // namespace game
