/*
 * Builds a playable clip from one library record and passes play, time, mute and resource calls on
 * to each object it owns. Load clears the clip, finds the record, refuses to go on past the
 * nesting limit, builds every path first and then the other objects so their path names resolve,
 * and then sets time 0 and plays. Placement is used in one of two ways. Draw turns it into a
 * renderer matrix, or, for clips with an absolute transform, SetPosition, SetSize and SetRotation
 * move the objects directly and BuildTransform hands the placement to keypoint processing. Copies
 * clone each object and bind it again, by name, to the copy's own paths.
 */
#include "anim/Clip.h"

#include "anim/ClipTransform.h"
#include "anim/ClipViewObject.h"
#include "anim/ClipsLoader.h"
#include "anim/ImageObject.h"
#include "anim/ParticleObject.h"
#include "anim/TextObject.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "graphics/Renderer.h"

namespace mv::misc::anim
{

using mv::core::CPointF;

namespace
{

// Shared by all clips. LoadObjects reads it to decide whether records marked not visible are still
// built.
bool g_ShowHiddenObjects = false;
// The number of Load calls now past their nesting check and not yet returned. Load stops once this
// reaches kMaxNesting.
int g_LoadDepth = 0;

// a / b, or 1 when b is 0: a definition without extent is not scaled.
float Ratio(float a, float b)
{
    // Example: a size of 200 over a rect width of 100 gives a factor of 2.
    return b != 0.0f ? a / b : 1.0f;
}

// Turns one mirror bit into a scale factor: a set bit gives -1, which flips that axis.
float Sign(bool negative)
{
    return negative ? -1.0f : 1.0f;
}

// The caller owns the new object. Path records and unknown types give nullptr, so LoadObjects
// skips them in its object pass; paths are built in a separate pass.
CClipObject* MakeObject(uint32_t type)
{
    switch (type)
    {
    case kObjectImage:
        return new CImageObject();
    case kObjectParticle:
        return new CParticleObject();
    case kObjectClip:
        return new CClipViewObject();
    case kObjectText:
        return new CTextObject();
    default:
        return nullptr;
    }
}

// Counts the clips being loaded inside each other for as long as it lives.
class CLoadDepth
{
public:
    // Scoped, so the count drops again on every way out of Load, including the early returns after
    // it and any exception.
    CLoadDepth() { ++g_LoadDepth; }
    ~CLoadDepth() { --g_LoadDepth; }
    CLoadDepth(const CLoadDepth&) = delete;
    CLoadDepth& operator=(const CLoadDepth&) = delete;
};

} // namespace

// An empty name never matches, so an object with no path name gets no path. The returned pointer
// points into the vector and stays valid only while the vector does not reallocate.
CPathObject* CClip::LoadPathHelper::FindPath(const mv::core::CFixedString& name)
{
    if (name.IsEmpty())
        return nullptr;
    for (CPathObject& path : m_Paths)
    {
        if (path.GetName() == name.CStr())
            return &path;
    }
    return nullptr;
}

// Members start from their defaults, then CopyFrom fills them; the copy does not share any object
// with the source.
CClip::CClip(const CClip& other)
{
    CopyFrom(other);
}

CClip& CClip::operator=(const CClip& other)
{
    // Without this check, Clear would delete the objects that CopyFrom is about to clone.
    if (this != &other)
    {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

void CClip::CopyFrom(const CClip& other)
{
    m_Rect = other.m_Rect;
    m_Record = other.m_Record;
    m_Position = other.m_Position;
    m_Size = other.m_Size;
    m_Rotation = other.m_Rotation;
    m_Color = other.m_Color;
    m_MirrorFlags = other.m_MirrorFlags;
    m_Additive = other.m_Additive;
    m_Muted = other.m_Muted;
    m_AbsoluteTransform = other.m_AbsoluteTransform;
    // Path objects are copied in place (never assigned): their segments refer to their own points.
    m_Paths.reserve(other.m_Paths.size());
    for (const CPathObject& path : other.m_Paths)
        m_Paths.emplace_back(path);
    // Each object is cloned on its own. A clone that still pointed at the source's path would
    // dangle once the source is gone, so it is bound again, by name, to this clip's path with the
    // same name. If several paths share a name, the first one wins.
    m_Objects.reserve(other.m_Objects.size());
    for (const CClipObject* object : other.m_Objects)
    {
        CClipObject* copy = object->Clone();
        if (object->GetPath() != nullptr)
            copy->SetPath(FindPath(object->GetPath()->GetName().CStr()));
        m_Objects.push_back(copy);
    }
}

CClip::~CClip()
{
    DeleteObjects();
}

// The clip owns its objects and deletes them here. Paths are values in m_Paths and are not
// touched.
void CClip::DeleteObjects()
{
    for (CClipObject* object : m_Objects)
        delete object;
    m_Objects.clear();
}

void CClip::Clear()
{
    DeleteObjects();
    // Paths go after the objects, because objects hold pointers into m_Paths.
    m_Paths.clear();
}

void CClip::SetShowHiddenObjects(bool show)
{
    g_ShowHiddenObjects = show;
}

bool CClip::Load(const mv::core::CFixedString& id, bool reset)
{
    // Clearing first means a failed load leaves an empty clip that keeps its old rectangle and
    // placement.
    Clear();
    const SClipRecord* record = ClipsLoader::Instance().Find(id);
    if (record == nullptr)
        return false;
    // The check runs before CLoadDepth is created, so a refused load does not add to the depth.
    if (g_LoadDepth >= kMaxNesting)
    {
        mv::core::CLog::Instance().Write("anim", 3, "Clip '%s' nests deeper than %d clips; not loaded",
                                         id.CStr(), kMaxNesting);
        return false;
    }
    // Stays alive until Load returns. It covers LoadObjects and every Load started from within it.
    CLoadDepth depth;
    m_Record = record;
    m_AbsoluteTransform = (record->m_Flags & SClipRecord::kFlagAbsoluteTransform) != 0;
    m_Rect = record->m_Rect;
    LoadObjects(record);
    // With reset, the size becomes the rect's own size, so Ratio gives 1 and the definition shows
    // unscaled at the origin.
    if (reset)
    {
        m_Position = CPointF();
        m_Size = CPointF(m_Rect.width, m_Rect.height);
        m_Rotation = 0.0f;
        m_Color = mv::core::CColor();
        m_Additive = false;
        m_MirrorFlags = 0;
        m_Muted = false;
    }
    // SetTime(0) applies each object's state at time 0. Play then sets the last processed time to
    // elapsed - 1, so a keypoint at the current time fires on the next Update.
    SetTime(0);
    Play();
    return true;
}

// Paths first, so that every other object finds its path while it loads.
void CClip::LoadObjects(const SClipRecord* record)
{
    size_t pathCount = 0;
    for (const SClipObjectRecord* o = record->FirstObject(); !SClipRecord::IsEnd(o); o = o->Next())
        pathCount += o->m_Type == kObjectPath ? 1 : 0;
    // The reserve must match the number of paths added below. If emplace_back reallocated, every
    // path pointer already handed out through the helper would dangle.
    m_Paths.reserve(pathCount);
    LoadPathHelper paths(m_Paths);
    for (const SClipObjectRecord* o = record->FirstObject(); !SClipRecord::IsEnd(o); o = o->Next())
    {
        if (o->m_Type == kObjectPath)
        {
            // Path records are built whatever their visible flag says, so hidden objects that are
            // shown later still find their paths.
            m_Paths.emplace_back();
            m_Paths.back().LoadFromRecord(o, paths);
        }
    }
    for (const SClipObjectRecord* o = record->FirstObject(); !SClipRecord::IsEnd(o); o = o->Next())
    {
        // Hidden records are skipped unless SetShowHiddenObjects(true) is in effect when the clip
        // loads; changing the flag later does not rebuild clips that are already loaded.
        if (o->m_Visible == 0 && !g_ShowHiddenObjects)
            continue;
        CClipObject* object = MakeObject(o->m_Type);
        if (object == nullptr)
            continue;
        object->LoadFromRecord(o, paths);
        m_Objects.push_back(object);
    }
}

void CClip::Play()
{
    for (CClipObject* object : m_Objects)
        object->Play();
}

void CClip::Pause()
{
    for (CClipObject* object : m_Objects)
        object->Pause();
}

void CClip::Stop()
{
    for (CClipObject* object : m_Objects)
        object->Stop();
}

void CClip::Seek(int32_t ms)
{
    // Built once per call and shared by all objects; for a clip without an absolute transform it
    // is the identity.
    const CClipTransform transform = BuildTransform();
    for (CClipObject* object : m_Objects)
        object->Seek(ms, true, transform);
}

void CClip::SetTime(int32_t ms)
{
    const CClipTransform transform = BuildTransform();
    for (CClipObject* object : m_Objects)
        object->SetTime(ms, true, transform);
}

void CClip::Update()
{
    const CClipTransform transform = BuildTransform();
    for (CClipObject* object : m_Objects)
    {
        // Each object's own Update runs before its keypoints, so keypoint processing sees the
        // state Update leaves.
        object->Update();
        object->UpdateKeypoints(transform);
    }
}

void CClip::SetMuted(bool muted)
{
    // The flag is stored for IsMuted and copies; it is passed on only to objects that already
    // exist.
    m_Muted = muted;
    for (CClipObject* object : m_Objects)
        object->SetMuted(muted);
}

void CClip::StopSounds()
{
    for (CClipObject* object : m_Objects)
        object->StopSounds();
}

void CClip::ReloadResources()
{
    for (CClipObject* object : m_Objects)
        object->ReloadResources();
    for (CPathObject& path : m_Paths)
        path.ReloadResources();
}

CClipTransform CClip::BuildTransform() const
{
    CClipTransform transform;
    // Only clips with an absolute transform get a real transform. The others are placed as a whole
    // in Draw.
    if (!m_AbsoluteTransform)
        return transform;
    // Example: a rect of 100x50 at (10,20), a size of 200x50 and mirror bit 1 give a scale of
    // (-2,1) and an origin offset of (-40,-5).
    transform.m_Scale = CPointF(Ratio(m_Size.x, m_Rect.width) * Sign(m_MirrorFlags & 1),
                                Ratio(m_Size.y, m_Rect.height) * Sign(m_MirrorFlags & 2));
    transform.m_Translation = m_Position;
    transform.m_OriginOffset = CPointF(m_Rect.x - m_Rect.width / 2.0f, m_Rect.y - m_Rect.height / 2.0f);
    transform.m_Rotation = m_Rotation;
    transform.m_Identity = false;
    return transform;
}

void CClip::Draw(mv::graphics::CRenderer& renderer)
{
    // An empty clip changes no renderer state.
    if (m_Objects.empty())
        return;
    mv::graphics::CRenderStateScope scope(&renderer);
    using mv::core::Matrix3;
    // Steps, left to right: move the point (x + w/2, y + h/2) to the origin, scale with mirroring,
    // rotate, then move to m_Position.
    const Matrix3 placement =
        Matrix3::Translation(-m_Rect.x - m_Rect.width / 2.0f, -m_Rect.y - m_Rect.height / 2.0f) *
        Matrix3::Scaling(Ratio(m_Size.x, m_Rect.width) * Sign(m_MirrorFlags & 1),
                         Ratio(m_Size.y, m_Rect.height) * Sign(m_MirrorFlags & 2)) *
        Matrix3::Rotation(m_Rotation) * Matrix3::Translation(m_Position.x, m_Position.y);
    const mv::core::CQuad rect(m_Rect);
    if (!m_AbsoluteTransform)
    {
        // Here the objects hold definition coordinates, so the whole placement also applies to
        // their drawing.
        renderer.MultiplyTransform(placement);
        renderer.SetClipRect(rect);
    }
    else
    {
        // The objects already hold placement space; only the clip region is placed.
        renderer.PushTransform();
        renderer.MultiplyTransform(placement);
        renderer.SetClipRect(rect);
        // The pop drops the placement again, so objects draw with the transform that was in place
        // before the push; the clip rect set above stays.
        renderer.PopTransform();
    }
    // The clip colour multiplies the renderer's current colour, so colours of nested clips
    // combine.
    renderer.SetColor(renderer.GetColor().Modulated(m_Color));
    if (m_Additive)
        renderer.SetBlendMode(3);
    for (CClipObject* object : m_Objects)
        object->Draw(renderer);
}

void CClip::SetPosition(const CPointF& position)
{
    // The delta uses the old m_Position, so this must come before the assignment. Example: moving
    // from (10,0) to (15,5) moves each object by (5,5).
    if (m_AbsoluteTransform)
        MoveObjects(position - m_Position);
    m_Position = position;
}

void CClip::SetSize(const CPointF& size)
{
    // ScaleObjects reads the old m_Size as the base of its ratio, so it must run before m_Size
    // changes.
    if (m_AbsoluteTransform)
        ScaleObjects(size);
    m_Size = size;
}

void CClip::SetRotation(float rotation)
{
    // Example: going from 30 to 45 turns each object by 15 about the clip position.
    if (m_AbsoluteTransform)
        RotateObjects(rotation - m_Rotation);
    m_Rotation = rotation;
}

void CClip::MoveObjects(const CPointF& delta)
{
    for (CClipObject* object : m_Objects)
        object->SetPositionOnPath(object->GetPosition() + delta);
}

// The vertical mirror flag goes with x and the horizontal with y here, the reverse of Draw's pairing;
// objects that keypoints place are placed through the clip transform at their next keypoint anyway.
void CClip::ScaleObjects(const CPointF& newSize)
{
    // Example: an old width of 100 and a new width of 150 give 1.5; an old width of 0 gives 1, so
    // nothing scales.
    const float fx = Ratio(newSize.x, m_Size.x) * Sign(m_MirrorFlags & 2);
    const float fy = Ratio(newSize.y, m_Size.y) * Sign(m_MirrorFlags & 1);
    const float r = m_Rotation;
    for (CClipObject* object : m_Objects)
    {
        // The corners are turned into a frame that follows the object's rotation relative to the
        // clip, scaled per axis there, and then turned back.
        const float a = object->GetRotation() - r;
        mv::core::CQuad quad = object->GetQuad();
        for (CPointF& corner : quad.corners)
        {
            const CPointF turned = RotatePoint(corner, a);
            corner = RotatePoint(CPointF(turned.x * fx, turned.y * fy), -a);
        }
        object->SetQuad(quad);
        // The object's offset from the clip position is turned into the clip's frame, scaled
        // there, and turned back, so objects spread or gather around m_Position.
        const CPointF d = RotatePoint(object->GetPosition() - m_Position, -r);
        object->SetPositionOnPath(m_Position + RotatePoint(CPointF(d.x * fx, d.y * fy), r));
    }
}

void CClip::RotateObjects(float delta)
{
    for (CClipObject* object : m_Objects)
    {
        object->SetRotation(object->GetRotation() + delta);
        // Turns the object about m_Position. SetPositionOnPath moves a snapped object back onto
        // its path.
        object->SetPositionOnPath(m_Position + RotatePoint(object->GetPosition() - m_Position, delta));
    }
}

CClipObject* CClip::FindObject(const char* name) const
{
    for (CClipObject* object : m_Objects)
    {
        // This is a linear search, so the first object with the name wins.
        if (object->GetName() == name)
            return object;
    }
    return nullptr;
}

CPathObject* CClip::FindPath(const char* name)
{
    for (CPathObject& path : m_Paths)
    {
        if (path.GetName() == name)
            return &path;
    }
    return nullptr;
}

const void* CClip::GetDefinition() const
{
    // Points at the record's id field, which serves as the definition's identity.
    return m_Record != nullptr ? static_cast<const void*>(&m_Record->m_Id) : EmptyRecord();
}

} // namespace mv::misc::anim
