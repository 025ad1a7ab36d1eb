#pragma once

#include "anim/ClipObject.h"
#include "anim/PathObject.h"
#include "core/Color.h"
#include "core/RectF.h"
#include "core/VectorCursor.h"

#include <vector>

namespace mv::misc::anim
{

class CClipTransform;

// A playable instance of one clip definition of the clip library: its objects (images, texts,
// particle systems, nested clips) and the paths they follow, placed by a position (where the
// definition rectangle's centre goes), a size, a rotation and mirror flags, and coloured. Each object
// keeps its own play state and clock; the clip hands every call on to them. Main thread only.
class CClip
{
public:
    // Clips nest through clip-view objects; a clip that (through others) shows itself stops here.
    static constexpr int kMaxNesting = 16;

    CClip() = default;
    // The copy has its own objects, which follow the copy's own paths.
    CClip(const CClip& other);
    CClip& operator=(const CClip& other);
    ~CClip();

    void DeleteObjects();
    void Clear();

    // Builds the clip from its definition and starts it at time 0; false (and an empty clip, with the
    // old rectangle and placement) when the library lacks the id. With reset the placement becomes the
    // definition's own.
    bool Load(const mv::core::CFixedString& id, bool reset);
    void Play();
    void Pause();
    void Stop();
    // Sets every object's time and fires exactly the keypoints at `ms`.
    void Seek(int32_t ms);
    // Sets every object's time; a playing object fires every keypoint passed on the way.
    void SetTime(int32_t ms);
    void Update();
    void Draw(mv::graphics::CRenderer& renderer);
    void SetMuted(bool muted);
    bool IsMuted() const { return m_Muted; }
    void StopSounds();
    void ReloadResources();

    // While on, Load also makes the objects whose record is not visible (hidden).
    static void SetShowHiddenObjects(bool show);

    void SetPosition(const mv::core::CPointF& position);
    const mv::core::CPointF& GetPosition() const { return m_Position; }
    void SetSize(const mv::core::CPointF& size);
    void SetSize(float width, float height) { SetSize(mv::core::CPointF(width, height)); }
    const mv::core::CPointF& GetSize() const { return m_Size; }
    mv::core::CPointF GetRectSize() const { return mv::core::CPointF(m_Rect.width, m_Rect.height); }
    const mv::core::CRectF& GetRect() const { return m_Rect; }
    void SetRotation(float rotation);
    float GetRotation() const { return m_Rotation; }
    void SetColor(const mv::core::CColor& color) { m_Color = color; }
    const mv::core::CColor& GetColor() const { return m_Color; }
    void SetMirrorFlags(uint32_t flags) { m_MirrorFlags = flags; }
    void AddMirrorFlags(uint32_t bits) { SetMirrorFlags(m_MirrorFlags | bits); }
    void RemoveMirrorFlags(uint32_t bits) { SetMirrorFlags(m_MirrorFlags & ~bits); }
    uint32_t GetMirrorFlags() const { return m_MirrorFlags; }
    void SetAdditiveBlend(bool additive) { m_Additive = additive; }
    bool IsAdditiveBlend() const { return m_Additive; }
    bool HasAbsoluteTransform() const { return m_AbsoluteTransform; }

    CClipObject* FindObject(const char* name) const;
    CPathObject* FindPath(const char* name);
    mv::misc::CVectorCursor<CClipObject*> GetObjectCursor() const
    {
        return mv::misc::CVectorCursor<CClipObject*>(m_Objects);
    }
    const std::vector<CClipObject*>& GetObjects() const { return m_Objects; }
    // The loaded definition (its id), or the shared empty record.
    const void* GetDefinition() const;

    // What Seek, SetTime and Update hand to the objects.
    CClipTransform BuildTransform() const;

private:
    // Finds the clip's paths by name for its objects while they load.
    class LoadPathHelper : public CClipObject::LoadPathHelper
    {
    public:
        explicit LoadPathHelper(std::vector<CPathObject>& paths) : m_Paths(paths) {}
        CPathObject* FindPath(const mv::core::CFixedString& name) override;

    private:
        std::vector<CPathObject>& m_Paths;
    };

    void CopyFrom(const CClip& other);
    void LoadObjects(const SClipRecord* record);
    void MoveObjects(const mv::core::CPointF& delta);
    void ScaleObjects(const mv::core::CPointF& newSize);
    void RotateObjects(float delta);

    std::vector<CClipObject*> m_Objects;
    std::vector<CPathObject> m_Paths;
    mv::core::CRectF m_Rect;
    const SClipRecord* m_Record = nullptr;
    mv::core::CPointF m_Position;
    mv::core::CPointF m_Size;
    float m_Rotation = 0.0f;
    mv::core::CColor m_Color;
    uint32_t m_MirrorFlags = 0;
    bool m_Additive = false;
    bool m_Muted = false;
    bool m_AbsoluteTransform = false;
};

} // namespace mv::misc::anim
