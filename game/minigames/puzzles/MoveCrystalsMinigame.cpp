/*
 * Runs four crystals on an 11 × 8 board through three states. When idle, a press either resets on
 * the reset cell, selects a crystal (filling m_Moves and showing its arrows), or starts a slide
 * toward one of the selected crystal's move cells. While sliding, UpdatePuzzle moves the crystal
 * one cell per m_StepTime through StepSlide, and while blinking it waits out the reset button's
 * 300 ms. m_Cells holds each crystal's cell, and kBoard turns cells into image positions. LayOut
 * alone puts every crystal at rest, and the puzzle is solved when each crystal sits on TargetOf
 * its own index.
 */
#include "game/minigames/puzzles/MoveCrystalsMinigame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/BoardGrid.h"
#include "game/minigames/puzzles/LinearTween.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <string>

namespace game
{

namespace
{

using mv::core::CPoint;

// During the blink the reset button is hidden and OnPress refuses presses because the state is not
// idle.
constexpr int kBlinkTime = 300;
const CBoardGrid kBoard({20.0f, 24.0f}, {56.0f, 56.0f}, 11, 8);
// Marked 'R' in kCells, so IsOpen is false there and crystals stop before it.
const CPoint kResetCell(0, 7);

// 'W' walls, 'R' the reset cell; the crystals' marks are open cells in column 5.
const char* const kCells[8] = {
    ".W..W......", "...........", "......W....", ".W...W....W",
    "...WW......", "...........", "......W....", "R....W..W..",
};

// Only '.' is open, and 'W' and 'R' block; there is no bounds check, so callers test
// kBoard.Contains first, as IsFree does.
bool IsOpen(const CPoint& cell)
{
    return kCells[cell.y][cell.x] == '.';
}

// Crystal n's mark is column 5, row 2n: (5,0), (5,2), (5,4) and (5,6), all '.' in kCells.
CPoint TargetOf(int crystal)
{
    return CPoint(5, 2 * crystal);
}

} // namespace

// Default start cells are (0,0) to (0,3), which arguments may replace in Init.
CMoveCrystalsMinigame::CMoveCrystalsMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
    for (int crystal = 0; crystal < kCrystals; ++crystal)
        m_StartCells[crystal] = CPoint(0, crystal);
    m_Cells = m_StartCells;
}

void CMoveCrystalsMinigame::Init()
{
    ReadCommonArguments();
    m_StepTime = GetIntArgument("anim_time", m_StepTime);
    for (int crystal = 0; crystal < kCrystals; ++crystal)
    {
        const std::string base = "base" + std::to_string(crystal + 1);
        // Arguments "base1X", "base1Y" and so on give each crystal's start cell, with 0-based
        // column and row.
        m_StartCells[crystal].x = GetIntArgument((base + "X").c_str(), m_StartCells[crystal].x);
        m_StartCells[crystal].y = GetIntArgument((base + "Y").c_str(), m_StartCells[crystal].y);
    }
    m_Cells = m_StartCells;
    for (int crystal = 0; crystal < kCrystals; ++crystal)
    {
        m_Crystals[crystal] = GetImage("stone", crystal + 1);
        // The arrows keep their offsets from the crystal as the scene draws it, before it is placed.
        const mv::core::CPointF authored = m_Crystals[crystal]->GetPosition();
        kBoard.Place(m_Crystals[crystal], m_Cells[crystal]);
        std::array<qe::CImageObject*, CFourWayMoves::kCount> arrows{};
        const std::string prefix = "stone" + std::to_string(crystal + 1) + "_pointer_";
        for (int direction = 0; direction < CFourWayMoves::kCount; ++direction)
            arrows[direction] = GetImage(prefix.c_str(), direction + 1);
        m_Arrows[crystal].Init(arrows, authored);
    }
    m_ResetButton = GetImage("button");
    m_ResetButton->RemoveFlags(qe::kObjectHidden);
    Reset();
}

qe::CSceneObject* CMoveCrystalsMinigame::GetHintFallback() const
{
    return m_Crystals[0];
}

