#include "game/minigames/puzzles/DartsBonusMinigame.h"

#include "anim/Clip.h"
#include "anim/TextObject.h"
#include "core/Point.h"
#include "core/Random.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "graphics/CursorManager.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game
{

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr int kMaxStep = 100;
constexpr float kRandMiddle = 16383.0f;
// The dart's tip sits a little below the point its picture is placed at.
constexpr float kTipDrop = 3.0f;
// A dart reads as the score it counts when its tip and the points this far around it all score it.
constexpr float kClearance = 10.0f;

float Wave(float t, float frequency, float shift = 0.0f)
{
    return std::sin((t + shift) * kTwoPi * frequency);
}

// "area_01" .. "area_09", "area_10" .. "area_20".
std::string SegmentId(int segment)
{
    return (segment < 10 ? "area_0" : "area_") + std::to_string(segment);
}

void SetCursorLocked(bool locked)
{
    mv::gui::CCursorManager::Instance().SetLocked(locked);
}
} // namespace

DartsBonusMinigame::DartsBonusMinigame()
    : CPuzzleMinigame(
          {.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = true, .keepBusyPresses = true})
{
}

// The manager deletes the darts with their level when the game is left mid-set, without deactivating
// them: the pointer they hid must show again on the main menu and in the next game.
DartsBonusMinigame::~DartsBonusMinigame()
{
    if (m_Active)
        SetCursorLocked(false);
}

float DartsBonusMinigame::Spread(int draw)
{
    return (float(draw) - kRandMiddle) / kRandMiddle;
}

void DartsBonusMinigame::Init()
{
    ReadCommonArguments();
    m_Target = GetIntArgument("min_points", m_Target);
    ReadSway();
    LookUpAreas();
    m_Score = GetClip("darts_score");
    m_DartsLeft = GetClip("dart_left");
    SeekDartsLeft(0);
    for (int dart = 0; dart < kDarts; ++dart)
    {
        m_Darts[dart] = GetClip("dart_shoot", dart + 1);
        parts::Hide(m_Darts[dart], parts::EHide::kAddFlag);
    }
    if (m_Darts[0]->GetDuration() > 0)
        m_ThrowLength = m_Darts[0]->GetDuration();
    m_Sight = GetImage("pricel");
    m_SightSize = m_Sight->GetSize();
    m_Win = GetClip("win");
    m_Lose = GetClip("lose");
    parts::Hide(m_Win, parts::EHide::kAddFlag);
    parts::Hide(m_Lose, parts::EHide::kAddFlag);
    ShowNumber(m_Score, 0);
}

// A key the block leaves out keeps no sway of its own: 0.
void DartsBonusMinigame::ReadSway()
{
    SSway& s = m_SwayArgs;
    s.scaleK1 = GetFloatArgument("scaleK1");
    s.scaleK2 = GetFloatArgument("scaleK2");
    s.phaseScale = GetFloatArgument("phase_scale_cursor", s.phaseScale);
    s.x1 = GetFloatArgument("scale_cursor_X1");
    s.x2 = GetFloatArgument("scale_cursor_X2");
    s.phaseX = GetFloatArgument("phase_offset_cursorX");
    s.y1 = GetFloatArgument("scale_cursor_Y1");
    s.y2 = GetFloatArgument("scale_cursor_Y2");
    s.phaseY = GetFloatArgument("phase_offset_cursorY");
    s.halfOffset = GetFloatArgument("max_cursor_offset") * 0.5f;
}

void DartsBonusMinigame::LookUpAreas()
{
    m_Bull = GetArea("area_50");
    m_OuterBull = GetArea("area_25");
    for (int segment = 1; segment <= kSegments; ++segment)
    {
        const std::string id = SegmentId(segment);
        m_Singles[segment - 1] = GetArea(id.c_str());
        m_Doubles[segment - 1] = GetArea((id + "_x2").c_str());
        m_Triples[segment - 1] = GetArea((id + "_x3").c_str());
    }
}

int DartsBonusMinigame::ScoreAt(const mv::core::CPoint& scenePoint) const
{
    if (m_Bull->HitTest(scenePoint))
        return 50;
    if (m_OuterBull->HitTest(scenePoint))
        return 25;
    for (int factor = 3; factor >= 1; --factor)
    {
        const auto& ring = factor == 3 ? m_Triples : factor == 2 ? m_Doubles : m_Singles;
        for (int segment = 0; segment < kSegments; ++segment)
        {
            if (ring[segment]->HitTest(scenePoint))
                return factor * (segment + 1);
        }
    }
    return 0;
}

// The close-up opens under the pointer that clicked its object in the room: it aims at once when that
// point lies on the close-up.
void DartsBonusMinigame::OnActivate()
{
    PointAt(IsOnWall(ToScene(mv::gui::CCursorManager::Instance().GetMousePosition())));
}

void DartsBonusMinigame::OnDeactivate()
{
    m_AimedAt = false;
    SetCursorLocked(false);
}

