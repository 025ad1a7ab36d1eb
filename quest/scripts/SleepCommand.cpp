/*
 * Parses a wait time from the single argument and counts it down on each Update, finishing at once
 * when the parsed time is zero.
 */
#include "quest/scripts/SleepCommand.h"

#include "quest/ScriptRecords.h"

#include <cstdlib>

namespace qe::scripts
{

CSleepCommand::CSleepCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext)
{
    const double length = node.GetArgumentCount() == 1 ? std::atof(node.GetArgument(0)) : 0.0;
    // The cast drops the fraction, so an argument of "2.7" waits 2.
    if (length >= 0.1 && length < 4294967295.0)
        m_Left = static_cast<uint32_t>(length);
    if (m_Left == 0)
        Finish();
}

void CSleepCommand::Update()
{
    if (!IsFinished() && CountDown(m_Left))
        Finish();
}

} // namespace qe::scripts
