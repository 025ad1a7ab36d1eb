/*
 * Runs an eight-queens board. Each queen's square is kept in m_Squares, and Refresh turns those
 * squares into image positions: the shadow goes at its recorded offset, and a queen nobody attacks
 * is swapped for its shine. A press picks up the queen under the pointer and remembers where it
 * was grabbed. The drop maps the queen's centre to a square, redraws, and finishes the puzzle once
 * no queen attacks another. Init must run before Refresh or any press, since it fetches the images
 * and measures the shadow offsets.
 */
#include "game/minigames/puzzles/FerziBonusMinigame.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <cstdlib>
#include <string>

namespace game
{

namespace
{
// Top-left corner of square (0, 0) in scene units; column 2 starts at x = 41 + 2 * 55 = 151.
const mv::core::CPointF kOrigin(41.0f, 39.0f);
constexpr float kQueenDepth = 0.2f;
constexpr float kShadowDepth = 0.1f;
constexpr float kCarriedDepth = 0.8f;
// The shine's picture is larger than the queen's and its glow sits a little up and left.
const mv::core::CPointF kShineShift(8.0f, 9.0f);
constexpr int kBoardSize = 512;
// A solution with each queen kept in its own column: its row, column by column.
constexpr int kSolvedRows[FerziBonusMinigame::kQueens] = {0, 4, 7, 5, 2, 6, 1, 3};

// Same column, same row, or equal column and row distances (a diagonal): (1, 2) and (4, 5) are 3
// apart both ways. Two queens on one square also attack, through the equal column.
bool Attacks(const mv::core::CPoint& a, const mv::core::CPoint& b)
{
    return a.x == b.x || a.y == b.y || std::abs(a.x - b.x) == std::abs(a.y - b.y);
}
} // namespace

// Queen i starts at column i on row 7, so every pair shares a row and no queen glows at the start.
FerziBonusMinigame::FerziBonusMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
    for (int queen = 0; queen < kQueens; ++queen)
        m_Squares[queen] = mv::core::CPoint(queen, kQueens - 1);
}

void FerziBonusMinigame::Init()
{
    GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    for (int queen = 0; queen < kQueens; ++queen)
    {
        const std::string name = NumberedId("ferz", queen + 1);
        m_Queens[queen] = GetImage(name.c_str());
        m_Shadows[queen] = GetImage((name + "_shadow").c_str());
        // The offset is measured from the design layout, so Refresh can keep each shadow at the
        // same place relative to its queen wherever the queen goes.
        const mv::core::CPointF queenAt = m_Queens[queen]->GetPosition();
        const mv::core::CPointF shadowAt = m_Shadows[queen]->GetPosition();
        m_ShadowOffsets[queen] = mv::core::CPointF(queenAt.x - shadowAt.x, queenAt.y - shadowAt.y);
        m_Shines[queen] = GetImage("shine", queen + 1);
        parts::Hide(m_Shines[queen], parts::EHide::kAddFlag);
    }
    Refresh();
}

bool FerziBonusMinigame::IsAttacked(int queen) const
{
    for (int other = 0; other < kQueens; ++other)
    {
        if (other != queen && Attacks(m_Squares[queen], m_Squares[other]))
            return true;
    }
    return false;
}

bool FerziBonusMinigame::IsAnyAttacked() const
{
    for (int queen = 0; queen < kQueens; ++queen)
    {
        if (IsAttacked(queen))
            return true;
    }
    return false;
}

void FerziBonusMinigame::Refresh()
{
    for (int queen = 0; queen < kQueens; ++queen)
    {
        const mv::core::CPoint& square = m_Squares[queen];
        // The cell's corner; the queen is set at corner plus half its width, so square (2, 7) with
        // a 50-wide picture gives x = 41 + 110 + 25 = 176.
        const float cellX = kOrigin.x + float(square.x) * kSquare;
        const float cellY = kOrigin.y + float(square.y) * kSquare;
        // The queen's width serves both axes: the pictures are square.
        const float half = m_Queens[queen]->GetSize().x * 0.5f;
        m_Queens[queen]->SetPosition(cellX + half, cellY + half);
        m_Queens[queen]->SetDepth(kQueenDepth);
        parts::Show(m_Queens[queen]);
        const mv::core::CPointF& offset = m_ShadowOffsets[queen];
        m_Shadows[queen]->SetPosition(cellX + half - offset.x, cellY + half - offset.y);
        m_Shadows[queen]->SetDepth(kShadowDepth);
        parts::Show(m_Shadows[queen]);
        parts::Hide(m_Shines[queen], parts::EHide::kAddFlag);
        // An attacked queen keeps its plain picture and shadow; only an unattacked one goes on to
        // be swapped for its shine.
        if (IsAttacked(queen))
            continue;
        parts::Hide(m_Queens[queen], parts::EHide::kAddFlag);
        parts::Hide(m_Shadows[queen], parts::EHide::kAddFlag);
        const float shineHalf = m_Shines[queen]->GetSize().x * 0.5f;
        // The shine is placed by its own half size and then pulled back by kShineShift, so its
        // larger picture lines up over the cell.
        m_Shines[queen]->SetPosition(cellX + shineHalf - kShineShift.x, cellY + shineHalf - kShineShift.y);
        m_Shines[queen]->SetDepth(kQueenDepth);
        parts::Show(m_Shines[queen]);
    }
}