// Solved, the board shows a won set and nothing to aim with. The set's result stands whole, its plaque
// faded in: the player's own won set leaves it shown, and the answer shows it where no set was won.
void DartsBonusMinigame::OnSolved()
{
    SetCursorLocked(false);
    ShowSight();
    if (!m_Won)
        ThrowWinningSet();
    m_Win->Stop();
    parts::SeekAndUpdate(m_Win, m_Win->GetDuration());
}

// Each dart scores one more than the one before, around a fifth of the target, and the last one
// what is left, so that the five land apart.
void DartsBonusMinigame::ThrowWinningSet()
{
    for (qe::CClipObject* result : {m_Win, m_Lose})
        parts::Hide(result, parts::EHide::kAddFlag);
    int left = m_Target;
    for (int dart = 0; dart < kDarts; ++dart)
    {
        const int points = dart + 1 < kDarts ? m_Target / kDarts + dart - kDarts / 2 : left;
        mv::core::CPointF at;
        if (points <= 0 || !FindScoringPoint(points, at))
        {
            parts::Hide(m_Darts[dart], parts::EHide::kAddFlag);
            continue;
        }
        Land(dart, at, points);
        left -= points;
    }
    SeekDartsLeft(kDarts * kDartSection);
    ShowNumber(m_Score, m_Target - left);
}

// An area's points lie on its outline, and a ring of another score may cross its middle: the places
// tried are its middle and the points half and three quarters of the way from there to each point of
// its outline. Single segments come first, as a dart in a treble or double reads as its segment's
// number; the first place that reads clearly is taken, else the first that scores.
bool DartsBonusMinigame::FindScoringPoint(int points, mv::core::CPointF& at) const
{
    std::vector<const qe::CAreaObject*> areas(m_Singles.begin(), m_Singles.end());
    areas.insert(areas.end(), m_Doubles.begin(), m_Doubles.end());
    areas.insert(areas.end(), m_Triples.begin(), m_Triples.end());
    areas.insert(areas.end(), {m_OuterBull, m_Bull});
    bool found = false;
    for (const qe::CAreaObject* area : areas)
    {
        const mv::core::CPointF middle = area->GetPosition();
        std::vector<mv::core::CPointF> places{middle};
        for (int point = 0; point < area->GetPointCount(); ++point)
            for (float share : {0.5f, 0.75f})
                places.push_back(middle + (area->GetPoints()[point] - middle) * share);
        for (const mv::core::CPointF& place : places)
        {
            if (TipScore(place) != points)
                continue;
            if (!found)
                at = place;
            found = true;
            if (ReadsClearly(place, points))
            {
                at = place;
                return true;
            }
        }
    }
    return found;
}

int DartsBonusMinigame::TipScore(const mv::core::CPointF& hit) const
{
    return ScoreAt(mv::core::CPoint(int(hit.x), int(hit.y + kTipDrop)));
}

bool DartsBonusMinigame::ReadsClearly(const mv::core::CPointF& hit, int points) const
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (TipScore(hit + mv::core::CPointF(float(dx) * kClearance, float(dy) * kClearance)) != points)
                return false;
    return true;
}

// The dart stands landed at `hit` with its points on it.
void DartsBonusMinigame::Land(int dart, const mv::core::CPointF& hit, int points)
{
    qe::CClipObject* clip = m_Darts[dart];
    clip->SetPosition(hit.x, hit.y + clip->GetSize().y * 0.5f);
    parts::Show(clip);
    parts::SeekAndUpdate(clip, clip->GetDuration());
    ShowNumber(clip, points);
}

// The whole close-up is the wall the board hangs on: a dart thrown beside the board sticks in the wall
// and scores nothing, as the hint says, so that a player with the target reached before the fifth dart
// can throw the rest away.
bool DartsBonusMinigame::IsOnWall(const mv::core::CPoint& scenePoint) const
{
    const mv::core::CPoint& size = GetScene()->GetSize();
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x < size.x && scenePoint.y < size.y;
}

// The sight stands for the pointer over the wall.
bool DartsBonusMinigame::OnHover(const mv::core::CPoint& point)
{
    PointAt(IsOnWall(ToScene(point)));
    return false;
}

void DartsBonusMinigame::OnLeave()
{
    PointAt(false);
}

void DartsBonusMinigame::PointAt(bool aimedAt)
{
    m_AimedAt = aimedAt;
    if (!IsSolved())
        SetCursorLocked(aimedAt);
    ShowSight();
}

// The sight shows while the player aims over the close-up; a dart in flight, a set's result and the
// solved board show none.
void DartsBonusMinigame::ShowSight()
{
    if (m_AimedAt && m_State == kAiming && !IsSolved())
        parts::Show(m_Sight);
    else
        parts::Hide(m_Sight, parts::EHide::kAddFlag);
}

