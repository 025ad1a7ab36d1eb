/*
 * Runs a node's children as steps in order, keeping one running child and making the next as soon
 * as it finishes. Children that are not made, or that finish at creation, are passed at once. It
 * tracks the step after the last passed child that changes the game, and the step running when
 * leaving began, so DescribeHeld can say where a save resumes and which earlier steps may run
 * again.
 */
#include "quest/scripts/SequenceCommand.h"

#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandFactory.h"
#include "quest/scripts/HeldPlace.h"

#include <algorithm>

namespace qe::scripts
{

CSequenceCommand::CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext), m_Node(node), m_First(0), m_Next(0), m_AfterChange(0), m_LeaveStep(0),
      m_TakeUpAt(0)
{
    // The first child starts here, so a sequence whose children all finish at creation is finished
    // once constructed.
    StartNext();
}

CSequenceCommand::CSequenceCommand(const SCommandNode& node, CScene* scene, void* hostContext, size_t from,
                                   size_t at, const SHeldNode* held)
    : CCommandBase(scene, hostContext), m_Node(node), m_First(from), m_Next(from), m_AfterChange(from),
      m_LeaveStep(from), m_TakeUpAt(at), m_TakingUp(true)
{
    if (held)
        m_Held = std::make_unique<SHeldNode>(*held);
    StartNext();
}

CSequenceCommand::~CSequenceCommand() = default;

void CSequenceCommand::StartNext()
{
    // A running child here has just finished, and m_Next is already past it.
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
    // m_Next moves before the child is made, so m_Next - 1 is always the step of the child just
    // made.
    const size_t step = m_Next++;
    const SCommandNode& node = m_Node.m_Children[step];
    // Only the first time the take-up step is reached is it made from the held node; the copy is
    // then dropped.
    if (!m_TakingUp || step != m_TakeUpAt)
        return factory.Create(node, GetScene(), GetHostContext());
    m_TakingUp = false;
    std::unique_ptr<CCommandBase> child =
        factory.CreateHeld(node, GetScene(), GetHostContext(), m_Held.get());
    m_Held.reset();
    return child;
}

void CSequenceCommand::NotePassed()
{
    // Passing a child that contains a changing command moves the mark to the step after it;
    // children that could not be made count too.
    if (CCommandFactory::Instance().Contains(m_Node.m_Children[m_Next - 1], ECommandRole::kChanges))
        m_AfterChange = m_Next;
}

size_t CSequenceCommand::SpeechBefore(size_t step) const
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    // With children change, speech, speech, wait and step 3, this returns 1.
    while (step > 0 && factory.IsSpeech(m_Node.m_Children[step - 1]))
        --step;
    return step;
}

void CSequenceCommand::NoteLeave()
{
    if (!m_Current)
        return;
    m_LeaveStep = m_Next - 1;
    m_Current->NoteLeave();
}

void CSequenceCommand::DescribeHeld(SHeldNode& node, bool leaving) const
{
    node = SHeldNode();
    node.kind = SHeldNode::kSequence;
    node.children.resize(1);
    if (!m_Current)
        return;
    const size_t at = m_Next - 1;
    // When leaving, the start never goes back before a change already passed, so that change is
    // not run again.
    size_t from = leaving ? std::max(SpeechBefore(m_LeaveStep), m_AfterChange) : SpeechBefore(at);
    // What runs again before the held step only waits or speaks.
    const CCommandFactory& factory = CCommandFactory::Instance();
    while (from < at && !factory.MayRunAgain(m_Node.m_Children[from]))
        ++from;
    // Clamped so that from never passes at.
    node.from = static_cast<uint32_t>(std::min(from, at));
    node.at = static_cast<uint32_t>(at);
    m_Current->DescribeHeld(node.children.front(), leaving);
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
    // A finished child starts the next in the same call.
    if (m_Current->IsFinished())
        StartNext();
}

void CSequenceCommand::Skip()
{
    while (m_Current)
    {
        m_Current->Skip();
        // Stops at the first child Skip cannot finish; StartNext may end the sequence, leaving
        // m_Current empty.
        if (!m_Current->IsFinished())
            return;
        StartNext();
    }
}

} // namespace qe::scripts
