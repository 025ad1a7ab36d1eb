#pragma once

#include <vector>

namespace game
{

// A row of dials, each standing at one of n states that follow each other in a circle. A dial is
// turned by a timed move: while it runs the puzzle draws it part way by GetFraction; when it ends
// the dial stands one state further on, and, in a linked row, its neighbours one state back. The
// row is solved when every dial stands at its target.
class CCyclicDial
{
public:
    CCyclicDial(std::vector<int> start, std::vector<int> targets, int states, bool linked = false);

    int GetCount() const { return int(m_States.size()); }
    int Get(int dial) const { return m_States[dial]; }
    // Any whole number is taken round the circle (-1 is the last state).
    void Set(int dial, int state);

    // Starts a move of `dial` that ends when its time reaches `length` ms.
    void Begin(int dial, int length);
    bool IsMoving() const { return m_Moving >= 0; }
    int GetMoving() const { return m_Moving; }
    int GetTime() const { return m_Time; }
    // How far the running move is, 0 to 1.
    float GetFraction() const;
    // The running move goes on by `ms`; true when this ends it, the states then stepped.
    bool Advance(int ms);
    // The dials a move of `dial` turns back: its neighbours in a linked row (the row does not wrap).
    std::vector<int> GetTurnedBack(int dial) const;

    bool IsSolved() const { return m_States == m_Targets; }
    // Every dial at its target; a running move is dropped.
    void SetSolved();

private:
    std::vector<int> m_States;
    std::vector<int> m_Targets;
    int m_StateCount;
    bool m_Linked;
    int m_Moving = -1;
    int m_Time = 0;
    int m_Length = 0;
};

} // namespace game
