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
    CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override;
    // Pacing while its first child is the one running and it paces.
    bool IsPacing() const override;
    // Skips child after child until one cannot be skipped or all are done.
    void Skip() override;

private:
    void StartNext();

    const SCommandNode& m_Node;
    size_t m_Next = 0;
    std::unique_ptr<CCommandBase> m_Current;
};

} // namespace qe::scripts
