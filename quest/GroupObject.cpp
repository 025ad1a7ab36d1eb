/*
 * A scene object that owns its children by raw pointer; they are created from the record's
 * children, cloned deeply and deleted with the group. Update, hit tests and the transform setters
 * go to every child, the getters read the first child, and drawing runs from last to first. Saved
 * state is the base state, a child count and each child's state, and loading matches children to
 * saved spans by guid. The typed finders look a child up by id and type, falling back to the
 * object GetNullObject gives for that type.
 */
#include "quest/GroupObject.h"

#include "core/Log.h"
#include "core/MessageBox.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/ObjectFactory.h"
#include "quest/QuestRecords.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/VideoObject.h"

#include <algorithm>
#include <cstring>

namespace qe
{

CGroupObject::CGroupObject(CScene* scene) : CSceneObject(scene) {}

CGroupObject::CGroupObject(const CGroupObject& other) : CSceneObject(other)
{
    // Each child is cloned, so the copy owns children of its own.
    for (const CSceneObject* child : other.m_Children)
        m_Children.push_back(child->Clone().release());
}

CGroupObject::~CGroupObject()
{
    for (CSceneObject* child : m_Children)
        delete child;
}

std::unique_ptr<CSceneObject> CGroupObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CGroupObject(*this));
}

void CGroupObject::Load(const SObjectRecord& record)
{
    SetRecord(&record);
    for (const SObjectRecord& childRecord : record.m_Children)
    {
        // A record for which the factory yields nothing is left out.
        if (std::unique_ptr<CSceneObject> child = CObjectFactory::Create(childRecord, GetScene()))
            m_Children.push_back(child.release());
    }
}

void CGroupObject::Update()
{
    for (CSceneObject* child : m_Children)
        child->Update();
}

bool CGroupObject::HitTest(const mv::core::CPoint& point)
{
    for (CSceneObject* child : m_Children)
    {
        // Children are tried from first to last, active ones only; the drawing order puts the
        // first child on top.
        if (child->IsActive() && child->HitTest(point))
            return true;
    }
    return false;
}

void CGroupObject::SetPosition(float x, float y)
{
    // Each child gets the same position, not an offset from the group; SetSize and SetAngle work
    // the same way.
    for (CSceneObject* child : m_Children)
        child->SetPosition(x, y);
}

mv::core::CPointF CGroupObject::GetPosition() const
{
    // The first child stands for the group; with no children the result is a default point.
    return m_Children.empty() ? mv::core::CPointF() : m_Children.front()->GetPosition();
}

mv::core::CPointF CGroupObject::GetSize() const
{
    return m_Children.empty() ? mv::core::CPointF() : m_Children.front()->GetSize();
}

void CGroupObject::SetSize(float width, float height)
{
    for (CSceneObject* child : m_Children)
        child->SetSize(width, height);
}

float CGroupObject::GetAngle() const
{
    return m_Children.empty() ? 0.0f : m_Children.front()->GetAngle();
}

void CGroupObject::SetAngle(float radians)
{
    for (CSceneObject* child : m_Children)
        child->SetAngle(radians);
}

void CGroupObject::SaveState(CStateBuffer& buffer) const
{
    // The layout is the base state, then the child count, then each child's state in order.
    CSceneObject::SaveState(buffer);
    buffer.WriteU32(static_cast<uint32_t>(m_Children.size()));
    for (const CSceneObject* child : m_Children)
        child->SaveState(buffer);
}

bool CGroupObject::LoadState(CStateReader& reader)
{
    if (!CSceneObject::LoadState(reader))
        return false;
    const uint32_t count = reader.ReadU32();
    std::vector<SStateSpan> spans;
    if (reader.IsFailed() || !reader.FindObjectStateSpans(count, {}, spans))
        return false;
    // Children are known by their guids: one the save lacks keeps its state, one the quest no longer
    // has is passed over.
    std::vector<CSceneObject*> pending = m_Children;
    for (const SStateSpan& span : spans)
    {
        const auto child = std::find_if(pending.begin(), pending.end(),
                                        [&span](const CSceneObject* c) { return c->GetGuid() == span.guid; });
        if (child == pending.end())
        {
            mv::core::CLog::Instance().Write(
                "quest", 1, "group '%s': a saved child is no longer in the quest", GetFullName().c_str());
            continue;
        }
        // If a child fails to load its span, the whole group fails.
        if (!(*child)->LoadSpan(reader, span))
            return false;
        pending.erase(child);
    }
    // Children that the save lacked are kept in m_NotInSave.
    m_NotInSave = std::move(pending);
    // The reader is left at its end, past any span that matched no child.
    reader.Skip(reader.GetRemaining());
    return true;
}

