/*
 * Owns one scene's script blocks, created from the record in kind order so each kind is a
 * contiguous slice found by its first index and count. It attaches itself to the scene and passes
 * Start, Update and show events to the blocks. It routes clicks to action, environment and exit
 * blocks in a fixed priority, and relays availability changes to both the action map and the cheat
 * overlay, which answer the hover, hint and exit queries. Saving writes the scene guid and each
 * block's guid with its state; loading matches blocks back by guid.
 */
#include "quest/scripts/SceneScripts.h"

#include "core/Log.h"
#include "core/Point.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/scripts/ActionBlock.h"
#include "quest/scripts/AutoActionBlock.h"
#include "quest/scripts/CycleBlock.h"
#include "quest/scripts/EnvironmentBlock.h"
#include "quest/scripts/GroupBlock.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/MinigameBlock.h"
#include "quest/scripts/OrBlock.h"
#include "quest/scripts/SceneBlock.h"
#include "quest/scripts/SceneEventBlock.h"

#include <algorithm>

namespace qe::scripts
{

namespace
{
// A block's guid and its state byte.
constexpr uint32_t kBlockStateSize = 9;
} // namespace

CSceneScripts::CSceneScripts(CLevelScripts* levelScripts, const SSceneScriptRecord& record, CScene* scene,
                             void* hostContext)
    : m_Scene(scene), m_LevelScripts(levelScripts), m_CheatOverlay(this),
      m_ActionMap(levelScripts, this, record.m_Counts[kBlockAction], record.m_Counts[kBlockScene],
                  record.m_Counts[kBlockMinigame]),
      m_Guid(record.m_SceneGuid)
{
    // Prefix sums of the kind counts: counts 2, 0 and 3 for the first three kinds give first
    // indices 0, 2 and 2, and the next kind starts at 5. GetBlocksOfKind is right only while the
    // record lists its blocks grouped in this same kind order.
    uint32_t first = 0;
    for (uint32_t kind = 0; kind < kBlockKindCount; ++kind)
    {
        m_First[kind] = first;
        m_Count[kind] = record.m_Counts[kind];
        first += record.m_Counts[kind];
    }
    if (m_Scene)
        m_Scene->SetScripts(this);
    // Each block's own kind picks its class; it is not checked against the counts above.
    for (const SBlockRecord& block : record.m_Blocks)
        m_Blocks.push_back(CreateBlock(block.m_Kind, block, hostContext));
}

CSceneScripts::~CSceneScripts()
{
    // Detached only while the scene still points here, so scripts that have since replaced these
    // on the scene stay attached.
    if (m_Scene && m_Scene->GetScripts() == this)
        m_Scene->SetScripts(nullptr);
}

std::unique_ptr<CBlockBase> CSceneScripts::CreateBlock(uint32_t kind, const SBlockRecord& record,
                                                       void* hostContext)
{
    switch (kind)
    {
    case kBlockAction:
        return std::make_unique<CActionBlock>(record, this, hostContext);
    case kBlockEnvironment:
        return std::make_unique<CEnvironmentBlock>(record, this, hostContext);
    case kBlockAutoAction:
        return std::make_unique<CAutoActionBlock>(record, this, hostContext);
    case kBlockScene:
        return std::make_unique<CSceneBlock>(record, this, hostContext);
    case kBlockMinigame:
        return std::make_unique<CMinigameBlock>(record, this, hostContext);
    case kBlockSceneEvent:
        return std::make_unique<CSceneEventBlock>(record, this, hostContext);
    case kBlockGroup:
        return std::make_unique<CGroupBlock>(record, this, hostContext);
    case kBlockCycle:
        return std::make_unique<CCycleBlock>(record, this, hostContext);
    // Any kind not listed above, including out-of-range values, becomes an or-block.
    default:
        return std::make_unique<COrBlock>(record, this, hostContext);
    }
}

std::vector<CBlockBase*> CSceneScripts::GetBlocksOfKind(uint32_t kind) const
{
    std::vector<CBlockBase*> blocks;
    // An out-of-range kind gives an empty list instead of indexing past the arrays.
    for (uint32_t i = 0; kind < kBlockKindCount && i < m_Count[kind]; ++i)
        blocks.push_back(m_Blocks[m_First[kind] + i].get());
    return blocks;
}

void CSceneScripts::Start()
{
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        m_Blocks[i]->Start();
}

void CSceneScripts::Update()
{
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        m_Blocks[i]->Update();
}

void CSceneScripts::SetShown(bool shown)
{
    for (CBlockBase* block : GetBlocksOfKind(kBlockSceneEvent))
        static_cast<CSceneEventBlock*>(block)->OnSceneShown(shown);
}

bool CSceneScripts::TryAction(CSceneObject* object, const char* item)
{
    // Nothing is tried without level scripts or an object, or while the level reports it is
    // acting.
    if (!m_LevelScripts || m_LevelScripts->IsActing() || !object)
        return false;
    const std::vector<CBlockBase*> actions = GetBlocksOfKind(kBlockAction);
    // Priority goes by match type over all action blocks, not block by block: an exact match on a
    // later block beats an incorrect-item match on an earlier one. Environment clicks, then exits,
    // are tried only after every action tier fails.
    for (CBlockBase* block : actions)
    {
        if (static_cast<CActionBlock*>(block)->TryExact(*object, item))
            return true;
    }
    for (CBlockBase* block : actions)
    {
        if (static_cast<CActionBlock*>(block)->TryIncorrect(*object, item))
            return true;
    }
    for (CBlockBase* block : actions)
    {
        if (static_cast<CActionBlock*>(block)->TryCommandSet(*object, item))
            return true;
    }
    for (CBlockBase* block : GetBlocksOfKind(kBlockEnvironment))
    {
        if (static_cast<CEnvironmentBlock*>(block)->TryClick(*object, item))
            return true;
    }
    for (CBlockBase* block : GetBlocksOfKind(kBlockScene))
    {
        if (static_cast<CSceneBlock*>(block)->TryClick(*object))
            return true;
    }
    return false;
}

void CSceneScripts::BeginBusy()
{
    if (m_LevelScripts)
        m_LevelScripts->BeginBusy();
}

void CSceneScripts::EndBusy()
{
    if (m_LevelScripts)
        m_LevelScripts->EndBusy();
}

void CSceneScripts::SetPacing(bool pacing)
{
    if (m_LevelScripts)
        m_LevelScripts->SetPacing(pacing);
}

bool CSceneScripts::SkipCommands()
{
    bool finished = false;
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        finished = m_Blocks[i]->SkipCommand() || finished;
    return finished;
}

void CSceneScripts::OnActionBlockChanged(CActionBlock* block, bool available)
{
    m_ActionMap.OnActionBlockChanged(block, available);
    // The action map and the overlay both hear every availability change, with the block's current
    // object.
    m_CheatOverlay.OnBlockChanged(block, block->GetObject(), available);
}

void CSceneScripts::OnSceneBlockChanged(CSceneBlock* block, bool available)
{
    m_ActionMap.OnSceneBlockChanged(block, available);
    m_CheatOverlay.OnBlockChanged(block, block->GetObject(), available);
}

void CSceneScripts::OnMinigameBlockChanged(CMinigameBlock* block, bool available)
{
    m_ActionMap.OnMinigameBlockChanged(block, available);
    m_CheatOverlay.OnMinigameBlockChanged(block, available);
}

bool CSceneScripts::UpdateHover(const mv::core::CPoint& point, const char* item)
{
    // When the overlay takes the point, the action map is not updated and keeps its last hover
    // state.
    if (m_CheatOverlay.Hover(point))
        return true;
    m_ActionMap.UpdateHover(point, item);
    return false;
}

bool CSceneScripts::CheatClick(const mv::core::CPoint& point)
{
    return m_CheatOverlay.Click(point);
}

void CSceneScripts::RenderOverlay(mv::graphics::CRenderer& renderer)
{
    m_CheatOverlay.Render(renderer);
}

void CSceneScripts::SetCheatsEnabled(bool enabled)
{
    m_CheatOverlay.SetEnabled(enabled);
}

CSceneObject* CSceneScripts::FindHintTarget(const char* item, bool thisSceneOnly) const
{
    return m_ActionMap.FindHintTarget(item, thisSceneOnly);
}

uint32_t CSceneScripts::GetHoverInfo(CSceneObject*& object) const
{
    return m_ActionMap.GetHoverInfo(object);
}

CScene* CSceneScripts::GetHoverTargetScene() const
{
    return m_ActionMap.GetHoverTargetScene();
}

int CSceneScripts::GetExitScenes(CScene** out, int capacity) const
{
    return m_ActionMap.GetExitScenes(out, capacity);
}

int CSceneScripts::GetExitObjects(CSceneObject** out, int capacity) const
{
    return m_ActionMap.GetExitObjects(out, capacity);
}

int CSceneScripts::GetExitMiniscenes(CScene** out, int capacity) const
{
    return m_ActionMap.GetExitMiniscenes(out, capacity);
}

int CSceneScripts::GetExitMinisceneObjects(CSceneObject** out, int capacity) const
{
    return m_ActionMap.GetExitMinisceneObjects(out, capacity);
}

CScene* CSceneScripts::FindNearestSceneWithAction(const char* item, int& distance) const
{
    return m_ActionMap.FindNearestSceneWithAction(item, distance);
}

std::vector<const char*> CSceneScripts::GetActionTextsOn(const CSceneObject* object) const
{
    std::vector<const char*> texts;
    // Only blocks the action map lists are checked, matched to the object by pointer.
    for (const CActionBlock* block : m_ActionMap.GetActions())
    {
        if (block->GetObject() == object)
            texts.push_back(block->GetIdText());
    }
    return texts;
}

void CSceneScripts::SaveState(CStateBuffer& buffer) const
{
    // Layout: scene guid (8 bytes), block count (4), then each block's guid (8) before its own
    // state, which GetStateSize and SkipState count as one byte. Two blocks come to 12 + 2 × 9 =
    // 30 bytes.
    buffer.WriteI64(m_Guid);
    buffer.WriteU32(static_cast<uint32_t>(m_Blocks.size()));
    for (const std::unique_ptr<CBlockBase>& block : m_Blocks)
    {
        buffer.WriteI64(block->GetGuid());
        block->SaveState(buffer);
    }
}

bool CSceneScripts::LoadState(CStateReader& reader)
{
    // A save of another scene is refused after its guid has been read.
    if (reader.ReadI64() != m_Guid)
        return false;
    const uint32_t count = reader.ReadU32();
    // Each listed block needs at least 9 bytes, so a count larger than the remaining bytes allow
    // is refused before any block is read: 40 bytes left allow at most 4 blocks.
    if (reader.IsFailed() || count > reader.GetRemaining() / kBlockStateSize)
        return false;
    // Blocks are struck off as they are matched, so a guid saved twice finds nothing the second
    // time and is passed over.
    std::vector<CBlockBase*> pending;
    for (const std::unique_ptr<CBlockBase>& block : m_Blocks)
        pending.push_back(block.get());
    for (uint32_t i = 0; i < count; ++i)
    {
        const int64_t guid = reader.ReadI64();
        const auto block = std::find_if(pending.begin(), pending.end(),
                                        [guid](const CBlockBase* b) { return b->GetGuid() == guid; });
        if (block == pending.end())
        {
            mv::core::CLog::Instance().Write(
                "quest", 1, "scene '%s': a saved script block is no longer in the quest", SceneName());
            // The unknown block's state byte is stepped over so that the next guid is read in
            // place.
            reader.Skip(kBlockStateSize - 8);
            continue;
        }
        // A block that fails to load stops the whole load; blocks read before it stay loaded.
        if (!(*block)->LoadState(reader))
            return false;
        pending.erase(block);
    }
    // Blocks never matched keep the state they had before the load.
    for (const CBlockBase* block : pending)
        mv::core::CLog::Instance().Write(
            "quest", 1, "script block '%s' of scene '%s' is not in the save; it starts afresh",
            block->GetIdText(), SceneName());
    // Reads past the end leave the reader failed, which turns the result false.
    return !reader.IsFailed();
}

bool CSceneScripts::SkipState(CStateReader& reader)
{
    // The 12 bytes are the scene guid and the block count; the guid is read and dropped.
    if (reader.GetRemaining() < 12)
        return false;
    reader.ReadI64();
    const uint32_t count = reader.ReadU32();
    if (count > reader.GetRemaining() / kBlockStateSize)
        return false;
    reader.Skip(size_t(count) * kBlockStateSize);
    return true;
}

const char* CSceneScripts::SceneName() const
{
    return m_Scene ? m_Scene->GetName().CStr() : "";
}

uint32_t CSceneScripts::GetStateSize() const
{
    // Same layout as SaveState: 8 + 4 header bytes plus 9 per block.
    return 12 + kBlockStateSize * static_cast<uint32_t>(m_Blocks.size());
}

} // namespace qe::scripts
