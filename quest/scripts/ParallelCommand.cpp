/*
 * Runs a command node's children side by side: each child is made through the command factory and
 * kept with its index while unfinished. Step applies one member function (update, skip or catch
 * up) to every running child and drops those that finish. The command finishes when none is left.
 */
#include "quest/scripts/ParallelCommand.h"

#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandFactory.h"
#include "quest/scripts/HeldPlace.h"

namespace qe::scripts
{

CParallelCommand::CParallelCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext), m_ChildCount(node.m_Children.size())
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    for (size_t i = 0; i < m_ChildCount; ++i)
        Add(i, factory.Create(node.m_Children[i], scene, hostContext));
    // With no children, or with every child finished as soon as it is made, the parallel command
    // finishes at once.
    if (m_Running.empty())
        Finish();
}

CParallelCommand::CParallelCommand(const SCommandNode& node, CScene* scene, void* hostContext,
                                   const SHeldNode& held)
    : CCommandBase(scene, hostContext), m_ChildCount(node.m_Children.size())
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    for (size_t i = 0; i < m_ChildCount; ++i)
    {
        // held.children is read by the node's child index, so it needs an entry for each child;
        // children held as done are not made again.
        if (held.children[i].kind != SHeldNode::kDone)
            Add(i, factory.CreateHeld(node.m_Children[i], scene, hostContext, &held.children[i]));
    }
    if (m_Running.empty())
        Finish();
}

void CParallelCommand::Add(size_t index, std::unique_ptr<CCommandBase> child)
{
    // A null child, or one already finished in its constructor, is never stored.
    if (child && !child->IsFinished())
        m_Running.emplace_back(index, std::move(child));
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

void CParallelCommand::NoteLeave()
{
    for (const auto& [index, child] : m_Running)
        child->NoteLeave();
}

void CParallelCommand::DescribeHeld(SHeldNode& node, bool leaving) const
{
    node = SHeldNode();
    node.kind = SHeldNode::kParallel;
    SHeldNode done;
    done.kind = SHeldNode::kDone;
    // Every slot starts as done, so finished children are described as done and each running child
    // overwrites only its own slot, found by its index.
    node.children.assign(m_ChildCount, done);
    for (const auto& [index, child] : m_Running)
        child->DescribeHeld(node.children[index], leaving);
}

void CParallelCommand::Step(void (CCommandBase::*step)())
{
    // i moves on only when the child stays, because an erase shifts the next child into slot i.
    for (size_t i = 0; i < m_Running.size();)
    {
        CCommandBase& child = *m_Running[i].second;
        (child.*step)();
        if (child.IsFinished())
            m_Running.erase(m_Running.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (m_Running.empty())
        Finish();
}

} // namespace qe::scripts
