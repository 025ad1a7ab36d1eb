#pragma once

#include "quest/scripts/ActionMap.h"
#include "quest/scripts/CheatOverlay.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mv::core
{
class CPoint;
}
namespace mv::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneObject;
class CStateBuffer;
class CStateReader;
struct SBlockRecord;
struct SSceneScriptRecord;
} // namespace qe

namespace qe::scripts
{

class CActionBlock;
class CBlockBase;
class CLevelScripts;
class CMinigameBlock;
class CSceneBlock;

// The blocks of one scene in kind order, with the scene's action map and cheat overlay; routes
// the player's clicks to the blocks and answers the scene's queries.
class CSceneScripts
{
public:
    CSceneScripts(CLevelScripts* levelScripts, const SSceneScriptRecord& record, CScene* scene,
                  void* hostContext);
    ~CSceneScripts();
    CSceneScripts(const CSceneScripts&) = delete;
    CSceneScripts& operator=(const CSceneScripts&) = delete;

    void Start();
    void Update();
    // The scene was opened (true) or closed (false): the scene event blocks hear it.
    void SetShown(bool shown);
    // A click on a hit object with the held item; false while a block of the level is in the middle
    // of its commands (one that only paces leaves the player their hands).
    bool TryAction(CSceneObject* object, const char* item);
    void BeginBusy();
    void EndBusy();
    void SetPacing(bool pacing);
    // Every block's running command skips what only takes time; true when one finished by it.
    bool SkipCommands();

    void OnActionBlockChanged(CActionBlock* block, bool available);
    void OnSceneBlockChanged(CSceneBlock* block, bool available);
    void OnMinigameBlockChanged(CMinigameBlock* block, bool available);

    // True while the cheat overlay shows a marker's tool tip at the point; otherwise the action
    // map classifies the point.
    bool UpdateHover(const mv::core::CPoint& point, const char* item);
    bool CheatClick(const mv::core::CPoint& point);
    void RenderOverlay(mv::graphics::CRenderer& renderer);
    void SetCheatsEnabled(bool enabled);

    // Action-map queries.
    CSceneObject* FindHintTarget(const char* item, bool thisSceneOnly) const;
    uint32_t GetHoverInfo(CSceneObject*& object) const;
    CScene* GetHoverTargetScene() const;
    int GetExitScenes(CScene** out, int capacity) const;
    int GetExitObjects(CSceneObject** out, int capacity) const;
    int GetExitMiniscenes(CScene** out, int capacity) const;
    int GetExitMinisceneObjects(CSceneObject** out, int capacity) const;
    CScene* FindNearestSceneWithAction(const char* item, int& distance) const;
    // The ids of the available actions standing on the object.
    std::vector<const char*> GetActionTextsOn(const CSceneObject* object) const;

    void SaveState(CStateBuffer& buffer) const;
    // Blocks are known by their guids: one the save lacks keeps its state, one these scripts no
    // longer have is passed over.
    bool LoadState(CStateReader& reader);
    uint32_t GetStateSize() const;
    // Steps over the saved state of one scene's scripts, whichever they are; false when it does not
    // fit in the bytes left (the reader is then left where it stood or within them).
    static bool SkipState(CStateReader& reader);

    const std::vector<std::unique_ptr<CBlockBase>>& GetBlocks() const { return m_Blocks; }
    int GetBlockCount() const { return static_cast<int>(m_Blocks.size()); }
    // The blocks of one kind (EBlockKind).
    std::vector<CBlockBase*> GetBlocksOfKind(uint32_t kind) const;
    CScene* GetScene() const { return m_Scene; }
    int64_t GetGuid() const { return m_Guid; }
    CLevelScripts* GetLevelScripts() const { return m_LevelScripts; }
    CActionMap& GetActionMap() { return m_ActionMap; }
    const CActionMap& GetActionMap() const { return m_ActionMap; }
    CCheatOverlay& GetCheatOverlay() { return m_CheatOverlay; }

private:
    // The scene's name, for the log.
    const char* SceneName() const;
    std::unique_ptr<CBlockBase> CreateBlock(uint32_t kind, const SBlockRecord& record, void* hostContext);

    CScene* m_Scene;
    CLevelScripts* m_LevelScripts;
    // First index of each kind in m_Blocks, and the kind's count.
    std::array<uint32_t, 9> m_First{};
    std::array<uint32_t, 9> m_Count{};
    std::vector<std::unique_ptr<CBlockBase>> m_Blocks;
    CCheatOverlay m_CheatOverlay;
    CActionMap m_ActionMap;
    int64_t m_Guid;
};

} // namespace qe::scripts
