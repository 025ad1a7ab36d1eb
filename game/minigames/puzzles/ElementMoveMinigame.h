#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/SwapOrder.h"

#include <array>
#include <vector>

namespace game
{

// Eight elements in eight slots, scrambled. An element carried onto another slot swaps the two; the
// lever plays the slots' clips forward and back, and on the way the indicator of every slot whose
// element is right goes out for a moment. The lever's cycle solves the puzzle once every element
// stands in its own slot.
class CElementMoveMinigame : public CPuzzleMinigame
{
public:
    CElementMoveMinigame();

    void Init() override;

    static constexpr int kSlots = 8;

    enum EState
    {
        kIdle,
        kLeverCycle,
        kDragging,
    };

    EState GetState() const { return m_State; }
    const CSwapOrder& GetOrder() const { return m_Order; }
    int GetAnimTime() const { return m_AnimTime; }
    qe::CSceneObject* GetElement(int element) const { return m_Elements[element]; }
    qe::CImageObject* GetIndicator(int slot) const { return m_Indicators[slot]; }
    qe::CClipObject* GetSlotClip(int slot, int element) const { return m_SlotClips[slot][element]; }
    const mv::core::CPointF& GetSlotCentre(int slot) const { return m_Centres[slot]; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    // The lever's pull, at whose test the rack may be solved.
    bool IsMoving() const override { return m_State == kLeverCycle; }
    void OnDeactivate() override { EndDrag(); }
    // A skip leaves the rack as the player's last pull does: every element on its name, the lever
    // down and every lamp out.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    // The slot whose centre lies within the state's reach of the scene point, or -1.
    int SlotAt(const mv::core::CPoint& scenePoint) const;
    bool IsLeverAt(const mv::core::CPoint& scenePoint) const;
    void PullLever();
    void RunCycle(int delta);
    // Shows each slot's clip at `ms` (only the clip of the element in it is shown).
    void SeekShownClips(int ms);
    void Arrange();
    void EndDrag();

    CSwapOrder m_Order;
    EState m_State = kIdle;
    std::vector<qe::CSceneObject*> m_Elements;
    std::array<std::array<qe::CClipObject*, kSlots>, kSlots> m_SlotClips{};
    std::array<qe::CImageObject*, kSlots> m_Indicators{};
    std::array<mv::core::CPointF, kSlots> m_Centres{};
    qe::CImageObject* m_LeverUp = nullptr;
    qe::CImageObject* m_LeverDown = nullptr;
    int m_AnimTime = 600;
    int m_CycleTime = 0;
    bool m_Dimmed = false;
    bool m_Tested = false;
    int m_Dragged = -1;
};

} // namespace game
