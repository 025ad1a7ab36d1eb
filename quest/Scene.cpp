/*
 * Manages one scene's objects. Init builds a template and a working clone per object record. The
 * working list (index 0 on top) changes only through queues that Update applies before it updates
 * every object and, when enabled, re-sorts by depth. Render draws from the bottom up and then the
 * scripts' overlay, and clicks walk from the top down. Saving writes a head of guids and depths,
 * then each object's state; loading matches states to objects by guid and records which objects
 * the save lacked. Most queries pass straight to the attached CSceneScripts.
 */
#include "quest/Scene.h"

#include "core/Log.h"
#include "core/MessageBox.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/ObjectFactory.h"
#include "quest/QuestRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/VideoObject.h"
#include "quest/scripts/SceneScripts.h"

#include <algorithm>
#include <cstring>

namespace qe
{

namespace
{

// Shared by every scene and set only through SetDebugHook.
CScene::DebugHook g_DebugHook = nullptr;

// Greater depth first; depths closer than a float step order by guid, greater first.
bool DrawsBefore(const CSceneObject* a, const CSceneObject* b)
{
    // True puts a ahead of b in the working list, nearer index 0 and so drawn later and on top:
    // depth -1 sorts ahead of depth -2.
    const float difference = a->GetDepth() - b->GetDepth();
    if (difference >= 1.1920929e-7f)
        return true;
    if (difference <= -1.1920929e-7f)
        return false;
    // Equal guids give false, which keeps the insertion sort stable.
    return a->GetGuid() > b->GetGuid();
}

// What a saved scene's state holds before its objects' states: the visits, and the objects' guids
// and depths in the order their states follow.
struct SSavedHead
{
    uint32_t visits = 0;
    std::vector<int64_t> guids;
    std::vector<float> depths;
};

// False for a failed read or for a count the remaining bytes cannot hold; head may then be partly
// filled.
bool ReadSavedHead(CStateReader& reader, SSavedHead& head)
{
    // Both words are read before the check, and a stream too short for them is caught by IsFailed.
    const uint32_t count = reader.ReadU32();
    head.visits = reader.ReadU32();
    // Each object takes 12 bytes in the list and at least 12 for its state.
    if (reader.IsFailed() || count > reader.GetRemaining() / 24)
        return false;
    // The lists fill in saved order, so guids[i] and depths[i] belong to the i-th saved state.
    for (uint32_t i = 0; i < count; ++i)
    {
        head.guids.push_back(reader.ReadI64());
        head.depths.push_back(reader.ReadF32());
    }
    return !reader.IsFailed();
}

} // namespace

CScene::CScene() = default;

CScene::~CScene()
{
    // The scene owns queued insertions, working objects and templates; a queued removal still in
    // the working list is freed once, by the second loop.
    for (const SPendingInsert& insert : m_PendingInserts)
        delete insert.m_Object;
    for (CSceneObject* object : m_Objects)
        delete object;
    for (CSceneObject* object : m_Templates)
        delete object;
}

void CScene::SetDebugHook(DebugHook hook)
{
    g_DebugHook = hook;
}

void CScene::Init(const SSceneRecord& record, CLevel* level)
{
    m_Level = level;
    m_Name = record.m_Id;
    m_Guid = record.m_Guid;
    m_Size = record.m_Size;
    m_WorkArea = record.m_WorkArea;
    m_Flags = record.m_Flags;
    // Leaves room for as many objects again as the record holds before the vector has to grow.
    m_Objects.reserve(record.m_Objects.size() * 2);
    // Depths run -1, -2, -3 in record order, so the first record's object has the greatest depth
    // and sorts to index 0, on top.
    float depth = -1.0f;
    for (const SObjectRecord& objectRecord : record.m_Objects)
    {
        std::unique_ptr<CSceneObject> object = CObjectFactory::Create(objectRecord, this);
        // A record the factory cannot build yields neither a template nor a working object and
        // uses up no depth.
        if (!object)
            continue;
        // The template stays untouched for CloneTemplate; only the clone enters the working list
        // and gets a depth.
        std::unique_ptr<CSceneObject> clone = object->Clone();
        clone->SetDepth(depth);
        depth -= 1.0f;
        m_Templates.push_back(object.release());
        m_Objects.push_back(clone.release());
    }
}

CSceneObject* CScene::FindObject(const char* id) const
{
    for (CSceneObject* object : m_Objects)
    {
        // The first object with the id wins; id must not be null.
        if (std::strcmp(object->GetId(), id) == 0)
            return object;
    }
    return nullptr;
}

CSceneObject* CScene::FindTyped(const char* id, int type, const char* typeWord, bool quiet, bool& found) const
{
    CSceneObject* object = FindObject(id);
    // Only the first object with the id is checked, so a same-id object of the right kind further
    // down is never returned.
    found = object && object->GetType() == type;
    if (found)
        return object;
    if (!quiet)
        mv::diag::ShowMessageBoxF("Error",
                                  "Can't find object or object has different type.\nId: '%s'  Type: '%s'  "
                                  "Scene: '%s'.",
                                  id, typeWord, m_Name.CStr());
    // Without a level the result is null; otherwise it is the level's null object for that kind.
    return m_Level ? m_Level->GetNullObject(type) : nullptr;
}

CImageObject* CScene::GetImage(const char* id) const
{
    bool found = false;
    return static_cast<CImageObject*>(FindTyped(id, kTypeImage, "Image", false, found));
}

CClipObject* CScene::GetClip(const char* id) const
{
    bool found = false;
    return static_cast<CClipObject*>(FindTyped(id, kTypeClip, "Clip", false, found));
}

CVideoObject* CScene::GetVideo(const char* id) const
{
    bool found = false;
    return static_cast<CVideoObject*>(FindTyped(id, kTypeVideo, "Video", false, found));
}

bool CScene::TryGetClip(const char* id, CClipObject*& out) const
{
    bool found = false;
    out = static_cast<CClipObject*>(FindTyped(id, kTypeClip, "Clip", true, found));
    return found;
}

bool CScene::TryGetVideo(const char* id, CVideoObject*& out) const
{
    bool found = false;
    out = static_cast<CVideoObject*>(FindTyped(id, kTypeVideo, "Video", true, found));
    return found;
}

CAreaObject* CScene::GetArea(const char* id) const
{
    bool found = false;
    return static_cast<CAreaObject*>(FindTyped(id, kTypeArea, "Area", false, found));
}

CGroupObject* CScene::GetGroup(const char* id) const
{
    bool found = false;
    return static_cast<CGroupObject*>(FindTyped(id, kTypeGroup, "Group", false, found));
}

bool CScene::TryGetImage(const char* id, CImageObject*& out) const
{
    bool found = false;
    out = static_cast<CImageObject*>(FindTyped(id, kTypeImage, "Image", true, found));
    return found;
}

bool CScene::TryGetArea(const char* id, CAreaObject*& out) const
{
    bool found = false;
    out = static_cast<CAreaObject*>(FindTyped(id, kTypeArea, "Area", true, found));
    return found;
}

bool CScene::TryGetGroup(const char* id, CGroupObject*& out) const
{
    bool found = false;
    out = static_cast<CGroupObject*>(FindTyped(id, kTypeGroup, "Group", true, found));
    return found;
}

std::unique_ptr<CSceneObject> CScene::CloneTemplate(const char* id) const
{
    for (const CSceneObject* object : m_Templates)
    {
        // Each call returns a fresh object that the caller owns; the template itself stays with
        // the scene.
        if (std::strcmp(object->GetId(), id) == 0)
            return object->Clone();
    }
    return nullptr;
}

int CScene::IndexOf(const CSceneObject* object) const
{
    const auto found = std::find(m_Objects.begin(), m_Objects.end(), object);
    return found == m_Objects.end() ? -1 : static_cast<int>(found - m_Objects.begin());
}

void CScene::Add(CSceneObject* object)
{
    // Null and objects already in the working list are ignored; queued objects are not checked,
    // but a second queued copy is skipped when the queue is applied.
    if (!object || IndexOf(object) >= 0)
        return;
    // An empty list takes the object at once; otherwise it is queued before the current front,
    // which puts it on top when the queue is applied.
    if (m_Objects.empty())
        m_Objects.push_back(object);
    else
        m_PendingInserts.push_back({object, m_Objects.front(), false});
}

void CScene::InsertBefore(CSceneObject* object, CSceneObject* reference)
{
    if (object)
        m_PendingInserts.push_back({object, reference, false});
}

void CScene::InsertAfter(CSceneObject* object, CSceneObject* reference)
{
    if (object)
        m_PendingInserts.push_back({object, reference, true});
}

void CScene::Remove(CSceneObject* object)
{
    // A queued object is cancelled rather than removed later: it is freed now and never enters the
    // list.
    const auto queued =
        std::find_if(m_PendingInserts.begin(), m_PendingInserts.end(),
                     [object](const SPendingInsert& insert) { return insert.m_Object == object; });
    if (queued != m_PendingInserts.end())
    {
        // The scene took the object when it was queued; nothing else holds it.
        delete queued->m_Object;
        m_PendingInserts.erase(queued);
        return;
    }
    // Queued only once, so ApplyRemovals cannot free the same object twice.
    if (std::find(m_PendingRemovals.begin(), m_PendingRemovals.end(), object) == m_PendingRemovals.end())
        m_PendingRemovals.push_back(object);
}

void CScene::ApplyInserts()
{
    std::vector<SPendingInsert> inserts;
    // The queue is emptied before it is walked, so m_PendingInserts is left empty afterwards.
    inserts.swap(m_PendingInserts);
    for (const SPendingInsert& insert : inserts)
    {
        // An object already in the list, such as one queued twice, is skipped.
        if (IndexOf(insert.m_Object) >= 0)
            continue;
        const int reference = IndexOf(insert.m_Reference);
        // A reference that is null or not in the list sends the object to the end, the bottom.
        // With the reference at index 2, before inserts at 2 and after inserts at 3.
        const size_t position =
            reference < 0 ? m_Objects.size() : static_cast<size_t>(reference) + (insert.m_After ? 1 : 0);
        m_Objects.insert(m_Objects.begin() + static_cast<std::ptrdiff_t>(position), insert.m_Object);
    }
}

void CScene::ApplyRemovals()
{
    std::vector<CSceneObject*> removals;
    removals.swap(m_PendingRemovals);
    for (CSceneObject* object : removals)
    {
        const int index = IndexOf(object);
        // A pointer not in the working list is neither erased nor deleted.
        if (index < 0)
            continue;
        m_Objects.erase(m_Objects.begin() + index);
        // Erased first and then freed, so the list never holds a freed pointer.
        delete object;
    }
}

// An insertion sort: stable and in place like a merge sort would be, without the buffer a merge
// sort allocates every frame, and quick on the nearly sorted list the last frame left.
void CScene::SortByDepth()
{
    for (size_t i = 1; i < m_Objects.size(); ++i)
    {
        CSceneObject* object = m_Objects[i];
        size_t place = i;
        // Shifts only while the object strictly sorts ahead, so equal objects keep their order.
        for (; place > 0 && DrawsBefore(object, m_Objects[place - 1]); --place)
            m_Objects[place] = m_Objects[place - 1];
        m_Objects[place] = object;
    }
}

void CScene::Update()
{
    // Inserts run before removals, so a reference queued for removal still places the new object.
    // Changes queued by objects during the loop wait for the next Update.
    ApplyInserts();
    ApplyRemovals();
    for (size_t i = 0; i < m_Objects.size(); ++i)
        m_Objects[i]->Update();
    if (m_DepthSorting)
        SortByDepth();
}

void CScene::Render(mv::graphics::CRenderer& renderer)
{
    // Reverse order draws the last index first and index 0 last, on top; the scripts' overlay then
    // goes over every object.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
    {
        if ((*object)->IsVisible())
            (*object)->Draw(renderer);
    }
    if (m_Scripts)
        m_Scripts->RenderOverlay(renderer);
}

bool CScene::OnClick(const mv::core::CPoint& point, const char* item)
{
    // Without scripts no click reaches any object.
    if (!m_Scripts)
        return false;
    const char* held = item ? item : "";
    // Walks from the top down. An active hit object first handles the click itself, then the
    // scripts try an action with the held item; otherwise the click falls through to objects
    // below.
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        CSceneObject* object = m_Objects[i];
        if (!object->HitTest(point))
            continue;
        if (object->IsActive() && object->OnClick(point))
            return true;
        if (m_Scripts->TryAction(object, held))
            return true;
        // The hook runs only when it is installed and an item is held, for every hit object that
        // took no action.
        if (g_DebugHook && held[0] != '\0')
            CallDebugHook(object);
    }
    return false;
}

