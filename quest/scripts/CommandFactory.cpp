#include "quest/scripts/CommandFactory.h"

#include "core/MessageBox.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/HideCommand.h"
#include "quest/scripts/ParallelCommand.h"
#include "quest/scripts/PlayAnimationCommand.h"
#include "quest/scripts/PlaySoundCommand.h"
#include "quest/scripts/SequenceCommand.h"
#include "quest/scripts/ShowCommand.h"
#include "quest/scripts/SleepCommand.h"
#include "quest/scripts/StopVideoCommand.h"

namespace qe::scripts
{

namespace
{

template <typename T>
std::unique_ptr<CCommandBase> Make(const SCommandNode& node, CScene* scene, void* hostContext)
{
    return std::make_unique<T>(node, scene, hostContext);
}

} // namespace

CCommandFactory& CCommandFactory::Instance()
{
    static CCommandFactory factory;
    return factory;
}

CCommandFactory::CCommandFactory()
{
    Register("hide", Make<CHideCommand>);
    Register("show", Make<CShowCommand>);
    Register("sleep", Make<CSleepCommand>, ECommandRole::kWaits);
    Register("play_sound", Make<CPlaySoundCommand>, ECommandRole::kSpeaks);
    Register("play_animation", Make<CPlayAnimationCommand>);
    Register("stop_video", Make<CStopVideoCommand>);
}

void CCommandFactory::Register(const char* name, Creator creator, ECommandRole role)
{
    m_Entries[name] = {creator, role};
}

bool CCommandFactory::IsRegistered(const char* name) const
{
    return m_Entries.count(name) != 0;
}

ECommandRole CCommandFactory::RoleOf(const SCommandNode& node) const
{
    if (node.m_Kind == kNodeParallel || node.m_Kind == kNodeSequence)
    {
        bool closes = false;
        bool speaks = true;
        for (const SCommandNode& child : node.m_Children)
        {
            const ECommandRole childRole = RoleOf(child);
            if (childRole == ECommandRole::kChanges)
                return childRole;
            closes = closes || childRole == ECommandRole::kCloses;
            speaks = speaks && childRole == ECommandRole::kSpeaks;
        }
        return closes ? ECommandRole::kCloses : speaks ? ECommandRole::kSpeaks : ECommandRole::kWaits;
    }
    const auto found = m_Entries.find(node.m_Name.CStr());
    return found == m_Entries.end() ? ECommandRole::kChanges : found->second.role;
}

std::unique_ptr<CCommandBase> CCommandFactory::CreateTakenUp(const SCommandNode& node, CScene* scene,
                                                             void* hostContext) const
{
    if (node.m_Kind == kNodeParallel)
        return std::make_unique<CParallelCommand>(node, scene, hostContext, true);
    return Create(node, scene, hostContext);
}

std::unique_ptr<CCommandBase> CCommandFactory::Create(const SCommandNode& node, CScene* scene,
                                                      void* hostContext) const
{
    if (node.m_Kind == kNodeParallel)
        return std::make_unique<CParallelCommand>(node, scene, hostContext);
    if (node.m_Kind == kNodeSequence)
        return std::make_unique<CSequenceCommand>(node, scene, hostContext);
    const auto found = m_Entries.find(node.m_Name.CStr());
    if (found == m_Entries.end())
    {
        mv::diag::ShowMessageBoxF("Error", "Command is not registered: '%s'", node.m_Name.CStr());
        return nullptr;
    }
    return found->second.creator(node, scene, hostContext);
}

} // namespace qe::scripts
