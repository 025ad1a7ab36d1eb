/*
 * Keeps nine parts on a 3 × 3 grid, and four buttons each turn one 2 × 2 block a quarter turn
 * clockwise. m_PartCells maps each part to its cell. OnPress records which parts sit on the
 * pressed block's four corners and where they stand. StepTurn then tweens each one along the
 * block's edge for m_TurnTime, and EndTurn moves them to their new cells, places all parts and
 * checks the order. Solved when part n sits on cell n.
 */
#include "game/minigames/puzzles/MovingBoardPartsGame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/BoardGrid.h"
#include "game/minigames/puzzles/LinearTween.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

namespace game
{

namespace
{

// A press counts for a button when it lies strictly within 25 of the button's position.
constexpr float kButtonRadius = 25.0f;
constexpr int kColumns = 3;

// The cells of each block, clockwise from its top-left.
const int kBlockCells[CMovingBoardPartsGame::kBlocks][4] = {
    {0, 1, 4, 3},
    {1, 2, 5, 4},
    {3, 4, 7, 6},
    {4, 5, 8, 7},
};

// Part n starts on cell kStartCells[n]; the nine values use each cell once.
const std::array<int, CMovingBoardPartsGame::kParts> kStartCells = {2, 4, 8, 6, 0, 1, 3, 5, 7};

mv::core::CPoint GridCell(int cell)
{
    // Cells are numbered row by row: cell 5 is column 2, row 1.
    return mv::core::CPoint(cell % kColumns, cell / kColumns);
}

} // namespace

CMovingBoardPartsGame::CMovingBoardPartsGame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_PartCells(kStartCells)
{
}

void CMovingBoardPartsGame::Init()
{
    ReadCommonArguments();
    m_Base.x = GetFloatArgument("base_pos_x", m_Base.x);
    m_Base.y = GetFloatArgument("base_pos_y", m_Base.y);
    m_Step.x = GetFloatArgument("offset_x", m_Step.x);
    m_Step.y = GetFloatArgument("offset_y", m_Step.y);
    m_TurnTime = GetFloatArgument("move_time", m_TurnTime);
    for (int block = 0; block < kBlocks; ++block)
    {
        m_Buttons[block] = GetImage("button", block + 1);
        // The position is kept for hit testing, because the buttons themselves are hidden until
        // pressed.
        m_ButtonPoints[block] = m_Buttons[block]->GetPosition();
        // Shown only while their block turns.
        parts::Hide(m_Buttons[block], parts::EHide::kFlagWord);
    }
    for (int part = 0; part < kParts; ++part)
    {
        m_Parts[part] = GetImage("part", part + 1);
        // The scene's own click handling leaves the parts alone.
        m_Parts[part]->SetFlags(qe::kObjectDisabled);
    }
    PlaceParts();
}

qe::CSceneObject* CMovingBoardPartsGame::GetHintFallback() const
{
    return m_Parts[0];
}

mv::core::CPointF CMovingBoardPartsGame::CellPosition(int cell) const
{
    // Cells lie m_Step apart, the same distance StepTurn moves a part for one cell.
    return CBoardGrid(m_Base, m_Step, kColumns, kColumns).PositionOf(GridCell(cell), {0.0f, 0.0f});
}

void CMovingBoardPartsGame::PlacePart(int part, const mv::core::CPointF& position)
{
    m_Parts[part]->SetPosition(position.x, position.y);
}

void CMovingBoardPartsGame::PlaceParts()
{
    for (int part = 0; part < kParts; ++part)
        PlacePart(part, CellPosition(m_PartCells[part]));
}

int CMovingBoardPartsGame::PartAt(int cell) const
{
    for (int part = 0; part < kParts; ++part)
        if (m_PartCells[part] == cell)
            return part;
    return -1;
}

int CMovingBoardPartsGame::ButtonUnder(const mv::core::CPoint& point) const
{
    // The first button within the radius wins.
    const mv::core::CPointF scenePoint = ToSceneF(point);
    for (int block = 0; block < kBlocks; ++block)
        if ((scenePoint - m_ButtonPoints[block]).Length() < kButtonRadius)
            return block;
    return -1;
}

bool CMovingBoardPartsGame::OnPress(const mv::core::CPoint& point)
{
    const int block = ButtonUnder(point);
    if (block == -1)
        return false;
    m_State = EState::kTurning;
    m_Timer = 0.0f;
    m_Block = block;
    PlaySound("locations_m07_library_parts_rotate");
    m_Buttons[block]->RemoveFlags(qe::kObjectHidden);
    for (int corner = 0; corner < 4; ++corner)
    {
        // Corners are read clockwise, and each occupied one keeps its part's current position as
        // the tween's start.
        m_MovingParts[corner] = PartAt(kBlockCells[block][corner]);
        if (m_MovingParts[corner] != -1)
            m_StartPoints[corner] = m_Parts[m_MovingParts[corner]]->GetPosition();
    }
    // A turn answers no press, so that the game's later handlers hear it too.
    return false;
}

void CMovingBoardPartsGame::UpdatePuzzle()
{
    if (m_State == EState::kTurning)
    {
        StepTurn();
        return;
    }
    if (ButtonUnder(GetMouse()) != -1)
        parts::SetCursor(parts::kHandCursor);
}

void CMovingBoardPartsGame::StepTurn()
{
    m_Timer += float(CPuzzleClock::GetFrameDelta());
    // On the frame the timer reaches m_TurnTime, EndTurn places parts exactly on their cells
    // instead of at the tween's end.
    if (m_Timer >= m_TurnTime)
    {
        EndTurn();
        return;
    }
    // Each part slides one cell clockwise: right, down, left, up.
    const mv::core::CPointF travel[4] = {
        {m_Step.x, 0.0f}, {0.0f, m_Step.y}, {-m_Step.x, 0.0f}, {0.0f, -m_Step.y}};
    for (int corner = 0; corner < 4; ++corner)
    {
        const int part = m_MovingParts[corner];
        if (part == -1)
            continue;
        const CLinearTween tween(m_StartPoints[corner], m_StartPoints[corner] + travel[corner], m_TurnTime);
        PlacePart(part, tween.At(m_Timer));
    }
}

void CMovingBoardPartsGame::EndTurn()
{
    m_State = EState::kIdle;
    for (int corner = 0; corner < 4; ++corner)
        if (m_MovingParts[corner] != -1)
            m_PartCells[m_MovingParts[corner]] = kBlockCells[m_Block][(corner + 1) % 4];
    PlaceParts();
    m_Buttons[m_Block]->AddFlags(qe::kObjectHidden);
    if (IsInOrder())
        FinishPuzzle();
}

void CMovingBoardPartsGame::OnSolved()
{
    m_State = EState::kIdle;
    // Part n goes to cell n, which also ends any turn in progress and hides every button.
    for (int part = 0; part < kParts; ++part)
        m_PartCells[part] = part;
    PlaceParts();
    for (qe::CImageObject* button : m_Buttons)
        button->AddFlags(qe::kObjectHidden);
}

bool CMovingBoardPartsGame::IsInOrder() const
{
    // In order means part n on cell n for all nine.
    for (int part = 0; part < kParts; ++part)
        if (m_PartCells[part] != part)
            return false;
    return true;
}

} // namespace game
