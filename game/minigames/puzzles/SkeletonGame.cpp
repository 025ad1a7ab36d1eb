#include "game/minigames/puzzles/SkeletonGame.h"

#include "game/minigames/puzzles/GridSnap.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace game
{

namespace
{
constexpr int kLengths[CSkeletonGame::kPlanks] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3};
constexpr bool kVertical[CSkeletonGame::kPlanks] = {false, true,  true,  true, true, false,
                                                    false, false, false, true, true, false};
// How far past a cell's centre a plank may lie, in cells, and still be counted on that cell: a
// little where the scene placed it, up to half a cell where the player lets go.
constexpr float kStartTolerance = 0.2f;
constexpr float kPutTolerance = 0.49f;
// The longest step a plank takes at once: a third of a cell, so that the probe ahead of its leading
// edge never passes over a plank.
constexpr float kMaxStep = 22.0f;
const mv::core::CPoint kExitCell{5, 2};
constexpr int kAreaWidth = 580;
constexpr int kAreaHeight = 512;

using SCells = std::array<mv::core::CPoint, CSkeletonGame::kPlanks>;

// The plank whose first cell is `first` covers `cell`.
bool Covers(int plank, const mv::core::CPoint& first, const mv::core::CPoint& cell)
{
    const mv::core::CPoint offset = cell - first;
    const int along = kVertical[plank] ? offset.y : offset.x;
    const int across = kVertical[plank] ? offset.x : offset.y;
    return across == 0 && along >= 0 && along < kLengths[plank];
}

// The plank may lie as `cells` has it: on the board (plank 0 also one cell out through the exit)
// and on no other plank.
bool Fits(const SCells& cells, int plank)
{
    for (int k = 0; k < kLengths[plank]; ++k)
    {
        const mv::core::CPoint cell =
            cells[plank] + (kVertical[plank] ? mv::core::CPoint(0, k) : mv::core::CPoint(k, 0));
        const bool outThroughExit = plank == 0 && cell == kExitCell + mv::core::CPoint(1, 0);
        if (!outThroughExit &&
            (cell.x < 0 || cell.y < 0 || cell.x >= CSkeletonGame::kSize || cell.y >= CSkeletonGame::kSize))
            return false;
        for (int other = 0; other < CSkeletonGame::kPlanks; ++other)
        {
            if (other != plank && Covers(other, cells[other], cell))
                return false;
        }
    }
    return true;
}

// Each plank's place along its length, three bits apiece.
uint64_t Key(const SCells& cells)
{
    uint64_t key = 0;
    for (int plank = 0; plank < CSkeletonGame::kPlanks; ++plank)
        key |= uint64_t(kVertical[plank] ? cells[plank].y : cells[plank].x) << (3 * plank);
    return key;
}

// The planks once plank 0 has left through the exit after the fewest one-cell slides from `start`;
// `start` when it cannot.
SCells WayOut(const SCells& start)
{
    std::vector<SCells> reached{start};
    std::unordered_set<uint64_t> seen{Key(start)};
    for (size_t next = 0; next < reached.size(); ++next)
    {
        const SCells cells = reached[next];
        if (cells[0] == kExitCell)
            return cells;
        for (int plank = 0; plank < CSkeletonGame::kPlanks; ++plank)
        {
            for (int step : {-1, 1})
            {
                SCells slid = cells;
                (kVertical[plank] ? slid[plank].y : slid[plank].x) += step;
                if (Fits(slid, plank) && seen.insert(Key(slid)).second)
                    reached.push_back(slid);
            }
        }
    }
    return start;
}
} // namespace

CSkeletonGame::CSkeletonGame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
}

int CSkeletonGame::GetLength(int plank)
{
    return kLengths[plank];
}

bool CSkeletonGame::IsVertical(int plank)
{
    return kVertical[plank];
}

