#include "quest/scripts/SequenceCommand.h"

#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandFactory.h"

namespace qe::scripts
{

CSequenceCommand::CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext), m_Node(node)
{
    StartNext();
}

void CSequenceCommand::StartNext()
{
    m_Current.reset();
    while (m_Next < m_Node.m_Children.size())
    {
        std::unique_ptr<CCommandBase> child =
            CCommandFactory::Instance().Create(m_Node.m_Children[m_Next++], GetScene(), GetHostContext());
        if (child && !child->IsFinished())
        {
            m_Current = std::move(child);
            return;
        }
    }
    Finish();
}

void CSequenceCommand::Update()
{
    if (!m_Current)
        return;
    m_Current->Update();
    if (m_Current->IsFinished())
        StartNext();
}

} // namespace qe::scripts
