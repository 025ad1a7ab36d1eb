#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// A constellation to complete: twelve star slots, each showing its star or empty. A click takes a
// shown star on the cursor and the next puts it into an empty slot; solved when exactly the five
// target slots show stars.
class CPlaceStarsGame : public CPuzzleMinigame
{
public:
    CPlaceStarsGame();
    ~CPlaceStarsGame() override;

    void Init() override;

    static constexpr int kSlots = 12;

    bool IsFilled(int slot) const { return m_Filled[slot] != 0; }
    int GetStarInHand() const { return m_InHand; }
    qe::CImageObject* GetSlot(int slot) const { return m_Slots[slot]; }

protected:
    void UpdatePuzzle() override;
    void OnDeactivate() override { ReturnStar(); }
    void OnSolved() override { ReturnStar(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    qe::CSceneObject* GetHintFallback() const override;

private:
    int SlotAt(const mv::core::CPoint& point) const;
    void TakeStar(int slot);
    void PutStar(int slot);
    // A star in hand goes back to its slot and the cursor is given back.
    void ReturnStar();

    std::array<qe::CImageObject*, kSlots> m_Slots{};
    std::array<int, kSlots> m_Filled = {0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0};
    float m_StarRadius = 45.0f;
    int m_InHand = -1;
    int m_SavedCursor = 0;
};

} // namespace game
