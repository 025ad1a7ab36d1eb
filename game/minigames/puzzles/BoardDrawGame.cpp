/*
 * Runs a small state machine over seven point images and one pre-placed line image per pair of
 * points. Init reads the points and lays out every line invisible. OnPress routes a press to the
 * sponge, a selection or a stroke, and UpdatePuzzle then runs the timed animation of the current
 * state, or only the cursor when idle or selected. m_Links records drawn lines in both directions;
 * a finished stroke fills it, a wipe clears it, and TestFigure compares it with kFigure.
 */
#include "game/minigames/puzzles/BoardDrawGame.h"

#include "core/Color.h"
#include "core/Log.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/DistancePick.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

#include <cmath>
#include <cstdio>

namespace game
{

namespace
{
constexpr float kDefaultStrokeLength = 300.0f;
constexpr int kArrowCursor = 4;
constexpr int kChalkCursor = 12;
constexpr int kPointerCursor = 13;
constexpr int kNothingThereText = 252;

// The figure's lines, between points counted from 0.
constexpr int kFigure[][2] = {{0, 4}, {1, 3}, {2, 3}, {4, 6}, {5, 6}};

constexpr float kHalfPi = 1.5707963267948966f;
constexpr float kThreeHalvesPi = 4.71238898038469f;
constexpr float kPi = 3.1415927f;

// Order-free: (4, 0) matches {0, 4}. A point paired with itself never matches.
bool InFigure(int i, int j)
{
    for (const auto& line : kFigure)
        if ((line[0] == i && line[1] == j) || (line[0] == j && line[1] == i))
            return true;
    return false;
}
} // namespace

CBoardDrawGame::CBoardDrawGame()
    : CPuzzleMinigame({.frame = kPlainFrame,
                       .completionSound = kSoundAtOwnFinish,
                       .keepBusyPresses = true,
                       .freezeInventory = true})
{
}

int CBoardDrawGame::LineIndex(int i, int j)
{
    // Swapped so callers may pass the ends in either order.
    if (i > j)
        std::swap(i, j);
    // Row i holds the lines from point i to every later point.
    const int rowStart = i * kPointCount - i * (i + 1) / 2;
    // Example: (3, 1) becomes (1, 3); row 1 starts at 7 - 1 = 6, plus 3 - 1 - 1 = 1, giving 7.
    // Init numbers lines in this same order, so m_Lines can be indexed by it.
    return rowStart + (j - i - 1);
}

float CBoardDrawGame::LineAngle(const mv::core::CPointF& p, const mv::core::CPointF& q)
{
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    // A vertical segment would make atan divide by zero: dy >= 0 gives pi, dy < 0 gives 0.
    if (dx == 0.0f)
        return dy >= 0.0f ? kPi : 0.0f;
    const float slope = std::atan(dy / dx);
    if (dx > 0.0f)
        return slope + kHalfPi;
    // Example: q right of p gives 0 + pi/2, q left of p gives 3pi/2, and dx = -1, dy = -1 gives
    // pi/4 - pi/2 = -pi/4.
    return dy >= 0.0f ? slope + kThreeHalvesPi : slope - kHalfPi;
}

void CBoardDrawGame::Init()
{
    ReadCommonArguments();
    // "anim_time" is how many ms a selection or a stroke takes; without it the default is used and
    // a warning is logged.
    if (FindArgument("anim_time"))
        m_StrokeLength = GetFloatArgument("anim_time");
    else
    {
        m_StrokeLength = kDefaultStrokeLength;
        mv::core::CLog::Instance().Write("game", 2,
                                         "chalk board: no \"anim_time\" given, strokes take %.0f ms",
                                         double(kDefaultStrokeLength));
    }
    m_PointRadius = GetFloatArgument("point_dist", m_PointRadius);
    // point_scale is the full size factor of a selected point and m_Swell holds it minus one, so
    // point_scale 2 draws a fully selected point at twice its size; without it m_Swell stays 3.
    if (FindArgument("point_scale"))
        m_Swell = GetFloatArgument("point_scale") - 1.0f;
    m_ClearArea = GetArea("area_for_clear");
    m_BackArea = GetArea("area_back");
    m_FakeArea = GetArea("area_fake");
    m_Sponge = GetClip("sponge_anim");
    for (int i = 1; i <= kPointCount; ++i)
    {
        qe::CImageObject* image = GetImage("point", i);
        image->SetFlags(qe::kObjectDisabled);
        const mv::core::CPointF position = image->GetPosition();
        // The position is truncated to whole pixels for hit tests; the unscaled size is kept so
        // SizePoint always scales from the original.
        m_Points.push_back({image, mv::core::CPoint(int(position.x), int(position.y)), image->GetSize()});
    }
    int number = 1;
    for (int i = 0; i < kPointCount; ++i)
        for (int j = i + 1; j < kPointCount; ++j)
            LayOutLine(i, j, number++);
}

// Every line is an upright strip of its own width, stretched between its two points and turned
// onto them; it stays invisible until it is drawn.
void CBoardDrawGame::LayOutLine(int i, int j, int number)
{
    char id[16];
    std::snprintf(id, sizeof(id), "line_%02d", number);
    qe::CImageObject* line = GetImage(id);
    m_Lines.push_back(line);
    line->SetFlags(qe::kObjectDisabled);
    // Alpha is the first component, as SetLineAlpha writes it, so every line starts invisible.
    line->SetColor(mv::core::CColor(0, 255, 255, 255));
    const mv::core::CPointF p = m_Points[size_t(i)].image->GetPosition();
    const mv::core::CPointF q = m_Points[size_t(j)].image->GetPosition();
    const mv::core::CPointF d = q - p;
    // Height becomes the distance between the points: (0, 0) to (30, 40) gives 50, centred at (15,
    // 20).
    line->SetSize(line->GetSize().x, std::sqrt(d.x * d.x + d.y * d.y));
    const mv::core::CPointF middle = p + d * 0.5f;
    line->SetPosition(middle.x, middle.y);
    line->SetAngle(LineAngle(p, q));
}

qe::CSceneObject* CBoardDrawGame::GetHintTarget(const char*)
{
    return m_FakeArea;
}

bool CBoardDrawGame::IsBusy() const
{
    // kSelected is not busy: once a point has swollen, presses and the cursor work as when idle.
    return m_State == kSelecting || m_State == kDrawing || m_State == kWiping;
}

int CBoardDrawGame::PointAt(const mv::core::CPoint& scenePoint) const
{
    // Looked at every frame for the cursor: no list of positions is built for it.
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        // When reaches overlap, the first point in index order wins.
        if (IsWithinRadius(m_Points[i].position, scenePoint, m_PointRadius, ERadiusEdge::kInside))
            return int(i);
    }
    return -1;
}

