#pragma once

#include <cstdint>

namespace game
{

// The milliseconds by which the puzzles' motions run on in a frame. In play it is the game's frame;
// while a puzzle's move is run to its end at once (the game is being left), each frame the puzzle is
// given is one long step, so that the move ends as it would have ended in play.
class CPuzzleClock
{
public:
    static uint32_t GetFrameDelta();

    // While one lives, every frame lasts `ms`.
    class CFastForward
    {
    public:
        explicit CFastForward(uint32_t ms);
        ~CFastForward();
        CFastForward(const CFastForward&) = delete;
        CFastForward& operator=(const CFastForward&) = delete;

    private:
        uint32_t m_Previous;
    };
};

} // namespace game