void CScene::CallDebugHook(const CSceneObject* object) const
{
    // Makes one call per action text the scripts report for the object.
    for (const char* text : m_Scripts->GetActionTextsOn(object))
        g_DebugHook(text);
}

std::vector<CVideoObject*> CScene::GetVideos() const
{
    std::vector<CVideoObject*> videos;
    for (CSceneObject* object : m_Objects)
    {
        // A group itself is not collected, only its direct children; groups nested inside a group
        // are not searched.
        if (object->GetType() == kTypeVideo)
            videos.push_back(static_cast<CVideoObject*>(object));
        if (object->GetType() != kTypeGroup)
            continue;
        for (CSceneObject* child : static_cast<CGroupObject*>(object)->GetChildren())
        {
            if (child->GetType() == kTypeVideo)
                videos.push_back(static_cast<CVideoObject*>(child));
        }
    }
    return videos;
}

void CScene::Activate()
{
    // Visits saturate: 0 before the first activation, 1 after it, and 2 after any later one.
    if (m_Visits < 2)
        ++m_Visits;
    for (CVideoObject* video : GetVideos())
        video->ResumeIfStarted();
    if (m_Scripts)
        m_Scripts->SetShown(true);
}

void CScene::Deactivate(bool stopVideos)
{
    // With stopVideos false the videos keep playing; the scripts are told the scene is hidden
    // either way.
    if (stopVideos)
    {
        for (CVideoObject* video : GetVideos())
            video->Suspend();
    }
    if (m_Scripts)
        m_Scripts->SetShown(false);
}

