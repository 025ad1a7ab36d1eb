#include "quest/scripts/ParallelCommand.h"

#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandFactory.h"

namespace qe::scripts
{

CParallelCommand::CParallelCommand(const SCommandNode& node, CScene* scene, void* hostContext, bool takenUp)
    : CCommandBase(scene, hostContext)
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    for (const SCommandNode& childNode : node.m_Children)
    {
        if (takenUp && factory.RoleOf(childNode) == ECommandRole::kChanges)
            continue;
        std::unique_ptr<CCommandBase> child = factory.Create(childNode, scene, hostContext);
        if (child && !child->IsFinished())
            m_Running.push_back(std::move(child));
    }
    if (m_Running.empty())
        Finish();
}

void CParallelCommand::Update()
{
    Step(&CCommandBase::Update);
}

void CParallelCommand::Skip()
{
    Step(&CCommandBase::Skip);
}

void CParallelCommand::CatchUp()
{
    Step(&CCommandBase::CatchUp);
}

void CParallelCommand::Step(void (CCommandBase::*step)())
{
    for (size_t i = 0; i < m_Running.size();)
    {
        (m_Running[i].get()->*step)();
        if (m_Running[i]->IsFinished())
            m_Running.erase(m_Running.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (m_Running.empty())
        Finish();
}

} // namespace qe::scripts
