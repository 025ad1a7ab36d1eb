#pragma once

#include "quest/scripts/CommandBase.h"

#include <memory>

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// Runs its children one after the other; children finished at creation (or that cannot be made)
// are passed at once.
class CSequenceCommand : public CCommandBase
{
public:
    // A sequence taken up again from a save begins at the step it was held in, or at the speech
    // just before it; the steps before were done already. The first step it runs that does not only
    // speak is the one it was held in, and is made as taken up again.
    CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext, size_t firstStep = 0,
                     bool takenUp = false);
    void Update() override;
    // Pacing while the first child it ran (the first step, or the one it was taken up again from)
    // is the one running and it paces.
    bool IsPacing() const override;
    // Skips child after child until one cannot be skipped or all are done.
    void Skip() override;
    // The running child catches up; once it is done, the next one starts.
    void CatchUp() override;
    // The running child's step, or the first of the speech just before it.
    size_t GetStep() const override;
    // The step after the last child passed that changed the game, or the first.
    size_t GetEarliestStep() const override { return m_AfterChange; }

private:
    // Runs `step` on the running child, and goes on to the next once it has finished.
    void Step(void (CCommandBase::*step)());
    void StartNext();
    // Makes the child at m_Next and moves past it.
    std::unique_ptr<CCommandBase> CreateNext();
    // The child at m_Next - 1 is done.
    void NotePassed();

    const SCommandNode& m_Node;
    size_t m_First;
    size_t m_Next;
    // The first of the speaking children passed since the last child that was not one.
    size_t m_RepeatFrom = 0;
    size_t m_AfterChange;
    bool m_Repeating = false;
    // Taken up again, until the step it was held in is made.
    bool m_TakingUp;
    std::unique_ptr<CCommandBase> m_Current;
};

} // namespace qe::scripts