uint32_t CScene::GetStateSize() const
{
    // Counts 8 bytes for object count and visits, then per object 12 for guid and depth plus its
    // own state: two base objects give 8 + 2 × (12 + 12) = 56.
    uint32_t size = 8;
    for (const CSceneObject* object : m_Objects)
        size += 12 + object->GetStateSize();
    return size;
}

void CScene::SaveState(CStateBuffer& buffer)
{
    // Sorted first so the states are written in depth order.
    if (m_DepthSorting)
        SortByDepth();
    // The head (count, visits, then guid and depth per object) is followed by the objects' states
    // in the same order.
    buffer.WriteU32(static_cast<uint32_t>(m_Objects.size()));
    buffer.WriteU32(m_Visits);
    for (const CSceneObject* object : m_Objects)
    {
        buffer.WriteI64(object->GetGuid());
        buffer.WriteF32(object->GetDepth());
    }
    for (const CSceneObject* object : m_Objects)
        object->SaveState(buffer);
}

bool CScene::LoadState(CStateReader& reader)
{
    SSavedHead head;
    std::vector<SStateSpan> spans;
    // FindObjectStateSpans, given the head's count and guids, yields the spans; a failure here
    // returns before the scene is changed.
    if (!ReadSavedHead(reader, head) ||
        !reader.FindObjectStateSpans(static_cast<uint32_t>(head.guids.size()), head.guids, spans))
        return false;
    m_Visits = head.visits;
    // Objects are known by their guids: one the save lacks keeps its state and place, one the quest
    // no longer has is passed over. The states follow in the saved order, which need not be the
    // order the depths sort into: each goes to the first object of its guid not yet loaded.
    std::vector<CSceneObject*> pending = m_Objects;
    for (size_t i = 0; i < spans.size(); ++i)
    {
        const int64_t guid = spans[i].guid;
        const auto object = std::find_if(pending.begin(), pending.end(),
                                         [guid](const CSceneObject* o) { return o->GetGuid() == guid; });
        if (object == pending.end())
        {
            mv::core::CLog::Instance().Write(
                "quest", 1, "scene '%s': a saved object is no longer in the quest", m_Name.CStr());
            continue;
        }
        // A state that fails to load aborts with false; objects loaded before it keep their new
        // state.
        if (!(*object)->LoadSpan(reader, spans[i]))
            return false;
        (*object)->SetDepth(head.depths[i]);
        pending.erase(object);
    }
    for (const CSceneObject* object : pending)
        mv::core::CLog::Instance().Write("quest", 1, "object '%s' is not in the save; it starts afresh",
                                         object->GetFullName().c_str());
    // Rebuilt from scratch on each load, with group children included through AddNotInSave.
    m_NotInSave.clear();
    for (CSceneObject* object : m_Objects)
    {
        const bool unsaved = std::find(pending.begin(), pending.end(), object) != pending.end();
        AddNotInSave(*object, unsaved, m_NotInSave);
    }
    // Leaves the reader at its end, where the scene's state must end.
    reader.Skip(reader.GetRemaining());
    // Loaded depths may change the order, so the list is sorted whether or not depth sorting is
    // on.
    SortByDepth();
    return true;
}