uint32_t CGroupObject::GetStateSize() const
{
    // The size is a fixed 16 for the group's own part plus each child's size.
    uint32_t size = 16;
    for (const CSceneObject* child : m_Children)
        size += child->GetStateSize();
    return size;
}

void CGroupObject::Render(mv::graphics::CRenderer& renderer)
{
    // The last child is drawn first, so the first child ends up on top, matching the hit test
    // order.
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
    {
        if ((*child)->IsVisible())
            (*child)->Draw(renderer);
    }
}

CSceneObject* CGroupObject::FindChild(const char* id) const
{
    for (CSceneObject* child : m_Children)
    {
        if (std::strcmp(child->GetId(), id) == 0)
            return child;
    }
    return nullptr;
}

CSceneObject* CGroupObject::FindTyped(const char* id, int type, const char* typeWord, bool quiet,
                                      bool& found) const
{
    CSceneObject* child = FindChild(id);
    // found needs both the id and the type to match, so a child with this id but another type
    // counts as missing.
    found = child && child->GetType() == type;
    if (found)
        return child;
    if (!quiet)
        mv::diag::ShowMessageBoxF("Error",
                                  "Can't find object or object has different type.\nId: '%s'  Type: '%s'  "
                                  "Scene: '%s'.",
                                  id, typeWord, GetId());
    // On a miss, the object GetNullObject gives for the type is returned, or null when there is no
    // scene.
    return GetScene() ? GetScene()->GetLevel()->GetNullObject(type) : nullptr;
}

CImageObject* CGroupObject::GetImage(const char* id) const
{
    bool found = false;
    // Get* reports a miss in a message box; TryGet* stays quiet and returns found, with out set to
    // the same fallback.
    return static_cast<CImageObject*>(FindTyped(id, kTypeImage, "Image", false, found));
}

CClipObject* CGroupObject::GetClip(const char* id) const
{
    bool found = false;
    return static_cast<CClipObject*>(FindTyped(id, kTypeClip, "Clip", false, found));
}

CVideoObject* CGroupObject::GetVideo(const char* id) const
{
    bool found = false;
    return static_cast<CVideoObject*>(FindTyped(id, kTypeVideo, "Video", false, found));
}

bool CGroupObject::TryGetClip(const char* id, CClipObject*& out) const
{
    bool found = false;
    out = static_cast<CClipObject*>(FindTyped(id, kTypeClip, "Clip", true, found));
    return found;
}

bool CGroupObject::TryGetVideo(const char* id, CVideoObject*& out) const
{
    bool found = false;
    out = static_cast<CVideoObject*>(FindTyped(id, kTypeVideo, "Video", true, found));
    return found;
}

CAreaObject* CGroupObject::GetArea(const char* id) const
{
    bool found = false;
    return static_cast<CAreaObject*>(FindTyped(id, kTypeArea, "Area", false, found));
}

bool CGroupObject::TryGetImage(const char* id, CImageObject*& out) const
{
    bool found = false;
    out = static_cast<CImageObject*>(FindTyped(id, kTypeImage, "Image", true, found));
    return found;
}

bool CGroupObject::TryGetArea(const char* id, CAreaObject*& out) const
{
    bool found = false;
    out = static_cast<CAreaObject*>(FindTyped(id, kTypeArea, "Area", true, found));
    return found;
}

CSceneObject* CGroupObject::GetFirstActiveChild() const
{
    for (CSceneObject* child : m_Children)
    {
        if (child->IsActive())
            return child;
    }
    return nullptr;
}

} // namespace qe
