/*
 * Steps clip-drawn parts through positions by seeking each clip to a time and pausing it there.
 * Add stores a part and shows its position at once. ShowTurning gives the in-between frames of a
 * step, and PlaceOnce repeats the placement a single time for the first frame.
 */
#include "game/minigames/puzzles/ClipStepper.h"

#include "quest/ClipObject.h"

namespace game
{

void CClipStepper::Add(qe::CClipObject* clip, float length, int steps, int position)
{
    m_Parts.push_back({clip, length, steps});
    ShowAt(int(m_Parts.size()) - 1, position);
}

void CClipStepper::SetLengthForAll(float length)
{
    for (SPart& part : m_Parts)
        part.length = length;
}

float CClipStepper::GetStepLength(int part) const
{
    const SPart& p = m_Parts[size_t(part)];
    return p.length / float(p.steps);
}

void CClipStepper::Seek(int part, float ms) const
{
    qe::CClipObject* clip = m_Parts[size_t(part)].clip;
    if (clip)
        clip->GetClip().Seek(int32_t(ms));
}

void CClipStepper::ShowTurning(int part, int position, int direction, float time, float)
{
    const SPart& p = m_Parts[size_t(part)];
    // The stored length is used and the last argument is ignored: length 1200 over 4 steps, at
    // position 3 turning back (-1) for 100 ms, gives 900 - 100 = 800 ms.
    Seek(part, float(position) * p.length / float(p.steps) + float(direction) * time);
}

void CClipStepper::ShowAt(int part, int position)
{
    const SPart& p = m_Parts[size_t(part)];
    Seek(part, float(position) * p.length / float(p.steps));
    if (p.clip)
        p.clip->GetClip().Pause();
}

void CClipStepper::PlaceOnce(const std::vector<int>& positions)
{
    if (m_Placed)
        return;
    m_Placed = true;
    for (size_t part = 0; part < m_Parts.size() && part < positions.size(); ++part)
        ShowAt(int(part), positions[part]);
}

} // namespace game