void CScene::MarkNotInSave()
{
    // Every object, and every group child at any depth, counts as unsaved.
    m_NotInSave.clear();
    for (CSceneObject* object : m_Objects)
        AddNotInSave(*object, true, m_NotInSave);
}

void CScene::AddNotInSave(CSceneObject& object, bool unsaved, std::vector<CSceneObject*>& out)
{
    if (unsaved)
        out.push_back(&object);
    if (object.GetType() != kTypeGroup)
        return;
    const CGroupObject& group = static_cast<const CGroupObject&>(object);
    for (CSceneObject* child : group.GetChildren())
    {
        const std::vector<CSceneObject*>& children = group.GetChildrenNotInSave();
        // A child is unsaved when its parent is, or when its group lists it as missing from the
        // group's save; nested groups recurse the same way.
        AddNotInSave(*child, unsaved || std::find(children.begin(), children.end(), child) != children.end(),
                     out);
    }
}

void CScene::PrepareClips()
{
    for (CSceneObject* object : m_Objects)
        PrepareClips(*object);
}

void CScene::PrepareClips(CSceneObject& object)
{
    // Unlike GetVideos, this descends through groups at every depth.
    if (object.GetType() == kTypeClip)
        static_cast<CClipObject&>(object).PrepareOnce();
    if (object.GetType() != kTypeGroup)
        return;
    for (CSceneObject* child : static_cast<const CGroupObject&>(object).GetChildren())
        PrepareClips(*child);
}

