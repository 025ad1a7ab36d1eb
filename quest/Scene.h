#pragma once

#include "core/FixedString.h"
#include "core/Point.h"
#include "core/Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mv::graphics
{
class CRenderer;
}

namespace qe
{

namespace scripts
{
class CSceneScripts;
}

class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CLevel;
class CSceneObject;
class CStateBuffer;
class CVideoObject;
class CStateReader;
struct SSceneRecord;

// Scene flags.
enum ESceneFlags : uint32_t
{
    kSceneStart = 1,
    kSceneMini = 2,
};

// One location of a level: its working objects (index 0 on top), the template objects they were
// cloned from, and the scene's scripts. Changes to the working list are queued and applied by the
// next Update, so that objects may add and remove objects while the list is walked.
class CScene
{
public:
    CScene();
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Builds the objects of the record; the record must outlive the scene.
    void Init(const SSceneRecord& record, CLevel* level);

    const mv::core::CFixedString& GetName() const { return m_Name; }
    int64_t GetGuid() const { return m_Guid; }
    const mv::core::CPoint& GetSize() const { return m_Size; }
    const mv::core::CRect& GetWorkArea() const { return m_WorkArea; }
    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlags(uint32_t mask) const { return (m_Flags & mask) != 0; }
    CLevel* GetLevel() const { return m_Level; }
    scripts::CSceneScripts* GetScripts() const { return m_Scripts; }
    void SetScripts(scripts::CSceneScripts* scripts) { m_Scripts = scripts; }
    void SetDepthSorting(bool on) { m_DepthSorting = on; }
    uint32_t GetVisits() const { return m_Visits; }

    // The working objects in drawing order (the last drawn first, index 0 on top).
    const std::vector<CSceneObject*>& GetObjects() const { return m_Objects; }
    CSceneObject* FindObject(const char* id) const;
    // The working object of that id and kind; otherwise an error box and the level's null object.
    CImageObject* GetImage(const char* id) const;
    CClipObject* GetClip(const char* id) const;
    CVideoObject* GetVideo(const char* id) const;
    CAreaObject* GetArea(const char* id) const;
    CGroupObject* GetGroup(const char* id) const;
    // The same without the box: false, and the null object, when missing or of another kind.
    bool TryGetImage(const char* id, CImageObject*& out) const;
    bool TryGetClip(const char* id, CClipObject*& out) const;
    bool TryGetVideo(const char* id, CVideoObject*& out) const;
    bool TryGetArea(const char* id, CAreaObject*& out) const;
    bool TryGetGroup(const char* id, CGroupObject*& out) const;
    // A new clone of the template object with that id, or null.
    std::unique_ptr<CSceneObject> CloneTemplate(const char* id) const;

    // The scene takes the object: an empty list at once, else queued to go on top.
    void Add(CSceneObject* object);
    void InsertBefore(CSceneObject* object, CSceneObject* reference);
    void InsertAfter(CSceneObject* object, CSceneObject* reference);
    // Cancels a queued insertion (the object is deleted) or queues the removal.
    void Remove(CSceneObject* object);

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    // A click with the held item (empty when none); true when an object or a script took it.
    bool OnClick(const mv::core::CPoint& point, const char* item);
    // Visits count up to 2; started videos resume; the scripts hear that the scene is shown.
    void Activate();
    void Deactivate(bool stopVideos);

    void SaveState(CStateBuffer& buffer);
    // Reads to the reader's end, which must be where the scene's saved state ends: its objects'
    // states have no lengths, so only the level can tell (FindSavedStateEnds).
    bool LoadState(CStateReader& reader);
    // The objects the last loaded state held no record of, group children among them: they kept
    // the state they had.
    const std::vector<CSceneObject*>& GetObjectsNotInSave() const { return m_NotInSave; }
    // A save without this scene: none of its objects is in it.
    void MarkNotInSave();
    // Every clip object, group children among them, takes the look of its first update now.
    void PrepareClips();
    uint32_t GetStateSize() const;
    // Every place where a saved scene's state at the reader's position may end; nothing is read.
    static std::vector<size_t> FindSavedStateEnds(const CStateReader& reader);

    // Queries answered by the scene's scripts; false, null or 0 without scripts.
    CSceneObject* FindHintAction(const char* item, bool thisSceneOnly) const;
    bool UpdateHover(const mv::core::CPoint& point, const char* item);
    uint32_t GetHoverInfo(CSceneObject*& object) const;
    CScene* GetHoverTargetScene() const;
    int GetExitScenes(CScene** out, int capacity) const;
    int GetExitObjects(CSceneObject** out, int capacity) const;
    int GetExitMiniscenes(CScene** out, int capacity) const;
    int GetExitMinisceneObjects(CSceneObject** out, int capacity) const;
    CScene* FindNearestSceneWithAction(const char* item, int& distance) const;
    bool OnCheatClick(const mv::core::CPoint& point);
    void SetCheatsEnabled(bool enabled);

    // Called with each available action block's record text when an item is held over an object
    // that takes no action; nothing installs it in the game.
    using DebugHook = void (*)(const char* blockText);
    static void SetDebugHook(DebugHook hook);

private:
    struct SPendingInsert
    {
        CSceneObject* m_Object;
        CSceneObject* m_Reference;
        bool m_After;
    };

    void ApplyInserts();
    void ApplyRemovals();
    void SortByDepth();
    int IndexOf(const CSceneObject* object) const;
    CSceneObject* FindTyped(const char* id, int type, const char* typeWord, bool quiet, bool& found) const;
    void CallDebugHook(const CSceneObject* object) const;
    // Every video of the working list, and of its groups one level down.
    std::vector<CVideoObject*> GetVideos() const;

    mv::core::CFixedString m_Name;
    int64_t m_Guid = 0;
    mv::core::CPoint m_Size;
    mv::core::CRect m_WorkArea;
    uint32_t m_Flags = 0;
    std::vector<CSceneObject*> m_Objects;
    std::vector<CSceneObject*> m_Templates;
    uint32_t m_Visits = 0;
    scripts::CSceneScripts* m_Scripts = nullptr;
    CLevel* m_Level = nullptr;
    bool m_DepthSorting = false;
    std::vector<SPendingInsert> m_PendingInserts;
    std::vector<CSceneObject*> m_PendingRemovals;
    std::vector<CSceneObject*> m_NotInSave;

    // The object when `unsaved`, and its children (all of them when it is unsaved, else those its
    // group's save lacked), group by group.
    static void AddNotInSave(CSceneObject& object, bool unsaved, std::vector<CSceneObject*>& out);
    static void PrepareClips(CSceneObject& object);
};

} // namespace qe
