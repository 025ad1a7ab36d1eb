/*
 * Gives commands their shared helpers: countdowns paced by the frame delta of the global time
 * system, and a lookup that turns an object path, which may name a scene and may split at a group,
 * into a scene object.
 */
#include "quest/scripts/CommandBase.h"

#include "core/TimeSystem.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/scripts/HeldPlace.h"

#include <cstring>
#include <string>

namespace qe::scripts
{

CCommandBase::CCommandBase(CScene* scene, void* hostContext) : m_Scene(scene), m_HostContext(hostContext) {}

CCommandBase::~CCommandBase() = default;

void CCommandBase::DescribeHeld(SHeldNode& node, bool) const
{
    node = SHeldNode();
}

uint32_t CCommandBase::GetFrameDelta()
{
    return mv::core::CTimeSystem::Instance().GetFrameDelta();
}

bool CCommandBase::CountDown(uint32_t& left)
{
    const uint32_t delta = GetFrameDelta();
    // The subtraction stops at 0: with left 30 and delta 50 it becomes 0 rather than wrapping
    // around the unsigned range, and with left 50 and delta 30 it becomes 20.
    left = delta >= left ? 0 : left - delta;
    return left == 0;
}

CSceneObject* CCommandBase::FindObject(const CScene* blockScene, const char* path)
{
    if (!path || !blockScene)
        return nullptr;
    const CScene* scene = blockScene;
    const char* id = path;
    // Only the first slash splits: "hall/door" looks up scene "hall" in the block scene's level
    // and then object "door"; without a level the result is null.
    if (const char* slash = std::strchr(path, '/'))
    {
        scene = blockScene->GetLevel() ? blockScene->GetLevel()->FindScene(std::string(path, slash).c_str())
                                       : nullptr;
        id = slash + 1;
    }
    if (!scene)
        return nullptr;
    const char* dot = std::strchr(id, '.');
    if (!dot)
        return scene->FindObject(id);
    const CSceneObject* group = scene->FindObject(std::string(id, dot).c_str());
    // A dotted id needs its first part to be a group object; any other type, or a missing object,
    // yields null.
    if (!group || group->GetType() != kTypeGroup)
        return nullptr;
    return static_cast<const CGroupObject*>(group)->FindChild(dot + 1);
}

} // namespace qe::scripts
