/*
 * Runs a twelve-difference spot-the-difference picture whose counter clip and per-difference
 * effect clips are driven by hand each frame. OnPress hides the found image and moves the burst
 * there. It starts that difference's effect and sets m_Counting. UpdatePuzzle advances the effect
 * and counts with a frame step capped at kLongestStep. While counting, Count moves the counter
 * from its rest for the finds so far. When counting ends, m_Found increases and the puzzle is
 * solved once every difference image is hidden. OnSolved jumps straight to that finished state.
 */
#include "game/minigames/puzzles/PicDiffMinigame.h"

#include "anim/Clip.h"
#include "core/Point.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>

namespace game
{

PicDiffMinigame::PicDiffMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
    m_SayHint = -1;
}

void PicDiffMinigame::Init()
{
    if (GetScene())
        GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    // The counting time comes from the scene's "anim_time" argument when given, else the default
    // of 300.
    m_CountTime = GetIntArgument("anim_time", m_CountTime);
    for (int index = 0; index < kDifferences; ++index)
    {
        m_Differences[index] = GetImage("pic", index + 1);
        parts::Show(m_Differences[index]);
        // Effects are optional per difference: a missing "pic_effect_N" is skipped here and in
        // StartEffect.
        if (qe::CClipObject* effect = FindEffect(index))
            parts::Hide(effect, parts::EHide::kAddFlag);
    }
    m_Burst = GetClip("effect");
    m_Burst->Stop();
    parts::Hide(m_Burst, parts::EHide::kAddFlag);
    m_Counter = GetClip("counter");
    // The counter starts at its zero-find rest.
    parts::SeekAndUpdate(m_Counter, 0);
}

qe::CClipObject* PicDiffMinigame::FindEffect(int index) const
{
    return TryGetClip(NumberedId("pic_effect_", index + 1).c_str());
}

int PicDiffMinigame::CounterRest(int found) const
{
    // Each find owns an equal slice of the counter clip. With a 3600 ms clip the step is 300, so
    // after three finds the counter rests at 900.
    const float step = float(m_Counter->GetDuration()) / float(kDifferences);
    return int(float(found) * step);
}

int PicDiffMinigame::DifferenceAt(const mv::core::CPoint& point) const
{
    const mv::core::CPoint scenePoint = ToScene(point);
    for (int index = 0; index < kDifferences; ++index)
    {
        // Found differences are hidden, so they can no longer be hit.
        if (!parts::IsHidden(m_Differences[index]) && m_Differences[index]->HitTest(scenePoint))
            return index;
    }
    return -1;
}

bool PicDiffMinigame::OnPress(const mv::core::CPoint& point)
{
    const int index = DifferenceAt(point);
    if (index < 0)
        return false;
    // Counting restarts from zero for this find; m_Found is raised only when counting ends.
    m_CountTimer = 0;
    PlaySound("locations_bonus_b04_poker_corridor_minigame_diff");
    parts::Hide(m_Differences[index], parts::EHide::kAddFlag);
    Burst(m_Differences[index]);
    StartEffect(index);
    m_Counting = true;
    return true;
}

void PicDiffMinigame::Burst(const qe::CSceneObject* difference)
{
    MoveBurstTo(difference);
    parts::Show(m_Burst);
    m_Burst->Play();
    m_Burst->Update();
}

void PicDiffMinigame::MoveBurstTo(const qe::CSceneObject* difference)
{
    const mv::core::CPointF at = difference->GetPosition();
    m_Burst->SetPosition(at.x, at.y);
}

// Only the last find's effect plays.
void PicDiffMinigame::StartEffect(int index)
{
    // A previous effect exists, so every effect is hidden before the new one starts. This leaves
    // at most one visible.
    if (m_Effect)
    {
        parts::Hide(m_Effect, parts::EHide::kAddFlag);
        m_Effect = nullptr;
        for (int other = 0; other < kDifferences; ++other)
        {
            if (qe::CClipObject* effect = FindEffect(other))
                parts::Hide(effect, parts::EHide::kAddFlag);
        }
    }
    m_Effect = FindEffect(index);
    if (!m_Effect)
        return;
    // UpdatePuzzle seeks the effect by m_EffectTime, so it is zeroed to play the new effect from
    // its start.
    m_EffectTime = 0;
    parts::Show(m_Effect);
    parts::SeekClip(m_Effect, 0);
    m_Effect->Play();
    m_Effect->Update();
}

void PicDiffMinigame::UpdatePuzzle()
{
    // The step is capped so a long frame cannot race the clips ahead. For example, a 250 ms frame
    // advances them by 100.
    const int step = std::min<int>(int(CPuzzleClock::GetFrameDelta()), kLongestStep);
    m_EffectTime += step;
    if (m_Effect)
    {
        // The effect is sought by the accumulated time rather than left to play on its own, so it
        // follows the same capped clock as the counter.
        m_Effect->GetClip().Seek(m_EffectTime);
        m_Effect->GetClip().Update();
    }
    if (m_Counting)
        Count(step);
}

void PicDiffMinigame::Count(int step)
{
    m_CountTimer += step;
    if (m_CountTimer < m_CountTime)
    {
        // The counter runs forward from the current rest. With a 300 step and three earlier finds,
        // it goes from 900 toward 1200 as m_CountTimer grows.
        parts::SeekClip(m_Counter, CounterRest(m_Found) + m_CountTimer);
        m_Burst->Update();
        m_Counter->Update();
        return;
    }
    m_Counting = false;
    ++m_Found;
    parts::SeekAndUpdate(m_Counter, CounterRest(m_Found));
    // Completion is judged by the hidden images, not by m_Found.
    const bool allFound =
        std::all_of(m_Differences.begin(), m_Differences.end(),
                    [](const qe::CImageObject* difference) { return parts::IsHidden(difference); });
    if (allFound)
        FinishPuzzle();
}

// A skip finds whatever is left, as clicks would: every difference gone, the counter full, and the
// burst (which the answer plays) over the last one found.
void PicDiffMinigame::OnSolved()
{
    m_Counting = false;
    m_Found = kDifferences;
    for (qe::CImageObject* difference : m_Differences)
    {
        if (parts::IsHidden(difference))
            continue;
        parts::Hide(difference, parts::EHide::kAddFlag);
        // Each remaining difference moves the burst in turn, so it ends over the last one in array
        // order.
        MoveBurstTo(difference);
    }
    parts::SeekAndUpdate(m_Counter, CounterRest(m_Found));
}

qe::CSceneObject* PicDiffMinigame::GetHintFallback() const
{
    return m_Differences[0];
}

} // namespace game
