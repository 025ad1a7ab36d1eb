/*
 * Runs at most one step of one part at a time. Start records the part and the step's length, and
 * each Update adds frame time and has the show draw the part mid-turn. At the step's end, EndStep
 * moves the position on, wrapping or turning back, shows the part at rest and then reports the
 * part to the callback. The turner holds the positions and directions; the show only draws them.
 */
#include "game/minigames/puzzles/StepTurner.h"

#include "game/minigames/PuzzleClock.h"

#include <utility>

namespace game
{

CStepTurner::CStepTurner(CStepShow& show, std::vector<int> counts, EWrap wrap)
    : m_Show(show), m_Counts(std::move(counts)), m_Positions(m_Counts.size(), 0),
      m_Directions(m_Counts.size(), 1), m_Wrap(wrap)
{
}

void CStepTurner::Start(int part, float length)
{
    m_Part = part;
    m_Time = 0.0f;
    m_Length = length;
}

void CStepTurner::Update(float ms, const std::function<void(int)>& ended)
{
    if (m_Part < 0)
        return;
    m_Time += ms;
    const size_t part = size_t(m_Part);
    if (m_Time < m_Length)
    {
        m_Show.ShowTurning(m_Part, m_Positions[part], m_Directions[part], m_Time, m_Length);
        return;
    }
    // The part is saved before EndStep clears m_Part, so the callback still gets it and may start
    // a new step.
    const int turned = m_Part;
    EndStep();
    if (ended)
        ended(turned);
}

bool CStepTurner::RunFrame(const std::function<void(int)>& ended)
{
    if (m_Part < 0)
        return false;
    Update(float(CPuzzleClock::GetFrameDelta()), ended);
    return true;
}

void CStepTurner::EndStep()
{
    const size_t part = size_t(m_Part);
    m_Part = -1;
    const int count = m_Counts[part];
    int& position = m_Positions[part];
    position += m_Directions[part];
    if (m_Wrap == kWrap)
        position %= count;
    else if (position <= 0 || position >= count - 1)
        m_Directions[part] = position <= 0 ? 1 : -1;
    m_Show.ShowAt(int(part), position);
}

void CStepTurner::ShowAll()
{
    for (size_t part = 0; part < m_Positions.size(); ++part)
        m_Show.ShowAt(int(part), m_Positions[part]);
}

void CStepTurner::StandAt(const std::vector<int>& positions)
{
    Stop();
    for (size_t part = 0; part < m_Positions.size() && part < positions.size(); ++part)
        m_Positions[part] = positions[part];
    ShowAll();
}

} // namespace game
