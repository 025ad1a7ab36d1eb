#pragma once

#include "core/Point.h"

#include <cstdint>
#include <deque>

namespace game
{

// The presses a puzzle could not take while a move ran, in the order they came, so that a player
// who clicks at an ordinary pace while a wheel still turns loses none of them: each is given to the
// puzzle when it is free again, with its release when the button has come up meanwhile. A press that has
// waited long was made while the player watched a long show (a train of gears turning), not at a player's
// pace: it is let go.
class CKeptPresses
{
public:
    struct SPress
    {
        mv::core::CPoint point;
        // The button has not come up since: the press may still become a drag.
        bool held = true;
        // Where the button came up, once it has.
        mv::core::CPoint release;
        uint32_t waited = 0;
    };

    void Keep(const mv::core::CPoint& point);
    // The button came up at `point`: the release of every press still held.
    void Release(const mv::core::CPoint& point);
    // A frame of `ms` has passed.
    void Wait(uint32_t ms);
    bool IsEmpty() const { return m_Presses.empty(); }
    // The oldest press, taken from the queue; only when not empty.
    SPress Take();
    void Clear() { m_Presses.clear(); }

private:
    std::deque<SPress> m_Presses;
};

} // namespace game
