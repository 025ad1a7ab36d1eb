#pragma once

namespace game
{

// A press that takes effect a little later: the puzzle starts it with the pressed part's index and
// hears once, on the frame the delay is reached, that it is due. Where frames are capped, a frame
// longer than 100 ms counts as 100 ms, so that a stall never skips what the player should see.
class CDelayedToggle
{
public:
    CDelayedToggle(int delayMs, bool capFrames);

    // A delay read from the puzzle's data, set before the first Start.
    void SetDelay(int delayMs) { m_Delay = delayMs; }
    void Start(int index);
    // Adds the frame's milliseconds while pending; true on the frame the delay is reached, after
    // which nothing is pending.
    bool Advance();
    // Adds the frame's milliseconds, pending or not.
    void AddFrameTime();

    bool IsPending() const { return m_Pending; }
    int GetIndex() const { return m_Index; }
    int GetTimer() const { return m_Timer; }
    void ResetTimer() { m_Timer = 0; }

private:
    static constexpr int kFrameCap = 100;

    int m_Delay;
    bool m_CapFrames;
    bool m_Pending = false;
    int m_Index = -1;
    int m_Timer = 0;
};

} // namespace game
