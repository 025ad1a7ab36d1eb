#pragma once

#include <cstdint>

namespace game
{

// The puzzles' speed achievement: the play time of a puzzle against the current profile's best
// puzzle time "a7" (whole seconds, 0 for none). The first puzzle solved within 20 seconds shows the
// achievement once per profile; faster solves after it only lower the best time.
class CSpeedAchievement
{
public:
    // Play time while the puzzle is played and not waiting.
    void AddTime(uint32_t ms);
    uint32_t GetTime() const { return m_Time; }
    bool IsWaiting() const { return m_Waiting; }

    // The solved position was reached: true to finish now; false when the achievement is shown and
    // the puzzle must wait for it to end.
    bool OnSolved();
    // The first of those rules alone, for a puzzle that never shows the achievement (it always
    // finishes now): a best time of 1 to 20 seconds that this solve beats is lowered; true when it was.
    bool LowerBestTime();
    // While waiting: true once, when the achievement has gone and the puzzle may finish.
    bool UpdateWaiting();
    void Reset();

private:
    uint32_t m_Time = 0;
    bool m_Waiting = false;
};

} // namespace game
