/*
 * Keeps a row of dial states and at most one running timed move. Begin starts the move; Advance
 * adds time and, once it reaches the length, steps the moved dial forward and any linked
 * neighbours back, every change going through Set's wrap.
 */
#include "game/minigames/puzzles/CyclicDial.h"

#include <utility>

namespace game
{

CCyclicDial::CCyclicDial(std::vector<int> start, std::vector<int> targets, int states, bool linked)
    : m_States(std::move(start)), m_Targets(std::move(targets)), m_StateCount(states), m_Linked(linked)
{
}

void CCyclicDial::Set(int dial, int state)
{
    // The double modulo keeps negative input in range: with 4 states, -1 % 4 is -1, plus 4 is 3,
    // and 3 % 4 stays 3.
    m_States[dial] = ((state % m_StateCount) + m_StateCount) % m_StateCount;
}

void CCyclicDial::Begin(int dial, int length)
{
    m_Moving = dial;
    m_Time = 0;
    m_Length = length;
}

float CCyclicDial::GetFraction() const
{
    // A length of zero or less counts as already done, so no division by zero happens.
    return m_Length > 0 ? float(m_Time) / float(m_Length) : 1.0f;
}

bool CCyclicDial::Advance(int ms)
{
    if (!IsMoving())
        return false;
    m_Time += ms;
    if (m_Time < m_Length)
        return false;
    const int dial = m_Moving;
    // The move is cleared before the states step, so IsMoving is already false once Advance
    // returns true.
    m_Moving = -1;
    Set(dial, m_States[dial] + 1);
    for (int back : GetTurnedBack(dial))
        Set(back, m_States[back] - 1);
    return true;
}

void CCyclicDial::SetSolved()
{
    m_States = m_Targets;
    m_Moving = -1;
}

std::vector<int> CCyclicDial::GetTurnedBack(int dial) const
{
    std::vector<int> back;
    if (!m_Linked)
        return back;
    if (dial > 0)
        back.push_back(dial - 1);
    if (dial + 1 < GetCount())
        back.push_back(dial + 1);
    return back;
}

} // namespace game
