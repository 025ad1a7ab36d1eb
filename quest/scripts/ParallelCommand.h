#pragma once

#include "quest/scripts/CommandBase.h"

#include <memory>
#include <utility>
#include <vector>

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

struct SHeldNode;

// Runs all its children at once and finishes with the last of them.
class CParallelCommand : public CCommandBase
{
public:
    CParallelCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    // Taken up again from a save: the children that had finished stay done, the others are taken up
    // again as `held` says they stood.
    CParallelCommand(const SCommandNode& node, CScene* scene, void* hostContext, const SHeldNode& held);
    void Update() override;
    void Skip() override;
    void CatchUp() override;
    void NoteLeave() override;
    // Each child's place; the finished ones marked done.
    void DescribeHeld(SHeldNode& node, bool leaving) const override;

private:
    // Keeps the child made for the node's child at `index` while it runs.
    void Add(size_t index, std::unique_ptr<CCommandBase> child);
    // Each running child updated or skipped; the finished ones leave.
    void Step(void (CCommandBase::*step)());

    size_t m_ChildCount;
    // The running children with their places among the node's children.
    std::vector<std::pair<size_t, std::unique_ptr<CCommandBase>>> m_Running;
};

} // namespace qe::scripts