bool DartsBonusMinigame::OnPress(const mv::core::CPoint& point)
{
    const mv::core::CPoint press = ToScene(point);
    if (!IsOnWall(press))
        return false;
    const float reach = m_SightScale * m_SwayArgs.halfOffset;
    const float spreadX = Spread(mv::core::Rand()) * reach;
    const float spreadY = Spread(mv::core::Rand()) * reach;
    m_Hit = mv::core::CPointF(spreadX + m_Sway.x + float(press.x), spreadY + m_Sway.y + float(press.y));
    m_LastPoints = TipScore(m_Hit);
    PlaySound("locations_bonus_b06_poker_cabin_dart");
    qe::CClipObject* dart = m_Darts[m_DartIndex];
    dart->SetPosition(m_Hit.x, m_Hit.y + dart->GetSize().y * 0.5f);
    parts::Show(dart);
    parts::SeekAndUpdate(dart, 0);
    SeekDartsLeft(m_DartIndex * kDartSection);
    ShowNumber(dart, m_LastPoints);
    m_State = kThrowing;
    ShowSight();
    m_Timer = 0;
    return true;
}

void DartsBonusMinigame::UpdatePuzzle()
{
    const int delta = int(std::min<uint32_t>(CPuzzleClock::GetFrameDelta(), kMaxStep));
    m_Timer += delta;
    switch (m_State)
    {
    case kShowingResult:
        ShowResult();
        break;
    case kThrowing:
        Fly();
        break;
    case kAiming:
        Aim(delta);
        break;
    }
}

void DartsBonusMinigame::Aim(int delta)
{
    const SSway& s = m_SwayArgs;
    m_Phase += float(delta) * 0.001f;
    const float t = m_Phase;
    m_SightScale = std::fabs(Wave(t, s.scaleK1)) + std::fabs(Wave(t, s.scaleK2, s.phaseScale));
    m_Sway.x = (Wave(t, s.x1) + Wave(t, s.x2, s.phaseX)) * s.halfOffset;
    m_Sway.y = (Wave(t, s.y1) + Wave(t, s.y2, s.phaseY)) * s.halfOffset;
    m_Sight->SetSize((m_SightScale + 1.0f) * m_SightSize.x, (m_SightScale + 1.0f) * m_SightSize.y);
    const mv::core::CPoint mouse = ToScene(mv::gui::CCursorManager::Instance().GetMousePosition());
    m_Sight->SetPosition(float(mouse.x) + m_Sway.x, float(mouse.y) + m_Sway.y);
}

void DartsBonusMinigame::Fly()
{
    if (m_Timer < m_ThrowLength)
    {
        parts::SeekAndUpdate(m_Darts[m_DartIndex], m_Timer);
        SeekDartsLeft(m_DartIndex * kDartSection + m_Timer);
        return;
    }
    EndThrow();
}

void DartsBonusMinigame::EndThrow()
{
    m_Total += m_LastPoints;
    ++m_DartIndex;
    SeekDartsLeft(m_DartIndex * kDartSection);
    if (m_Total > m_Target)
        m_DartIndex = kDarts;
    if (m_DartIndex == kDarts)
    {
        m_Lost = m_Total != m_Target;
        m_State = kShowingResult;
        qe::CClipObject* result = m_Lost ? m_Lose : m_Win;
        parts::Show(result);
        parts::SeekAndUpdate(result, 0);
    }
    else
    {
        m_State = kAiming;
        ShowSight();
    }
    m_Timer = 0;
    ShowNumber(m_Score, m_Total);
}

void DartsBonusMinigame::ShowResult()
{
    qe::CClipObject* result = m_Lost ? m_Lose : m_Win;
    if (m_Timer < result->GetDuration())
    {
        parts::SeekAndUpdate(result, m_Timer);
        return;
    }
    m_DartIndex = 0;
    m_Total = 0;
    m_State = kAiming;
    m_Won = !m_Lost;
    if (m_Won)
    {
        FinishPuzzle();
        return;
    }
    parts::Hide(result, parts::EHide::kAddFlag);
    StartSet();
}

// A lost set: the darts come out of the board and the count starts again.
void DartsBonusMinigame::StartSet()
{
    for (qe::CClipObject* dart : m_Darts)
        parts::Hide(dart, parts::EHide::kAddFlag);
    ShowSight();
    ShowNumber(m_Score, 0);
    SeekDartsLeft(0);
}

void DartsBonusMinigame::ShowNumber(qe::CClipObject* clip, int value)
{
    const std::string digits = std::to_string(value);
    if (auto* text = dynamic_cast<mv::misc::anim::CTextObject*>(clip->GetClip().FindObject("score")))
        text->SetTextId(std::u16string(digits.begin(), digits.end()));
    clip->Update();
}

// Stopped first, the clip takes every icon's picture as it stands at `ms`: a running clip's seek fires
// only the keypoints at the time it lands on, and a thrown dart's icon, caught half faded by its
// throw's end, would stay as a ghost.
void DartsBonusMinigame::SeekDartsLeft(int ms)
{
    m_DartsLeft->GetClip().Stop();
    parts::SeekAndUpdate(m_DartsLeft, ms);
}

qe::CSceneObject* DartsBonusMinigame::GetHintFallback() const
{
    return m_Bull;
}

} // namespace game
