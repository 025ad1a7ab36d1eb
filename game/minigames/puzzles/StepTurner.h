#pragma once

#include <functional>
#include <vector>

namespace game
{

// How the numbered parts of a turning puzzle show where they stand: a clip sought or an angle set.
class CStepShow
{
public:
    virtual ~CStepShow() = default;
    // The part leaves `position` in `direction` (+1 or -1); `time` of the step's `length` ms have run.
    virtual void ShowTurning(int part, int position, int direction, float time, float length) = 0;
    // The part stands still at `position`.
    virtual void ShowAt(int part, int position) = 0;
};

// The parts of a puzzle that each stand at one of a few positions, and the one turn that may run: a
// press starts a step of one part, each frame shows it under way, and at its end the part stands at
// its next position. Forwards from the last position wraps to the first; a ping-pong part instead
// turns back at either end and runs its steps backwards until it reaches the other.
class CStepTurner
{
public:
    enum EWrap
    {
        kWrap,
        kPingPong,
    };

    // One part per entry of `counts`, each with that many positions, all at 0 going forwards.
    CStepTurner(CStepShow& show, std::vector<int> counts, EWrap wrap);

    void SetPosition(int part, int position) { m_Positions[size_t(part)] = position; }
    int GetPosition(int part) const { return m_Positions[size_t(part)]; }
    const std::vector<int>& GetPositions() const { return m_Positions; }
    int GetDirection(int part) const { return m_Directions[size_t(part)]; }
    int GetPartCount() const { return int(m_Positions.size()); }
    bool IsTurning() const { return m_Part >= 0; }
    // The part turning, or -1.
    int GetTurningPart() const { return m_Part; }

    // Starts a step of `part` that lasts `length` ms.
    void Start(int part, float length);
    // Adds the frame's ms to the running step and shows it; once the step has run its length the part
    // stands at its new position and `ended` hears of it. Nothing while no step runs.
    void Update(float ms, const std::function<void(int part)>& ended);
    // Update with the frame's time; false (and nothing done) while no step runs.
    bool RunFrame(const std::function<void(int part)>& ended);
    // Drops the step under way: its part keeps the position it was leaving, and nothing is shown.
    void Stop() { m_Part = -1; }
    // Every part shown at rest where it stands.
    void ShowAll();
    // Drops the step under way and shows every part at rest at `positions`.
    void StandAt(const std::vector<int>& positions);

private:
    void EndStep();

    CStepShow& m_Show;
    std::vector<int> m_Counts;
    std::vector<int> m_Positions;
    std::vector<int> m_Directions;
    EWrap m_Wrap;
    int m_Part = -1;
    float m_Time = 0.0f;
    float m_Length = 0.0f;
};

} // namespace game
