#pragma once

#include "core/FixedString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mv::core
{
class CTimeGroup;
}

namespace qe
{

namespace scripts
{
class CLevelScripts;
}

class CSavableState;
class CScene;
class CSceneObject;
class CStateBuffer;
class CStateReader;
struct SLevelRecord;
struct SLevelScriptRecord;

// One chapter at run time: the scenes of a level record with their objects, the level's script
// runtime, and the clock group its image animations run on.
class CLevel
{
public:
    explicit CLevel(CSavableState* owner);
    ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Builds the scenes and the scripts. False, with a log line, when the script record does not
    // belong to this level (a scene guid the level lacks) or is missing.
    bool Init(const SLevelRecord& record, const SLevelScriptRecord* scripts, void* hostContext,
              CSavableState* owner);

    const mv::core::CFixedString& GetName() const { return m_Name; }
    int GetSceneCount() const { return static_cast<int>(m_Scenes.size()); }
    CScene* GetScene(int index) const;
    CScene* FindScene(const char* name) const;
    CScene* FindSceneByGuid(int64_t guid) const;
    // The first scene flagged as the start scene, or null.
    CScene* GetStartScene() const;
    // "scene/object": the scene before the first "/", the object id all the rest.
    CSceneObject* FindObjectByPath(const char* path) const;

    void StartScripts();
    // Every frame; the first call starts the scripts.
    void UpdateScripts();
    // A block runs commands (a wait before a line included).
    bool IsScriptBusy() const;
    // A block is in the middle of its commands: no snapshot, and the player's clicks wait.
    bool IsScriptActing() const;
    // Leaving the game: what the scripts still have to wait, fade or animate ends at once.
    void RunScriptsToRest();
    void SetCheatsEnabled(bool enabled);
    scripts::CLevelScripts* GetScripts() const { return m_Scripts.get(); }

    // Asks the owner for a snapshot of the whole game state.
    bool StoreState();
    // False, writing nothing, when the level's state no longer has the size computed when it was
    // built (objects were added or removed since) or the buffer has no room for it.
    bool SaveState(CStateBuffer& buffer);
    // The level's own state of exactly `size` bytes, saved by this quest or an earlier one.
    bool LoadState(const uint8_t* data, uint32_t size);
    uint32_t GetStateSize() const { return m_StateSize; }

    // The record-less object of a run-time type code, made in the start scene; null without one.
    CSceneObject* GetNullObject(int type) const;
    void PauseTime(bool pause);
    bool IsTimePaused() const;
    mv::core::CTimeGroup* GetTimeGroup() const { return m_TimeGroup; }

private:
    uint32_t ComputeStateSize() const;
    bool FindSavedSceneEnd(const CStateReader& reader, uint32_t scenesAfter, size_t& end) const;
    void MakeNullObjects();

    std::vector<std::unique_ptr<CScene>> m_Scenes;
    mv::core::CFixedString m_Name;
    std::unique_ptr<scripts::CLevelScripts> m_Scripts;
    CSavableState* m_Owner;
    uint32_t m_StateSize = 0;
    std::array<std::unique_ptr<CSceneObject>, 5> m_NullObjects;
    mv::core::CTimeGroup* m_TimeGroup = nullptr;
};

} // namespace qe
