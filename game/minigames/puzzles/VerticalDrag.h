#pragma once

namespace qe
{
class CSceneObject;
}

namespace game
{

// An object slid up and down with the mouse between fixed steps: picked up by one press, it follows
// the mouse's vertical travel within its range and snaps to the nearest step when let go. It is
// neither lifted nor does it lock the cursor.
class CVerticalDrag
{
public:
    // Step s lies at y = baseY + s x stepHeight, for s from 0 to lastStep.
    struct SRange
    {
        float baseY = 0.0f;
        float stepHeight = 0.0f;
        int lastStep = 0;
    };

    // Takes `object` (at step `step`) at the mouse's y.
    void Begin(qe::CSceneObject* object, int index, int step, const SRange& range, int mouseY);
    // Follows the mouse's vertical travel since the last call, kept within the range.
    void Follow(int mouseY);
    // Lets go: the object snaps to the nearest step (ties go down the range, to the greater step),
    // which is returned.
    int Drop();
    // Lets go and puts the object back on the step it was taken from.
    void Cancel();

    bool IsDragging() const { return m_Object != nullptr; }
    // The index given to Begin, -1 while nothing is dragged.
    int GetIndex() const { return m_Object ? m_Index : -1; }

    // The step nearest to `y`, within the range.
    static int SnapStep(float y, const SRange& range);
    static float StepY(int step, const SRange& range) { return range.baseY + float(step) * range.stepHeight; }

private:
    void MoveToStep(int step) const;

    qe::CSceneObject* m_Object = nullptr;
    int m_Index = -1;
    int m_Step = 0;
    SRange m_Range;
    int m_MouseY = 0;
};

} // namespace game
