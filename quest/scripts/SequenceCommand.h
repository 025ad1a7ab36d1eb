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
    // A sequence taken up again begins at a later step; the steps before it were done already.
    CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext, size_t firstStep = 0);
    void Update() override;
    // Pacing while its first child is the one running and it paces.
    bool IsPacing() const override;
    // Skips child after child until one cannot be skipped or all are done.
    void Skip() override;
    // The running child's step, or the first of the repeatable children just before it.
    size_t GetStep() const override;

private:
    void StartNext();
    void NotePassed(const CCommandBase* child);

    const SCommandNode& m_Node;
    size_t m_Next = 0;
    // The first of the repeatable children passed since the last child that was not one.
    size_t m_RepeatFrom = 0;
    bool m_Repeating = false;
    std::unique_ptr<CCommandBase> m_Current;
};

} // namespace qe::scripts
