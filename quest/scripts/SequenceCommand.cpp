#include "quest/scripts/SequenceCommand.h"

#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandFactory.h"

namespace qe::scripts
{

CSequenceCommand::CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext,
                                   size_t firstStep, bool takenUp)
    : CCommandBase(scene, hostContext), m_Node(node), m_First(firstStep), m_Next(firstStep),
      m_AfterChange(firstStep), m_TakingUp(takenUp)
{
    StartNext();
}

void CSequenceCommand::StartNext()
{
    if (m_Current)
        NotePassed();
    m_Current.reset();
    while (m_Next < m_Node.m_Children.size())
    {
        std::unique_ptr<CCommandBase> child = CreateNext();
        if (child && !child->IsFinished())
        {
            m_Current = std::move(child);
            return;
        }
        NotePassed();
    }
    Finish();
}

std::unique_ptr<CCommandBase> CSequenceCommand::CreateNext()
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    const SCommandNode& node = m_Node.m_Children[m_Next++];
    if (!m_TakingUp || factory.RoleOf(node) == ECommandRole::kSpeaks)
        return factory.Create(node, GetScene(), GetHostContext());
    m_TakingUp = false;
    return factory.CreateTakenUp(node, GetScene(), GetHostContext());
}

void CSequenceCommand::NotePassed()
{
    const ECommandRole role = CCommandFactory::Instance().RoleOf(m_Node.m_Children[m_Next - 1]);
    if (role == ECommandRole::kChanges)
        m_AfterChange = m_Next;
    const bool repeatable = role == ECommandRole::kSpeaks;
    if (repeatable && !m_Repeating)
        m_RepeatFrom = m_Next - 1;
    m_Repeating = repeatable;
}

size_t CSequenceCommand::GetStep() const
{
    const size_t running = m_Next == 0 ? 0 : m_Next - 1;
    return m_Repeating ? m_RepeatFrom : running;
}

void CSequenceCommand::Update()
{
    Step(&CCommandBase::Update);
}

bool CSequenceCommand::IsPacing() const
{
    // Children that finished at creation did their work then: only the first child run can pace.
    return m_Current && m_Next == m_First + 1 && m_Current->IsPacing();
}

void CSequenceCommand::CatchUp()
{
    Step(&CCommandBase::CatchUp);
}

void CSequenceCommand::Step(void (CCommandBase::*step)())
{
    if (!m_Current)
        return;
    (m_Current.get()->*step)();
    if (m_Current->IsFinished())
        StartNext();
}

void CSequenceCommand::Skip()
{
    while (m_Current)
    {
        m_Current->Skip();
        if (!m_Current->IsFinished())
            return;
        StartNext();
    }
}

} // namespace qe::scripts