void CSkeletonGame::Init()
{
    ReadCommonArguments();
    m_Base =
        mv::core::CPointF(GetFloatArgument("base_pos_x", m_Base.x), GetFloatArgument("base_pos_y", m_Base.y));
    m_CellSize = mv::core::CPointF(GetFloatArgument("offset_x", m_CellSize.x),
                                   GetFloatArgument("offset_y", m_CellSize.y));
    for (int plank = 0; plank < kPlanks; ++plank)
    {
        const std::string name = NumberedId("block_", plank);
        m_Planks[plank] = GetImage(name.c_str());
        m_Shadows[plank] = GetImage((name + "_shadow").c_str());
        m_ShadowOffsets[plank] = m_Shadows[plank]->GetPosition() - m_Planks[plank]->GetPosition();
        m_Cells[plank] = FirstCell(plank, kStartTolerance);
    }
    m_Handle = GetImage("handle");
    m_HandleOffset = m_Handle->GetPosition() - m_Planks[0]->GetPosition();
}

mv::core::CPoint CSkeletonGame::FirstCell(int plank, float tolerance) const
{
    mv::core::CPointF at = m_Planks[plank]->GetPosition();
    const float back = float(kLengths[plank] - 1) * 0.5f;
    if (kVertical[plank])
        at.y -= back * m_CellSize.y;
    else
        at.x -= back * m_CellSize.x;
    const CGridSnap grid(m_Base, m_CellSize, {tolerance * m_CellSize.x, tolerance * m_CellSize.y});
    return grid.CellAt(at);
}

int CSkeletonGame::PlankAt(const mv::core::CPoint& scenePoint) const
{
    for (int plank = 0; plank < kPlanks; ++plank)
    {
        if (m_Planks[plank]->HitTest(scenePoint))
            return plank;
    }
    return -1;
}

void CSkeletonGame::SetPlank(int plank, const mv::core::CPointF& position)
{
    m_Planks[plank]->SetPosition(position.x, position.y);
    const mv::core::CPointF shadow = position + m_ShadowOffsets[plank];
    m_Shadows[plank]->SetPosition(shadow.x, shadow.y);
    if (plank == 0)
    {
        const mv::core::CPointF handle = position + m_HandleOffset;
        m_Handle->SetPosition(handle.x, handle.y);
    }
}

mv::core::CPointF CSkeletonGame::CentreOn(int plank, const mv::core::CPoint& cell) const
{
    const float half = float(kLengths[plank] - 1) * 0.5f;
    const float column = float(cell.x) + (kVertical[plank] ? 0.0f : half);
    const float row = float(cell.y) + (kVertical[plank] ? half : 0.0f);
    return mv::core::CPointF(m_Base.x + column * m_CellSize.x, m_Base.y + row * m_CellSize.y);
}

// A crate the player has opened stays as it is; otherwise the planks lie as the fewest slides that
// take plank 0 out leave them.
void CSkeletonGame::OnSolved()
{
    Restore();
    if (m_Cells[0] == kExitCell)
        return;
    m_Cells = WayOut(m_Cells);
    for (int plank = 0; plank < kPlanks; ++plank)
        SetPlank(plank, CentreOn(plank, m_Cells[plank]));
}

