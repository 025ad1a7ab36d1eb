/*
 * Keeps the scene's available actions, exits and minigames in three lists that the blocks update
 * through the On...Changed calls. Actions stay sorted by the item they need, while exits and
 * minigames stay in the order they became available. Hover classification, hint search and exit
 * listing only read these lists. The hover result lives in three fields, which GetHoverInfo and
 * GetHoverTargetScene read back. Distances and target scenes come from the level scripts, which
 * may be null.
 */
#include "quest/scripts/ActionMap.h"

#include "core/Point.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/scripts/ActionBlock.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/MinigameBlock.h"
#include "quest/scripts/SceneBlock.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace qe::scripts
{

namespace
{

// Adding or removing twice has no effect, so a list never holds a block twice.
template <typename T> void Toggle(std::vector<T*>& list, T* block, bool available)
{
    const auto found = std::find(list.begin(), list.end(), block);
    if (available && found == list.end())
        list.push_back(block);
    else if (!available && found != list.end())
        list.erase(found);
}

// Byte order of the needed item names, so actions needing no item come first.
bool NameBefore(const CActionBlock* a, const CActionBlock* b)
{
    return std::strcmp(a->GetActiveObjectName(), b->GetActiveObjectName()) < 0;
}

} // namespace

CActionMap::CActionMap(CLevelScripts* levelScripts, CSceneScripts* sceneScripts, uint32_t actions,
                       uint32_t exits, uint32_t minigames)
    : m_SceneScripts(sceneScripts), m_LevelScripts(levelScripts)
{
    m_Actions.reserve(actions);
    m_Exits.reserve(exits);
    m_Minigames.reserve(minigames);
}

void CActionMap::OnActionBlockChanged(CActionBlock* block, bool available)
{
    const auto found = std::find(m_Actions.begin(), m_Actions.end(), block);
    // upper_bound puts a new action after those needing the same item, so among equals the earlier
    // one stays first; the list stays sorted because this is its only insertion.
    if (available && found == m_Actions.end())
        m_Actions.insert(std::upper_bound(m_Actions.begin(), m_Actions.end(), block, NameBefore), block);
    else if (!available && found != m_Actions.end())
        m_Actions.erase(found);
}

void CActionMap::OnSceneBlockChanged(CSceneBlock* block, bool available)
{
    Toggle(m_Exits, block, available);
}

void CActionMap::OnMinigameBlockChanged(CMinigameBlock* block, bool available)
{
    Toggle(m_Minigames, block, available);
}

void CActionMap::UpdateHover(const mv::core::CPoint& point, const char* item)
{
    m_HoverObject = nullptr;
    m_HoverKind = kHoverNothing;
    m_HoverScene = nullptr;
    // Not holding: the first hit action needing no item wins at once, else the first hit needing
    // any item. Holding: a hit needing the held item wins at once; otherwise each later hit
    // needing another item replaces what was found, and a no-item hit counts only if nothing was
    // found before it.
    const bool holding = item && item[0] != '\0';
    for (const CActionBlock* action : m_Actions)
    {
        CSceneObject* object = action->GetObject();
        if (!object || !object->HitTest(point))
            continue;
        const char* needed = action->GetActiveObjectName();
        if (needed[0] == '\0')
        {
            if (holding && m_HoverKind != kHoverNothing)
                continue;
            m_HoverObject = object;
            m_HoverKind = kHoverActionNoItem;
            if (!holding)
                break;
        }
        else if (holding && std::strcmp(needed, item) == 0)
        {
            m_HoverObject = object;
            m_HoverKind = kHoverActionHeldItem;
            break;
        }
        else if (holding || m_HoverKind == kHoverNothing)
        {
            m_HoverObject = object;
            m_HoverKind = kHoverActionOtherItem;
        }
    }
    // Exits count only when no action lies under the point; the first exit hit wins.
    if (m_HoverKind != kHoverNothing)
        return;
    for (const CSceneBlock* exit : m_Exits)
    {
        CSceneObject* object = exit->GetObject();
        if (!object || !object->HitTest(point))
            continue;
        m_HoverObject = object;
        m_HoverScene = m_LevelScripts ? m_LevelScripts->FindScene(exit->GetTargetSceneName()) : nullptr;
        // A target the level lacks, or no level scripts, gives a plain exit with no target scene.
        m_HoverKind = m_HoverScene && m_HoverScene->HasFlags(kSceneMini) ? kHoverMiniscene : kHoverExit;
        return;
    }
}

uint32_t CActionMap::GetHoverInfo(CSceneObject*& object) const
{
    object = m_HoverObject;
    return m_HoverKind;
}

CSceneObject* CActionMap::FindAvailableAction(const char* item) const
{
    // A null item counts as no item, so it matches actions whose needed name is empty.
    const char* wanted = item ? item : "";
    for (const CActionBlock* action : m_Actions)
    {
        if (!action->IsIgnoredByHint() && std::strcmp(action->GetActiveObjectName(), wanted) == 0)
            return action->GetObject();
    }
    for (const CMinigameBlock* minigame : m_Minigames)
    {
        if (minigame->IsIgnoredByHint())
            continue;
        if (CSceneObject* target = minigame->GetHintTarget(wanted))
            return target;
    }
    return nullptr;
}

const CSceneBlock* CActionMap::FindBestExit(const char* item, int& distance) const
{
    distance = INT_MAX;
    const CSceneBlock* best = nullptr;
    for (const CSceneBlock* exit : m_Exits)
    {
        // m_LevelScripts is dereferenced unchecked here; both callers test it first. A strict
        // less-than keeps the earliest exit among equals, and the search ends at the first exit
        // with distance 1. With no exits the result is null and INT_MAX.
        const int through = m_LevelScripts->SceneDistance(m_SceneScripts, exit->GetTargetSceneName(), item);
        if (through < distance)
        {
            distance = through;
            best = exit;
        }
        if (distance == 1)
            break;
    }
    return best;
}

CSceneObject* CActionMap::FindHintTarget(const char* item, bool thisSceneOnly) const
{
    if (!m_LevelScripts || m_LevelScripts->IsActing())
        return nullptr;
    if (CSceneObject* here = FindAvailableAction(item))
        return here;
    if (thisSceneOnly)
        return nullptr;
    int distance = INT_MAX;
    const CSceneBlock* exit = FindBestExit(item, distance);
    return exit ? exit->GetObject() : nullptr;
}

CScene* CActionMap::FindNearestSceneWithAction(const char* item, int& distance) const
{
    distance = INT_MAX;
    if (!m_LevelScripts)
        return nullptr;
    const CSceneBlock* exit = FindBestExit(item, distance);
    return exit ? m_LevelScripts->FindScene(exit->GetTargetSceneName()) : nullptr;
}

int CActionMap::ListExits(bool mini, CScene** scenes, CSceneObject** objects, int capacity) const
{
    int count = 0;
    for (const CSceneBlock* exit : m_Exits)
    {
        CScene* scene = m_LevelScripts ? m_LevelScripts->FindScene(exit->GetTargetSceneName()) : nullptr;
        // One exit to an unknown scene voids the whole list, even after capacity is reached,
        // because the loop goes on rather than stopping. Example: capacity 2 with three matching
        // exits, the third unknown, gives 0.
        if (!scene)
            return 0;
        if (scene->HasFlags(kSceneMini) != mini || count >= capacity)
            continue;
        // With scene output the object array is unused; with object output an exit without an
        // object takes no slot.
        if (scenes)
            scenes[count++] = scene;
        else if (CSceneObject* object = exit->GetObject())
            objects[count++] = object;
    }
    return count;
}

int CActionMap::GetExitScenes(CScene** out, int capacity) const
{
    return ListExits(false, out, nullptr, capacity);
}

int CActionMap::GetExitObjects(CSceneObject** out, int capacity) const
{
    return ListExits(false, nullptr, out, capacity);
}

int CActionMap::GetExitMiniscenes(CScene** out, int capacity) const
{
    return ListExits(true, out, nullptr, capacity);
}

int CActionMap::GetExitMinisceneObjects(CSceneObject** out, int capacity) const
{
    return ListExits(true, nullptr, out, capacity);
}

std::vector<CSceneObject*> CActionMap::GetActionObjects() const
{
    std::vector<CSceneObject*> objects;
    // One entry per available action in sorted order, null where the action's object is not in the
    // scene.
    for (const CActionBlock* action : m_Actions)
        objects.push_back(action->GetObject());
    return objects;
}

} // namespace qe::scripts