void CMoveCrystalsMinigame::Reset()
{
    LayOut(m_StartCells);
}

void CMoveCrystalsMinigame::OnSolved()
{
    std::array<CPoint, kCrystals> targets;
    for (int crystal = 0; crystal < kCrystals; ++crystal)
        targets[crystal] = TargetOf(crystal);
    LayOut(targets);
    // A skip during the reset's blink ends the blink.
    m_ResetButton->RemoveFlags(qe::kObjectHidden);
}

void CMoveCrystalsMinigame::LayOut(const std::array<CPoint, kCrystals>& cells)
{
    // Laying out also ends any slide or blink, since the state goes idle and the timer restarts.
    m_Cells = cells;
    HideArrows();
    m_State = EState::kIdle;
    m_Selected = CBoardGrid::kNoCell;
    m_Target = CBoardGrid::kNoCell;
    m_SelectedCrystal = -1;
    m_Timer = 0;
    for (int crystal = 0; crystal < kCrystals; ++crystal)
        kBoard.Place(m_Crystals[crystal], m_Cells[crystal]);
}

void CMoveCrystalsMinigame::HideArrows()
{
    for (CMoveArrows& arrows : m_Arrows)
        arrows.Hide();
}

CPoint CMoveCrystalsMinigame::CellUnder(const CPoint& point)
{
    const CPoint cell = kBoard.CellAt(ToScene(point));
    // The raw cell is kept for the cursor even when the filter below drops it.
    m_Hovered = cell;
    // With a selection, only the reset cell and the selected crystal's move cells pass; anything
    // else comes back as kNoCell, whose x is -1.
    if (cell == kResetCell || !HasSelection() || m_Moves.Contains(cell))
        return cell;
    return CBoardGrid::kNoCell;
}

int CMoveCrystalsMinigame::CrystalAt(const CPoint& cell) const
{
    for (int crystal = 0; crystal < kCrystals; ++crystal)
        if (m_Cells[crystal] == cell)
            return crystal;
    return -1;
}

bool CMoveCrystalsMinigame::IsFree(const CPoint& cell) const
{
    // Contains is tested first, so kCells is never read off the board.
    return kBoard.Contains(cell) && IsOpen(cell) && CrystalAt(cell) == -1;
}

bool CMoveCrystalsMinigame::HasMove(const CPoint& cell) const
{
    // A cell has a move when a crystal stands there and at least one neighbour is free.
    return CrystalAt(cell) != -1 &&
           CFourWayMoves::HasAny(cell, kBoard, [this](const CPoint& next) { return IsFree(next); });
}

bool CMoveCrystalsMinigame::OnPress(const CPoint& point)
{
    // Presses during a slide or blink are left unhandled.
    if (m_State != EState::kIdle)
        return false;
    CPoint cell = CellUnder(point);
    // The reset cell passes CellUnder's filter even with a selection, so a reset works at any time
    // while idle.
    if (cell == kResetCell)
    {
        PlaySound("locations_m06_cabinet_place_sun");
        m_ResetButton->AddFlags(qe::kObjectHidden);
        Reset();
        m_State = EState::kBlinking;
        return true;
    }
    if (cell.x == -1)
    {
        if (!HasSelection())
            return false;
        // A press beside the moves drops the selection and counts as a fresh press.
        HideArrows();
        m_Selected = CBoardGrid::kNoCell;
        // With the selection gone, CellUnder no longer filters, so a press on another crystal
        // selects it in this same press.
        cell = CellUnder(point);
        if (cell.x == -1)
            return true;
    }
    // Here the cell is one of the selected crystal's move cells.
    if (HasSelection())
    {
        StartSlide(cell);
        return true;
    }
    return Select(cell);
}

bool CMoveCrystalsMinigame::Select(const CPoint& cell)
{
    // The index is set even when selection fails; HasSelection reads m_Selected, which is set only
    // on success.
    m_SelectedCrystal = CrystalAt(cell);
    m_Moves.Clear();
    if (m_SelectedCrystal == -1)
        return false;
    m_Moves.Fill(cell, kBoard, [this](const CPoint& next) { return IsFree(next); });
    if (m_Moves.IsEmpty())
        return false;
    m_Selected = cell;
    m_Arrows[m_SelectedCrystal].Show(m_Moves, m_Crystals[m_SelectedCrystal]->GetPosition());
    return true;
}

