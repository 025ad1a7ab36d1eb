#pragma once

#include <cstdint>
#include <vector>

namespace mv::core
{
class CPoint;
}

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

class CActionBlock;
class CLevelScripts;
class CMinigameBlock;
class CSceneBlock;
class CSceneScripts;

// Hover kinds.
enum EHoverKind : uint32_t
{
    kHoverNothing = 0,
    kHoverActionOtherItem = 1,
    kHoverActionHeldItem = 2,
    kHoverActionNoItem = 3,
    kHoverExit = 4,
    kHoverMiniscene = 5,
};

// The blocks of a scene that are available right now, kept up to date by the blocks: what lies
// under the pointer, where the hint points for an item, and where the exits lead.
class CActionMap
{
public:
    CActionMap(CLevelScripts* levelScripts, CSceneScripts* sceneScripts, uint32_t actions, uint32_t exits,
               uint32_t minigames);

    void OnActionBlockChanged(CActionBlock* block, bool available);
    void OnSceneBlockChanged(CSceneBlock* block, bool available);
    void OnMinigameBlockChanged(CMinigameBlock* block, bool available);

    // Classifies the point for the held item (empty when none).
    void UpdateHover(const mv::core::CPoint& point, const char* item);
    uint32_t GetHoverInfo(CSceneObject*& object) const;
    CScene* GetHoverTargetScene() const { return m_HoverScene; }

    // An available action of this scene for the item, else a minigame's hint target, else null.
    CSceneObject* FindAvailableAction(const char* item) const;
    bool HasAvailableAction(const char* item) const { return FindAvailableAction(item) != nullptr; }
    // The action here for the item or, unless restricted to this scene, the door of the exit on the
    // shortest way to one; null while scripts run.
    CSceneObject* FindHintTarget(const char* item, bool thisSceneOnly) const;
    CScene* FindNearestSceneWithAction(const char* item, int& distance) const;

    // Each fills at most `capacity` entries and returns the count; 0 as soon as an exit names a
    // scene the level lacks.
    int GetExitScenes(CScene** out, int capacity) const;
    int GetExitObjects(CSceneObject** out, int capacity) const;
    int GetExitMiniscenes(CScene** out, int capacity) const;
    int GetExitMinisceneObjects(CSceneObject** out, int capacity) const;
    std::vector<CSceneObject*> GetActionObjects() const;

    const std::vector<CActionBlock*>& GetActions() const { return m_Actions; }
    const std::vector<CSceneBlock*>& GetExits() const { return m_Exits; }
    const std::vector<CMinigameBlock*>& GetMinigames() const { return m_Minigames; }

private:
    // The exit on the shortest way to an action for the item, and its distance.
    const CSceneBlock* FindBestExit(const char* item, int& distance) const;
    // Exits to full scenes (mini false) or mini-scenes, as scenes or objects.
    int ListExits(bool mini, CScene** scenes, CSceneObject** objects, int capacity) const;

    CSceneScripts* m_SceneScripts;
    CLevelScripts* m_LevelScripts;
    std::vector<CActionBlock*> m_Actions;
    std::vector<CSceneBlock*> m_Exits;
    std::vector<CMinigameBlock*> m_Minigames;
    CSceneObject* m_HoverObject = nullptr;
    uint32_t m_HoverKind = kHoverNothing;
    CScene* m_HoverScene = nullptr;
};

} // namespace qe::scripts