bool CBoardDrawGame::HasFreeLink(int point) const
{
    for (int other = 0; other < int(m_Points.size()); ++other)
        if (other != point && !IsLinked(point, other))
            return true;
    return false;
}

bool CBoardDrawGame::CanDraw(int from, int to) const
{
    return to != from && !IsLinked(from, to);
}

int CBoardDrawGame::GetLineAlpha(int line) const
{
    return m_Lines[size_t(line)]->GetColor().a;
}

void CBoardDrawGame::SetLineAlpha(int line, int alpha) const
{
    m_Lines[size_t(line)]->SetColor(mv::core::CColor(uint16_t(alpha), 255, 255, 255));
}

bool CBoardDrawGame::AnyLineVisible() const
{
    for (int line = 0; line < int(m_Lines.size()); ++line)
        if (GetLineAlpha(line) > 0)
            return true;
    return false;
}

void CBoardDrawGame::SizePoint(int point, float grow) const
{
    if (point < 0)
        return;
    const SPoint& record = m_Points[size_t(point)];
    const float scale = grow * m_Swell + 1.0f;
    record.image->SetSize(record.size.x * scale, record.size.y * scale);
}

bool CBoardDrawGame::OnPress(const mv::core::CPoint& point)
{
    const mv::core::CPoint scenePoint = ToScene(point);
    // The scene's own way back takes it.
    if (m_BackArea && m_BackArea->HitTest(scenePoint))
        return false;
    if (m_ClearArea && m_ClearArea->HitTest(scenePoint))
    {
        // Handled even when StartWipe finds nothing to wipe.
        StartWipe();
        return true;
    }
    const int hit = PointAt(scenePoint);
    if (hit < 0)
    {
        // No point under the press: the replica is spoken and the press is passed on.
        CMinigameHost::Get().SayReplica(kNothingThereText);
        return false;
    }
    // Select and Draw may ignore the hit, yet the press still counts as handled.
    if (m_Selected < 0)
        Select(hit);
    else
        Draw(hit);
    return true;
}

void CBoardDrawGame::StartWipe()
{
    m_WipedLines.clear();
    for (int line = 0; line < int(m_Lines.size()); ++line)
        if (GetLineAlpha(line) > 0)
            m_WipedLines.push_back(line);
    // Nothing drawn and nothing selected: no wipe, no sound.
    if (m_WipedLines.empty() && m_Selected < 0)
        return;
    m_State = kWiping;
    m_Timer = 0.0f;
    // The selection moves to m_Second so that the point shrinks along with the wipe.
    m_Second = m_Selected;
    m_Selected = -1;
    PlaySound("locations_m04_observatory_sponge");
    // With no sponge the length is 0, so UpdateWipe finishes on its first frame without dividing.
    m_WipeLength = m_Sponge ? float(m_Sponge->GetDuration()) : 0.0f;
    if (m_Sponge)
    {
        m_Sponge->SetTime(0);
        m_Sponge->Play();
    }
}

void CBoardDrawGame::Select(int point)
{
    if (!HasFreeLink(point))
        return;
    PlaySound("locations_m04_observatory_chalk_draw_point");
    m_Selected = point;
    m_Second = -1;
    m_State = kSelecting;
    m_Timer = 0.0f;
}

void CBoardDrawGame::Draw(int point)
{
    // A press on the selected point or on a point it is already linked to is ignored, and the
    // selection stays.
    if (!CanDraw(m_Selected, point))
        return;
    PlaySound("locations_m04_observatory_chalk_draw");
    m_Second = point;
    m_State = kDrawing;
    m_Timer = 0.0f;
}

