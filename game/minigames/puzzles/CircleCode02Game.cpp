/*
 * Runs the three-ring lock. A CStepTurner holds each ring's position and drives the timed turns,
 * and a CClipStepper shows each position as a frame of the ring's one-turn clip. Init reads the
 * geometry and the code arguments, OnPress maps a press to a band and starts a one-step turn, and
 * each finished turn checks whether every ring fits.
 */
#include "game/minigames/puzzles/CircleCode02Game.h"

#include "game/minigames/puzzles/CodeArguments.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"

#include <cmath>

namespace game
{

namespace
{
// Positions per ring, outermost first; the code arguments are also read against these step counts.
const std::vector<int> kSteps = {16, 10, 6};

} // namespace

CCircleCode02Game::CCircleCode02Game()
    : CPuzzleMinigame({.frame = kFullFrame,
                       .speed = kFullSpeedRule,
                       .completionSound = kSoundAtSolve,
                       .busyPressHandled = false}),
      m_Turner(m_Stepper, kSteps, CStepTurner::kWrap)
{
}

void CCircleCode02Game::Init()
{
    ReadCommonArguments();
    m_Centre = mv::core::CPointF(GetFloatArgument("colider_center_x", m_Centre.x),
                                 GetFloatArgument("colider_center_y", m_Centre.y));
    m_HubRadius = GetFloatArgument("colider_center_empty", m_HubRadius);
    m_BandWidth = GetFloatArgument("colider_circle_radius", m_BandWidth);
    CCodeArguments codes(kSteps);
    ForEachArgument([&codes](const char* name, const char* value) { codes.Read(name, value); });
    codes.FillMissingStarts();
    m_Code = codes.GetCode();
    for (int i = 1; i <= kRings; ++i)
    {
        qe::CClipObject* ring = GetClip("circle", i);
        const int start = codes.GetStarts()[size_t(i - 1)];
        m_Turner.SetPosition(i - 1, start);
        m_Stepper.Add(ring, ring ? float(ring->GetDuration()) : 0.0f, kSteps[size_t(i - 1)], start);
    }
}

void CCircleCode02Game::UpdatePuzzle()
{
    m_Stepper.PlaceOnce(m_Turner.GetPositions());
    if (!m_Turner.RunFrame([this](int) { OnTurnEnded(); }) && RingAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

bool CCircleCode02Game::RingFits(int ring) const
{
    const int position = m_Turner.GetPosition(ring);
    const int half = kSteps[size_t(ring)] / 2;
    // Ring 0 has 16 positions, so half is 8: position 3 faces 11 and position 11 faces 3, and
    // either one matching the code fits.
    const int opposite = position < half ? position + half : position - half;
    const int code = m_Code[size_t(ring)];
    return position == code || opposite == code;
}

bool CCircleCode02Game::Fits() const
{
    for (int ring = 0; ring < kRings; ++ring)
    {
        if (!RingFits(ring))
            return false;
    }
    return true;
}

// A skip may come in the middle of a turn: the rings that do not fit turn to the code, and a ring the
// player left half a turn from it stays there (as does one the block gave no code).
void CCircleCode02Game::OnSolved()
{
    m_Turner.Stop();
    for (int ring = 0; ring < kRings; ++ring)
    {
        const int code = m_Code[size_t(ring)];
        if (code >= 0 && !RingFits(ring))
            m_Turner.SetPosition(ring, code);
    }
    m_Turner.ShowAll();
}

void CCircleCode02Game::OnTurnEnded()
{
    if (Fits())
        FinishPuzzle();
}

bool CCircleCode02Game::OnPress(const mv::core::CPoint& point)
{
    const int ring = RingAt(point);
    if (ring < 0)
        return false;
    // The turn lasts one step of the clip, using the step length the stepper reports for this
    // ring.
    m_Turner.Start(ring, m_Stepper.GetStepLength(ring));
    if (qe::CClipObject* clip = m_Stepper.GetClip(ring))
        clip->GetClip().Play();
    PlaySound("locations_m02_hall_circle_rotate");
    return false;
}

int CCircleCode02Game::RingAt(const mv::core::CPoint& point) const
{
    return RingAtScenePoint(ToScene(point));
}

// The bands lie outwards from the hub: the innermost is the last ring.
int CCircleCode02Game::RingAtScenePoint(const mv::core::CPointF& scenePoint) const
{
    // With the defaults (centre (256, 256), hub 30, bands 20), a point 75 away gives d = 45, band
    // floor(45 / 20) = 2 and ring 3 - 1 - 2 = 0, the outermost; a point 40 away gives d = 10 and
    // ring 2.
    const float d = std::hypot(scenePoint.x - m_Centre.x, scenePoint.y - m_Centre.y) - m_HubRadius;
    // Nothing is hit inside the hub or beyond the three bands, which reach 60 units past the hub
    // by default.
    if (d < 0.0f || d >= float(kRings) * m_BandWidth)
        return -1;
    return kRings - 1 - int(std::floor(d / m_BandWidth));
}

qe::CSceneObject* CCircleCode02Game::GetHintFallback() const
{
    return m_Stepper.GetClip(0);
}

} // namespace game
