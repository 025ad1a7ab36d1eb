#pragma once

#include "core/Point.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/FourWayMoves.h"
#include "game/minigames/puzzles/MoveArrows.h"

#include <array>

namespace game
{

// A maze of 8 x 8 cells with three stars and six coloured doors. The player selects a star, sees
// arrows for the cells it can step to and moves it one cell at a time. A star stopping on one of a
// door's pressure cells opens that door; an open door closes once no star holds its pressure cells
// or stands in its doorway. Any star on the goal cell solves the maze.
class CColorDoorsMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kStars = 3;
    static constexpr int kDoors = 6;

    CColorDoorsMinigame();

    void Init() override;

    const mv::core::CPoint& GetStarCell(int star) const { return m_StarCells[star]; }
    bool IsDoorOpen(int door) const { return m_DoorOpen[door]; }
    // The cell of the selected star, (-1, -1) when none is.
    const mv::core::CPoint& GetSelectedCell() const { return m_Selected; }
    const CFourWayMoves& GetMoves() const { return m_Moves; }
    bool IsMoving() const override { return m_State != EState::kIdle; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    enum class EState
    {
        kIdle,
        kStarMoving,
        kDoorsMoving,
    };

    bool HasSelection() const { return m_Selected.x != -1; }
    // The board cell under a design point; while a star is selected only one of its moves counts.
    mv::core::CPoint CellUnder(const mv::core::CPoint& point);
    int StarAt(const mv::core::CPoint& cell) const;
    bool IsFree(const mv::core::CPoint& cell) const;
    bool HasMove(const mv::core::CPoint& cell) const;
    // Selects the star on the cell (none: -1) and fills its moves; false when it has none.
    bool FillMoves(const mv::core::CPoint& cell);
    void ShowPointers();
    void PlaceStar(int star, const mv::core::CPoint& cell);
    mv::core::CPointF StarPosition(int star, const mv::core::CPoint& cell) const;

    void UpdateCursor(const mv::core::CPoint& hover);
    void StepStar();
    void StepDoors();
    // Which doors the move of `star` opens or closes (at most two); true when any does.
    bool ChooseMovingDoors(int star);
    bool IsDoorHeld(int door) const;
    void SeekDoor(int door, int ms);
    int DoorDuration(int door) const;
    bool IsStarOnGoal() const;

    EState m_State = EState::kIdle;
    std::array<qe::CImageObject*, kStars> m_Stars{};
    std::array<mv::core::CPoint, kStars> m_StarCells;
    std::array<qe::CClipObject*, kDoors> m_Doors{};
    std::array<bool, kDoors> m_DoorOpen{};
    CMoveArrows m_Pointers;
    CFourWayMoves m_Moves;
    int m_SelectedStar = -1;
    mv::core::CPoint m_Selected{-1, -1};
    mv::core::CPoint m_Target{-1, -1};
    mv::core::CPoint m_Hovered{-1, -1};
    int m_DoorA = -1;
    int m_DoorB = -1;
    int m_Timer = 0;
    int m_MoveLength = 200;
};

} // namespace game