std::vector<size_t> CScene::FindSavedStateEnds(const CStateReader& reader)
{
    // Reads from a copy, so the caller's reader keeps its position; a head that cannot be read
    // gives no ends.
    CStateReader head = reader;
    SSavedHead saved;
    if (!ReadSavedHead(head, saved))
        return {};
    return head.FindObjectStateEnds(static_cast<uint32_t>(saved.guids.size()), saved.guids);
}

CSceneObject* CScene::FindHintAction(const char* item, bool thisSceneOnly) const
{
    return m_Scripts ? m_Scripts->FindHintTarget(item, thisSceneOnly) : nullptr;
}

bool CScene::UpdateHover(const mv::core::CPoint& point, const char* item)
{
    return m_Scripts && m_Scripts->UpdateHover(point, item);
}

uint32_t CScene::GetHoverInfo(CSceneObject*& object) const
{
    object = nullptr;
    return m_Scripts ? m_Scripts->GetHoverInfo(object) : 0;
}

CScene* CScene::GetHoverTargetScene() const
{
    return m_Scripts ? m_Scripts->GetHoverTargetScene() : nullptr;
}

int CScene::GetExitScenes(CScene** out, int capacity) const
{
    return m_Scripts ? m_Scripts->GetExitScenes(out, capacity) : 0;
}

int CScene::GetExitObjects(CSceneObject** out, int capacity) const
{
    return m_Scripts ? m_Scripts->GetExitObjects(out, capacity) : 0;
}

int CScene::GetExitMiniscenes(CScene** out, int capacity) const
{
    return m_Scripts ? m_Scripts->GetExitMiniscenes(out, capacity) : 0;
}

int CScene::GetExitMinisceneObjects(CSceneObject** out, int capacity) const
{
    return m_Scripts ? m_Scripts->GetExitMinisceneObjects(out, capacity) : 0;
}

CScene* CScene::FindNearestSceneWithAction(const char* item, int& distance) const
{
    // Starts at the largest int and stays there when the scene has no scripts.
    distance = 2147483647;
    return m_Scripts ? m_Scripts->FindNearestSceneWithAction(item, distance) : nullptr;
}

bool CScene::OnCheatClick(const mv::core::CPoint& point)
{
    return m_Scripts && m_Scripts->CheatClick(point);
}

void CScene::SetCheatsEnabled(bool enabled)
{
    if (m_Scripts)
        m_Scripts->SetCheatsEnabled(enabled);
}

} // namespace qe