// A glowing queen is found through its plain image, which hit-tests while hidden.
int FerziBonusMinigame::QueenAt(const mv::core::CPoint& scenePoint) const
{
    for (int queen = 0; queen < kQueens; ++queen)
    {
        // Where pictures overlap, the lowest-numbered queen wins.
        if (m_Queens[queen]->HitTest(scenePoint))
            return queen;
    }
    return -1;
}

// The square follows the grab point, so a queen lands where its centre lies; a drop over another
// queen finds no square.
bool FerziBonusMinigame::TargetSquare(const mv::core::CPoint& scenePoint, mv::core::CPoint& square) const
{
    for (int queen = 0; queen < kQueens; ++queen)
    {
        // The carried queen is skipped, as it always lies under the pointer.
        if (queen != m_Dragged && m_Queens[queen]->HitTest(scenePoint))
            return false;
    }
    // Pointer plus grab offset is the queen's centre, divided into squares: a centre at x = 176
    // gives (176 - 41) / 55 = 2.45, column 2. The range test comes before the int cast because the
    // cast truncates toward zero, which would turn -0.5 into column 0.
    const float cx = (float(scenePoint.x) - kOrigin.x + m_GrabOffset.x) / kSquare;
    const float cy = (float(scenePoint.y) - kOrigin.y + m_GrabOffset.y) / kSquare;
    if (cx < 0.0f || cy < 0.0f || cx >= float(kQueens) || cy >= float(kQueens))
        return false;
    square = mv::core::CPoint(int(cx), int(cy));
    return true;
}

bool FerziBonusMinigame::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x <= kBoardSize && scenePoint.y <= kBoardSize;
}

void FerziBonusMinigame::UpdatePuzzle()
{
    if (m_Dragged < 0 && QueenAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

bool FerziBonusMinigame::OnPress(const mv::core::CPoint& point)
{
    const mv::core::CPoint scenePoint = ToScene(point);
    const int queen = QueenAt(scenePoint);
    if (queen < 0)
        return false;
    m_Dragged = queen;
    const mv::core::CPointF position = m_Queens[queen]->GetPosition();
    // Queen position minus press point, kept so the drop can find where the queen's centre lies.
    m_GrabOffset = mv::core::CPointF(position.x - float(scenePoint.x), position.y - float(scenePoint.y));
    // A glowing queen is carried as its plain picture, so the shine is put away.
    parts::Show(m_Queens[queen]);
    parts::Hide(m_Shines[queen], parts::EHide::kAddFlag);
    PickUp(m_Queens[queen], point, kCarriedDepth, m_Shadows[queen]);
    PlaySound("locations_m14_garden_hog_place_fish");
    return true;
}

bool FerziBonusMinigame::DropPiece(const mv::core::CPoint& scenePoint)
{
    mv::core::CPoint square;
    const bool onSquare = TargetSquare(scenePoint, square);
    // The queen is put down before Refresh, so Refresh's placement is the one that stands.
    m_Carried.PutDown();
    PlaySound("locations_bonus_b15_table_minigame_place");
    // A drop off the board or over another queen keeps the old square, and Refresh sends the queen
    // back there.
    if (onSquare)
        m_Squares[m_Dragged] = square;
    Refresh();
    m_Dragged = -1;
    if (!IsAnyAttacked())
        FinishPuzzle();
    return true;
}

// The player's own solution stands; any other board takes a solution of its own.
void FerziBonusMinigame::OnSolved()
{
    // The rows are checked only when the player's board is not already a solution; queen i then
    // goes to column i, row kSolvedRows[i].
    if (IsAnyAttacked())
    {
        for (int queen = 0; queen < kQueens; ++queen)
            m_Squares[queen] = mv::core::CPoint(queen, kSolvedRows[queen]);
    }
    m_Dragged = -1;
    Refresh();
}

// A carried queen goes back to its square, glowing again if it did.
void FerziBonusMinigame::EndDrag()
{
    // With nothing carried there is nothing to put back.
    if (m_Dragged < 0)
        return;
    m_Dragged = -1;
    Refresh();
}

qe::CSceneObject* FerziBonusMinigame::GetHintFallback() const
{
    return m_Queens[0];
}

} // namespace game
