#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// A library wall with three shelves and a rolling ladder that stands at one of them. A click on the
// ladder rolls it to the next shelf (right, centre, left, centre, right...); a click on the shelf
// where it stands opens the shelf's close-up. It never finishes by itself: only a skip or the
// script ends it. Its place is read back from the scene's saved flags (see SetUp).
class CLibraryLadderGame : public CPuzzleMinigame
{
public:
    CLibraryLadderGame();

    void Init() override;

    enum EShelf
    {
        kLeft,
        kCentre,
        kRight,
        kShelves,
    };

    int GetPosition() const { return m_Position; }
    bool IsMoving() const override { return m_Moving; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Moving; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }

private:
    // What lies under the mouse: a ladder spot or a shelf.
    struct STarget
    {
        bool ladder = false;
        int index = -1;
    };

    void SetUp();
    int SavedMove() const;
    void StandAfter(int move);
    STarget TargetAtMouse() const;
    bool IsShelfReachable(int shelf) const;
    void OpenShelf(int shelf);
    void Roll();
    void EndMove();

    std::array<qe::CAreaObject*, kShelves> m_Spots{};
    std::array<qe::CAreaObject*, kShelves> m_Views{};
    // The shelves' trigger images, left and right; null when the scene has none.
    qe::CImageObject* m_LeftTrigger = nullptr;
    qe::CImageObject* m_RightTrigger = nullptr;
    std::array<qe::CClipObject*, 4> m_Clips{};
    bool m_Started = false;
    int m_Position = kRight;
    int m_Previous = -1;
    bool m_Moving = false;
    int m_Clip = 0;
    float m_MoveTime = 0.0f;
    float m_MoveDuration = 0.0f;
};

} // namespace game
