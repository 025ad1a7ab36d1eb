#include "quest/scripts/DoneLooks.h"

#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"

#include <algorithm>
#include <cstring>

namespace qe::scripts
{

void CDoneLooks::Apply(const CLevelScripts& scripts, const std::vector<CSceneObject*>& notInSave)
{
    if (notInSave.empty())
        return;
    for (const std::unique_ptr<CSceneScripts>& scene : scripts.GetSceneScripts())
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            if (HasRun(*block))
                ApplyTree(*block->GetRecord().m_Commands, scene->GetScene(), notInSave);
}

bool CDoneLooks::HasRun(const CBlockBase& block)
{
    // The three kinds share the meaning of their state's lowest bit: done.
    constexpr uint8_t kDone = 1;
    const uint32_t kind = block.GetRecord().m_Kind;
    const bool runs = kind == kBlockAction || kind == kBlockAutoAction || kind == kBlockMinigame;
    return runs && (block.GetState() & kDone) != 0 && block.GetRecord().m_Commands.has_value();
}

void CDoneLooks::ApplyTree(const SCommandNode& node, const CScene* scene,
                           const std::vector<CSceneObject*>& notInSave)
{
    for (const SCommandNode& child : node.m_Children)
        ApplyTree(child, scene, notInSave);
    if (node.m_Kind != kNodeCommand || node.GetArgumentCount() < 1)
        return;
    const bool show = std::strcmp(node.m_Name.CStr(), "show") == 0;
    if (!show && std::strcmp(node.m_Name.CStr(), "hide") != 0)
        return;
    CSceneObject* object = CCommandBase::FindObject(scene, node.GetArgument(0));
    if (!object || std::find(notInSave.begin(), notInSave.end(), object) == notInSave.end())
        return;
    if (show)
        object->RemoveFlags(kObjectHidden);
    else
        object->AddFlags(kObjectHidden);
}

} // namespace qe::scripts
