#pragma once

#include "quest/scripts/CommandBase.h"

#include <memory>

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

struct SHeldNode;

// Runs its children one after the other; children finished at creation (or that cannot be made)
// are passed at once.
class CSequenceCommand : public CCommandBase
{
public:
    CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    // A sequence taken up again from a save begins at `from`: the steps before were done already, and
    // those from there to `at` only wait or speak (the line its wait lets the player read). The child
    // at `at` is taken up again as `held` says it stood (without a place, see CreateHeld).
    CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext, size_t from, size_t at,
                     const SHeldNode* held);
    ~CSequenceCommand() override;
    void Update() override;
    // Pacing while the first child it ran (the first step, or the one it was taken up again from)
    // is the one running and it paces.
    bool IsPacing() const override;
    // Skips child after child until one cannot be skipped or all are done.
    void Skip() override;
    // The running child catches up; once it is done, the next one starts.
    void CatchUp() override;
    void NoteLeave() override;
    // The running child's step and place; from the first of the speech just before it, or, while the
    // game is left, from the step noted when it began to be left, or past the last child passed that
    // changed the game.
    void DescribeHeld(SHeldNode& node, bool leaving) const override;

private:
    // Runs `step` on the running child, and goes on to the next once it has finished.
    void Step(void (CCommandBase::*step)());
    void StartNext();
    // Makes the child at m_Next and moves past it.
    std::unique_ptr<CCommandBase> CreateNext();
    // The child at m_Next - 1 is done.
    void NotePassed();
    // The first of the speaking children just before `step`, or `step`.
    size_t SpeechBefore(size_t step) const;

    const SCommandNode& m_Node;
    size_t m_First;
    size_t m_Next;
    // The step after the last child passed that changed the game.
    size_t m_AfterChange;
    // The step it ran when the game began to be left.
    size_t m_LeaveStep;
    // Taken up again: the step made as `m_Held` says (a copy: the save's place is gone by the time
    // the steps before it end), until it is made.
    size_t m_TakeUpAt;
    std::unique_ptr<SHeldNode> m_Held;
    bool m_TakingUp = false;
    std::unique_ptr<CCommandBase> m_Current;
};

} // namespace qe::scripts
