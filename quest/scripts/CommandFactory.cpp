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
    Register("sleep", Make<CSleepCommand>);
    Register("play_sound", Make<CPlaySoundCommand>);
    Register("play_animation", Make<CPlayAnimationCommand>);
    Register("stop_video", Make<CStopVideoCommand>);
}

void CCommandFactory::Register(const char* name, Creator creator)
{
    m_Creators[name] = creator;
}

bool CCommandFactory::IsRegistered(const char* name) const
{
    return m_Creators.count(name) != 0;
}

std::unique_ptr<CCommandBase> CCommandFactory::Create(const SCommandNode& node, CScene* scene,
                                                      void* hostContext) const
{
    if (node.m_Kind == kNodeParallel)
        return std::make_unique<CParallelCommand>(node, scene, hostContext);
    if (node.m_Kind == kNodeSequence)
        return std::make_unique<CSequenceCommand>(node, scene, hostContext);
    const auto found = m_Creators.find(node.m_Name.CStr());
    if (found == m_Creators.end())
    {
        mv::diag::ShowMessageBoxF("Error", "Command is not registered: '%s'", node.m_Name.CStr());
        return nullptr;
    }
    return found->second(node, scene, hostContext);
}

} // namespace qe::scripts
