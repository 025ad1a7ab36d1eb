#include "quest/scripts/CommandFactory.h"

#include "core/MessageBox.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/HeldPlace.h"
#include "quest/scripts/HideCommand.h"
#include "quest/scripts/ParallelCommand.h"
#include "quest/scripts/PlayAnimationCommand.h"
#include "quest/scripts/PlaySoundCommand.h"
#include "quest/scripts/SequenceCommand.h"
#include "quest/scripts/ShowCommand.h"
#include "quest/scripts/SleepCommand.h"
#include "quest/scripts/StopVideoCommand.h"

#include <algorithm>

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
    const auto found = m_Entries.find(node.m_Name.CStr());
    return found == m_Entries.end() ? ECommandRole::kChanges : found->second.role;
}

bool CCommandFactory::Contains(const SCommandNode& node, ECommandRole role) const
{
    if (node.m_Kind != kNodeParallel && node.m_Kind != kNodeSequence)
        return RoleOf(node) == role;
    return std::any_of(node.m_Children.begin(), node.m_Children.end(),
                       [this, role](const SCommandNode& child) { return Contains(child, role); });
}

size_t CCommandFactory::Count(const SCommandNode& node, ECommandRole role) const
{
    if (node.m_Kind != kNodeParallel && node.m_Kind != kNodeSequence)
        return RoleOf(node) == role ? 1 : 0;
    size_t count = 0;
    for (const SCommandNode& child : node.m_Children)
        count += Count(child, role);
    return count;
}

bool CCommandFactory::IsSpeech(const SCommandNode& node) const
{
    if (node.m_Kind != kNodeParallel && node.m_Kind != kNodeSequence)
        return RoleOf(node) == ECommandRole::kSpeaks;
    return std::all_of(node.m_Children.begin(), node.m_Children.end(),
                       [this](const SCommandNode& child) { return IsSpeech(child); });
}

bool CCommandFactory::MayRunAgain(const SCommandNode& node) const
{
    return !Contains(node, ECommandRole::kChanges) && !Contains(node, ECommandRole::kCloses);
}

std::unique_ptr<CCommandBase> CCommandFactory::CreateHeld(const SCommandNode& node, CScene* scene,
                                                          void* hostContext, const SHeldNode* held) const
{
    if (node.m_Kind == kNodeParallel)
        return std::make_unique<CParallelCommand>(node, scene, hostContext, held);
    if (node.m_Kind == kNodeSequence && held)
        return std::make_unique<CSequenceCommand>(node, scene, hostContext, held->from, held->at,
                                                  &held->children.front());
    if (node.m_Kind == kNodeSequence)
    {
        const auto closing = std::find_if(node.m_Children.begin(), node.m_Children.end(),
                                          [this](const SCommandNode& child)
                                          { return Contains(child, ECommandRole::kCloses); });
        if (closing != node.m_Children.end())
        {
            const size_t step = size_t(closing - node.m_Children.begin());
            return std::make_unique<CSequenceCommand>(node, scene, hostContext, step, step, nullptr);
        }
        return MayRunAgain(node) ? Create(node, scene, hostContext) : nullptr;
    }
    if (!held && RoleOf(node) == ECommandRole::kChanges)
        return nullptr;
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
