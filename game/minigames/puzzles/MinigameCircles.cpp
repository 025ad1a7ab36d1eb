/*
 * Three circle clips each show three positions. A clip stepper seeks each clip to its position,
 * and a step turner holds the positions and runs a turn to the next one, wrapping from 2 to 0.
 * Each frame the stepper places the clips and the turner advances, and an ended turn checks
 * whether all three read the target.
 */
#include "game/minigames/puzzles/MinigameCircles.h"

#include "game/minigames/puzzles/DistancePick.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"

namespace game
{

namespace
{
constexpr int kPositions = 3;
// A circle's clip shows its three positions a second apart.
constexpr float kClipLength = 3000.0f;
constexpr float kCircleRadius = 92.0f;
// Init gives these to both the turner and the stepper, so that the two agree from the start.
const std::vector<int> kStarts = {2, 0, 2};
const std::vector<int> kTargets = {1, 1, 1};
// The turning clip object is updated this often after each seek, so that the seek shows at once.
constexpr int kRedraws = 3;

} // namespace

CMinigameCircles::CMinigameCircles()
    : CPuzzleMinigame({.frame = kPlainFrame,
                       .completionSound = kSoundNever,
                       .busyPressHandled = false,
                       .keepBusyPresses = true}),
      m_Turner(m_Stepper, std::vector<int>(kCircles, kPositions), CStepTurner::kWrap), m_Centres{
                                                                                           {141.0f, 154.0f},
                                                                                           {365.0f, 267.0f},
                                                                                           {589.0f, 123.0f}}
{
}

void CMinigameCircles::Init()
{
    m_HintObject = GetObjectArgument("hint_obj");
    for (int i = 1; i <= kCircles; ++i)
    {
        m_Turner.SetPosition(i - 1, kStarts[size_t(i - 1)]);
        m_Stepper.Add(GetClip("circle", i), kClipLength, kPositions, kStarts[size_t(i - 1)]);
    }
}

void CMinigameCircles::UpdatePuzzle()
{
    m_Stepper.PlaceOnce(m_Turner.GetPositions());
    // This is read before RunFrame, so the circle whose turn ends on this frame still gets its
    // redraws.
    const int circle = m_Turner.GetTurningPart();
    if (!m_Turner.RunFrame([this](int) { OnTurnEnded(); }))
    {
        if (CircleAt(GetMouse()) >= 0)
            parts::SetCursor(parts::kHandCursor);
        return;
    }
    if (qe::CClipObject* clip = m_Stepper.GetClip(circle))
    {
        for (int i = 0; i < kRedraws; ++i)
            clip->Update();
    }
}

void CMinigameCircles::OnTurnEnded()
{
    if (m_Turner.GetPositions() == kTargets)
        FinishPuzzle();
}

bool CMinigameCircles::OnPress(const mv::core::CPoint& point)
{
    const int circle = CircleAt(point);
    if (circle < 0)
        return false;
    // The turn lasts one step of that circle's clip, as the stepper reports it.
    m_Turner.Start(circle, m_Stepper.GetStepLength(circle));
    PlaySound("locations_m19_doc_office_table_minigame_rotate");
    return false;
}

int CMinigameCircles::CircleAt(const mv::core::CPoint& point) const
{
    // Only the three fixed centres are candidates, with a 92-pixel radius.
    return PickByDistance(m_Centres, ToScene(point), kCircleRadius, ERadiusEdge::kOutside);
}

qe::CSceneObject* CMinigameCircles::GetHintFallback() const
{
    return m_Stepper.GetClip(0);
}

} // namespace game
