#pragma once

#include "game/minigames/puzzles/StepTurner.h"

#include <vector>

namespace qe
{
class CClipObject;
}

namespace game
{

// Parts drawn by clips that show their positions one after another: position p of a part whose clip
// has the length D over n steps is the time p × D / n, and a step under way runs the clip on (or back)
// from there. Times are truncated to whole milliseconds. The clips stand paused between steps.
class CClipStepper : public CStepShow
{
public:
    // A part shown by `clip`, `length` ms over `steps` steps, put at `position` at once.
    void Add(qe::CClipObject* clip, float length, int steps, int position);
    // Gives every part the same clip length.
    void SetLengthForAll(float length);
    // The length of one step of the part.
    float GetStepLength(int part) const;
    // Null for a part not added.
    qe::CClipObject* GetClip(int part) const
    {
        return size_t(part) < m_Parts.size() ? m_Parts[size_t(part)].clip : nullptr;
    }

    void ShowTurning(int part, int position, int direction, float time, float length) override;
    void ShowAt(int part, int position) override;

    // A clip object shows its start when the scene first updates it, whatever it was sought to before:
    // the first frame of play puts the parts at their positions again.
    void PlaceOnce(const std::vector<int>& positions);

private:
    struct SPart
    {
        qe::CClipObject* clip = nullptr;
        float length = 0.0f;
        int steps = 1;
    };

    void Seek(int part, float ms) const;

    std::vector<SPart> m_Parts;
    bool m_Placed = false;
};

} // namespace game