void CSkeletonGame::UpdatePuzzle()
{
    if (m_Held >= 0 || PlankAt(ToScene(m_Mouse)) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

// Both the take and the put-down keep the press.
bool CSkeletonGame::OnPress(const mv::core::CPoint& point)
{
    if (m_Held >= 0)
    {
        PutDown();
        return true;
    }
    const int plank = PlankAt(ToScene(point));
    if (plank < 0)
        return false;
    m_Mouse = point;
    m_Held = plank;
    m_TakenAt = m_Planks[plank]->GetPosition();
    PlaySound("locations_m13_skeleton_take_plank");
    return true;
}

bool CSkeletonGame::OnDragEnd(const mv::core::CPoint&)
{
    if (m_Held < 0)
        return false;
    PutDown();
    return true;
}

void CSkeletonGame::PutDown()
{
    const int plank = m_Held;
    PlaySound("locations_m13_skeleton_place_plank");
    const mv::core::CPoint cell = FirstCell(plank, kPutTolerance);
    mv::core::CPointF at = m_Planks[plank]->GetPosition();
    const float half = float(kLengths[plank] - 1) * 0.5f;
    if (kVertical[plank])
        at.y = m_Base.y + (float(cell.y) + half) * m_CellSize.y;
    else
        at.x = m_Base.x + (float(cell.x) + half) * m_CellSize.x;
    SetPlank(plank, at);
    m_Cells[plank] = cell;
    m_Held = -1;
    if (m_Cells[0] == kExitCell)
        FinishPuzzle();
}

void CSkeletonGame::Restore()
{
    if (m_Held < 0)
        return;
    SetPlank(m_Held, m_TakenAt);
    m_Held = -1;
}

bool CSkeletonGame::OnHover(const mv::core::CPoint& point)
{
    if (m_Held >= 0)
    {
        const mv::core::CPoint scenePoint = ToScene(point);
        if (scenePoint.x < 0 || scenePoint.y < 0 || scenePoint.x > kAreaWidth || scenePoint.y > kAreaHeight)
        {
            PutDown();
            return true;
        }
        SlideHeld(point);
    }
    m_Mouse = point;
    return false;
}

// The held plank goes the pointer's travel along its length, however far the mouse moved since the
// last move, in steps short enough never to pass over another plank; it stops where one blocks it.
void CSkeletonGame::SlideHeld(const mv::core::CPoint& point)
{
    const bool vertical = kVertical[m_Held];
    float travel = float(vertical ? point.y - m_Mouse.y : point.x - m_Mouse.x);
    while (travel != 0.0f)
    {
        const float move = std::clamp(travel, -kMaxStep, kMaxStep);
        const mv::core::CPointF step =
            LimitStep(vertical ? mv::core::CPointF(0.0f, move) : mv::core::CPointF(move, 0.0f));
        SetPlank(m_Held, m_Planks[m_Held]->GetPosition() + step);
        if ((vertical ? step.y : step.x) != move)
            return;
        travel -= move;
    }
}

mv::core::CPointF CSkeletonGame::LimitStep(mv::core::CPointF step) const
{
    const int plank = m_Held;
    const bool vertical = kVertical[plank];
    const float base = vertical ? m_Base.y : m_Base.x;
    const float size = vertical ? m_CellSize.y : m_CellSize.x;
    const float half = float(kLengths[plank] - 1) * size * 0.5f;
    // Only plank 0 may go one cell out through the exit.
    const float cells = plank == 0 ? 6.0f : 5.0f;
    const float low = base + half;
    const float high = base + cells * size - half;
    mv::core::CPointF at = m_Planks[plank]->GetPosition();
    float& position = vertical ? at.y : at.x;
    float& move = vertical ? step.y : step.x;
    const float limit = position + move < low ? low : (position + move > high ? high : position + move);
    if (limit != position + move)
    {
        position = limit;
        move = 0.0f;
    }
    if (move != 0.0f)
    {
        // The leading edge after the step must not enter another plank.
        const float edge = float(kLengths[plank]) * size * 0.5f;
        mv::core::CPointF probe = at + step;
        (vertical ? probe.y : probe.x) += move < 0.0f ? -edge : edge;
        const mv::core::CPoint point(int(probe.x), int(probe.y));
        for (int other = 0; other < kPlanks; ++other)
        {
            if (other != plank && m_Planks[other]->HitTest(point))
                return at - m_Planks[plank]->GetPosition();
        }
    }
    return at + step - m_Planks[plank]->GetPosition();
}

qe::CSceneObject* CSkeletonGame::GetHintFallback() const
{
    return m_Planks[0];
}

} // namespace game