void CMoveCrystalsMinigame::StartSlide(const CPoint& cell)
{
    m_State = EState::kSliding;
    m_Timer = 0;
    m_Target = cell;
    m_StepsDone = 0;
    PlaySound("locations_m19_doc_office_minigame_move");
    // The step is the direction from the crystal to the pressed neighbour, and the count covers
    // free cells from the pressed one onward: a crystal at (2,0) pressed at (3,0) slides one cell,
    // since (4,0) is a wall.
    const CPoint step = m_Target - m_Selected;
    m_Steps = 0;
    for (CPoint next = m_Target; IsFree(next); next += step)
        ++m_Steps;
    HideArrows();
}

void CMoveCrystalsMinigame::UpdatePuzzle()
{
    // CellUnder runs every frame to keep m_Hovered current.
    const CPoint hover = CellUnder(GetMouse());
    if (hover == kResetCell)
        parts::SetCursor(parts::kHandCursor);
    const int delta = int(CPuzzleClock::GetFrameDelta());
    switch (m_State)
    {
    case EState::kBlinking:
        m_Timer += delta;
        if (m_Timer < kBlinkTime)
            return;
        m_State = EState::kIdle;
        m_ResetButton->RemoveFlags(qe::kObjectHidden);
        m_Timer = 0;
        return;
    case EState::kSliding:
        m_Timer += delta;
        StepSlide();
        return;
    case EState::kIdle:
        UpdateCursor(hover);
        return;
    }
}

void CMoveCrystalsMinigame::StepSlide()
{
    const int crystal = m_SelectedCrystal;
    // m_Selected and m_Target advance together, so their difference stays the same step for the
    // whole slide.
    const CPoint step = m_Target - m_Selected;
    const CPoint from = m_Cells[crystal];
    if (m_Timer < m_StepTime)
    {
        const mv::core::CPointF size = m_Crystals[crystal]->GetSize();
        // m_Cells stays at the starting cell until the slide ends, so each cell's tween runs from
        // start + step × done to start + step × (done + 1).
        const CLinearTween tween(kBoard.PositionOf(from + step * m_StepsDone, size),
                                 kBoard.PositionOf(from + step * (m_StepsDone + 1), size), float(m_StepTime));
        const mv::core::CPointF position = tween.At(float(m_Timer));
        m_Crystals[crystal]->SetPosition(position.x, position.y);
        return;
    }
    // The timer restarts at 0 for each cell, dropping any leftover from the frame.
    m_Timer = 0;
    m_Selected += step;
    m_Target += step;
    if (++m_StepsDone < m_Steps)
        return;
    // After the last cell, m_Selected has moved m_Steps cells and becomes the crystal's new cell,
    // and the image snaps to it.
    m_Cells[crystal] = m_Selected;
    kBoard.Place(m_Crystals[crystal], m_Cells[crystal]);
    m_Selected = CBoardGrid::kNoCell;
    m_Target = CBoardGrid::kNoCell;
    m_State = EState::kIdle;
    if (IsOnTargets())
        FinishPuzzle();
}

void CMoveCrystalsMinigame::UpdateCursor(const CPoint& hover)
{
    // A selected crystal's move cell, or any crystal that can move when hovered, gets the hand
    // cursor.
    const bool onMove = HasSelection() && hover.x != -1;
    if (onMove || (m_Hovered.x != -1 && HasMove(m_Hovered)))
        parts::SetCursor(parts::kHandCursor);
}

// Crystals are not interchangeable: each must sit on its own mark.
bool CMoveCrystalsMinigame::IsOnTargets() const
{
    for (int crystal = 0; crystal < kCrystals; ++crystal)
        if (m_Cells[crystal] != TargetOf(crystal))
            return false;
    return true;
}

} // namespace game
