#pragma once

#include "quest/scripts/CommandBase.h"

#include <memory>
#include <vector>

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// Runs all its children at once and finishes with the last of them.
class CParallelCommand : public CCommandBase
{
public:
    // Taken up again from a save, it leaves out the children that change the game: they ran when it
    // began, and only a film that may not be skipped or what ends a level holds a block while the
    // game is left.
    CParallelCommand(const SCommandNode& node, CScene* scene, void* hostContext, bool takenUp = false);
    void Update() override;
    void Skip() override;
    void CatchUp() override;

private:
    // Each running child updated or skipped; the finished ones leave.
    void Step(void (CCommandBase::*step)());

    std::vector<std::unique_ptr<CCommandBase>> m_Running;
};

} // namespace qe::scripts