void CBoardDrawGame::UpdatePuzzle()
{
    if (IsBusy())
        UpdateAnimation(float(CPuzzleClock::GetFrameDelta()));
    else
        UpdateCursor();
}

void CBoardDrawGame::UpdateAnimation(float ms)
{
    // Each starting call resets m_Timer, so it counts ms since the current animation began.
    m_Timer += ms;
    switch (m_State)
    {
    case kWiping:
        UpdateWipe();
        break;
    case kSelecting:
        UpdateSelecting();
        break;
    case kDrawing:
        UpdateDrawing();
        break;
    case kIdle:
    case kSelected:
        break;
    }
}

void CBoardDrawGame::UpdateWipe()
{
    if (m_Timer < m_WipeLength)
    {
        // Example: a 1000 ms wipe at 250 ms gives f 0.25, lines at alpha 191 and the old selection
        // at 0.75 of its swell. Lines fade from 255, whatever alpha they had.
        const float f = m_Timer / m_WipeLength;
        for (int line : m_WipedLines)
            SetLineAlpha(line, int((1.0f - f) * 255.0f));
        SizePoint(m_Second, 1.0f - f);
        return;
    }
    for (int line : m_WipedLines)
        SetLineAlpha(line, 0);
    SizePoint(m_Second, 0.0f);
    // Every link is cleared, not only those of the wiped lines.
    m_Links = {};
    if (m_Sponge)
        m_Sponge->Stop();
    m_Second = -1;
    m_State = kIdle;
}

void CBoardDrawGame::UpdateSelecting()
{
    if (m_Timer < m_StrokeLength)
    {
        SizePoint(m_Selected, m_Timer / m_StrokeLength);
        return;
    }
    SizePoint(m_Selected, 1.0f);
    m_State = kSelected;
    TestFigure();
}

void CBoardDrawGame::UpdateDrawing()
{
    // m_Selected and m_Second stay set throughout the stroke, so the index is the same every
    // frame.
    const int line = LineIndex(m_Selected, m_Second);
    if (m_Timer < m_StrokeLength)
    {
        const float f = m_Timer / m_StrokeLength;
        SizePoint(m_Selected, 1.0f - f);
        // Example: a 300 ms stroke at 150 ms gives the line alpha 127 and the first point half its
        // swell.
        SetLineAlpha(line, int(f * 255.0f));
        return;
    }
    SizePoint(m_Selected, 0.0f);
    SetLineAlpha(line, 255);
    // Both directions are set, keeping m_Links symmetric for IsLinked, HasFreeLink and TestFigure.
    m_Links[size_t(m_Selected)][size_t(m_Second)] = true;
    m_Links[size_t(m_Second)][size_t(m_Selected)] = true;
    m_Selected = -1;
    m_Second = -1;
    m_State = kIdle;
    TestFigure();
}

void CBoardDrawGame::TestFigure()
{
    // Every ordered pair is checked, the diagonal included; CanDraw never links a point to itself,
    // so only the exact five lines, with no extra line, finish.
    for (int i = 0; i < kPointCount; ++i)
        for (int j = 0; j < kPointCount; ++j)
            if (IsLinked(i, j) != InFigure(i, j))
                return;
    FinishPuzzle();
}

void CBoardDrawGame::OnSolved()
{
    // A stroke or a wipe under way stops where it is (the puzzle takes no more frames).
    if (m_Sponge)
        m_Sponge->Stop();
    // SizePoint ignores -1, so either end may be unset.
    SizePoint(m_Selected, 0.0f);
    SizePoint(m_Second, 0.0f);
    m_Selected = -1;
    m_Second = -1;
    m_State = kIdle;
    // Every pair is rewritten, so extra lines vanish and missing figure lines appear at full
    // alpha.
    for (int i = 0; i < kPointCount; ++i)
        for (int j = i + 1; j < kPointCount; ++j)
        {
            const bool drawn = InFigure(i, j);
            m_Links[size_t(i)][size_t(j)] = drawn;
            m_Links[size_t(j)][size_t(i)] = drawn;
            SetLineAlpha(LineIndex(i, j), drawn ? 255 : 0);
        }
}

void CBoardDrawGame::UpdateCursor() const
{
    const mv::core::CPoint scenePoint = ToScene(GetMouse());
    if (m_BackArea && m_BackArea->HitTest(scenePoint))
        return parts::SetCursor(kArrowCursor);
    if (m_ClearArea && m_ClearArea->HitTest(scenePoint))
        return parts::SetCursor(AnyLineVisible() ? parts::kHandCursor : kPointerCursor);
    const int point = PointAt(scenePoint);
    // The chalk cursor shows exactly where a press would act: a point with a free link when none
    // is selected, or a drawable end when one is.
    const bool drawable = point >= 0 && (m_Selected < 0 ? HasFreeLink(point) : CanDraw(m_Selected, point));
    parts::SetCursor(drawable ? kChalkCursor : kPointerCursor);
}

} // namespace game
