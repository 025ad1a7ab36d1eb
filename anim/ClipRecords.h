#pragma once

#include "core/Color.h"
#include "core/FixedString.h"
#include "core/PointF.h"
#include "core/Quad.h"
#include "core/RectF.h"

#include <cstddef>
#include <cstdint>

namespace mv::misc::anim
{

// The records of the clip library image. The image is the same bytes in memory and in
// "properties/clips.bindump" (little-endian, IEEE floats). Every record size is a multiple of four
// and the image is held in memory aligned for these structures, so the records are read in place;
// a dump is checked whole (ClipDump) before any record of it is touched.

// One step of an object's timeline; the object's blended state has the same layout.
struct SKeypoint
{
    uint32_t m_Time = 0;
    mv::core::CPointF m_Position;
    float m_PathPosition = 0.0f;
    mv::core::CQuad m_Quad;
    float m_Rotation = 0.0f;
    mv::core::CColor m_Color;
    uint32_t m_FlipFlags = 0;
    uint32_t m_ControlFlags = 0;
    uint8_t m_Interpolate = 0;
    uint8_t m_Reserved[3] = {};
};

// A sound type or an event named at a keypoint's time.
struct SNamedPoint
{
    uint32_t m_Time = 0;
    mv::core::CFixedString m_Name;
};
using SSoundPoint = SNamedPoint;
using SEventPoint = SNamedPoint;

// One point of a path: outgoing control, incoming control, position, in the path's local space.
struct SPathPoint
{
    mv::core::CPointF m_Outgoing;
    mv::core::CPointF m_Incoming;
    mv::core::CPointF m_Position;
};

enum EClipObjectType : uint32_t
{
    kObjectPath = 1,
    kObjectImage = 2,
    kObjectParticle = 3,
    kObjectClip = 4,
    kObjectText = 5
};

// The fixed part of an object record; the type data, the keypoints, the sound points and the event
// points follow it, each packed after the one before.
struct SClipObjectRecord
{
    uint32_t m_Size = 0;
    uint32_t m_Type = 0;
    mv::core::CFixedString m_Name;
    mv::core::CPointF m_Position;
    mv::core::CQuad m_Quad;
    float m_Rotation = 0.0f;
    mv::core::CColor m_Color;
    uint32_t m_FlipFlags = 0;
    uint32_t m_UserFlags = 0;
    uint32_t m_LoopMode = 0;
    uint32_t m_Reverse = 0;
    mv::core::CFixedString m_PathName;
    uint8_t m_Snap = 0;
    uint8_t m_Additive = 0;
    uint8_t m_Visible = 0;
    uint8_t m_KeypointCount = 0;
    uint8_t m_SoundPointCount = 0;
    uint8_t m_EventPointCount = 0;
    uint8_t m_Reserved[2] = {};

    // Bytes of the type data of a type (the path's depends on its point count); 0 for an unknown type.
    static uint32_t TypeDataSize(uint32_t type, uint32_t pathPoints);

    const uint8_t* TypeData() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(*this); }
    uint8_t* TypeData() { return reinterpret_cast<uint8_t*>(this) + sizeof(*this); }
    uint32_t GetTypeDataSize() const;
    const SKeypoint* Keypoints() const;
    const SSoundPoint* SoundPoints() const;
    const SEventPoint* EventPoints() const;
    // The next object record in the clip record.
    const SClipObjectRecord* Next() const;
};

// Type data of each kind.
struct SPathData
{
    uint8_t m_Closed = 0;
    uint8_t m_PointCount = 0;
    uint8_t m_Reserved[2] = {};
    const SPathPoint* Points() const
    {
        return reinterpret_cast<const SPathPoint*>(reinterpret_cast<const uint8_t*>(this) + 4);
    }
};

struct SImageData
{
    mv::core::CFixedString m_Texture;
};

struct SParticleData
{
    mv::core::CFixedString m_Effect;
    uint32_t m_AdvanceTime = 0;
    uint8_t m_FixEmit = 0;
    uint8_t m_Scale = 0;
    uint8_t m_Reserved[2] = {};
};

struct SClipViewData
{
    mv::core::CFixedString m_Clip;
};

struct STextData
{
    mv::core::CFixedString m_Font;
    uint32_t m_TextFlags = 0;
    mv::core::CRectF m_Bounds;
    mv::core::CFixedString m_Background;
    mv::core::CColor m_BackgroundColor;
    float m_Insets[4] = {};
    mv::core::CFixedStringOf<56> m_Text;
};

// A clip definition: its header, then its object records, closed by a zero word.
struct SClipRecord
{
    static constexpr uint32_t kFlagAbsoluteTransform = 1;

    uint32_t m_Size = 0;
    mv::core::CFixedString m_Id;
    uint32_t m_Flags = 0;
    mv::core::CRectF m_Rect;

    const SClipObjectRecord* FirstObject() const
    {
        return reinterpret_cast<const SClipObjectRecord*>(reinterpret_cast<const uint8_t*>(this) +
                                                          sizeof(*this));
    }
    // True when the object record is the closing zero word.
    static bool IsEnd(const SClipObjectRecord* object) { return object->m_Size == 0; }
};

struct SClipIndexEntry
{
    mv::core::CFixedString m_Id;
    uint32_t m_Offset = 0;
};

static_assert(sizeof(SKeypoint) == 72 && offsetof(SKeypoint, m_Color) == 52 &&
              offsetof(SKeypoint, m_Interpolate) == 68);
static_assert(sizeof(SNamedPoint) == 100);
static_assert(sizeof(SPathPoint) == 24);
static_assert(sizeof(SClipObjectRecord) == 276 && offsetof(SClipObjectRecord, m_Position) == 104 &&
              offsetof(SClipObjectRecord, m_Color) == 148 && offsetof(SClipObjectRecord, m_PathName) == 172 &&
              offsetof(SClipObjectRecord, m_Snap) == 268);
static_assert(sizeof(SImageData) == 96 && sizeof(SParticleData) == 104 && sizeof(SClipViewData) == 96);
static_assert(sizeof(STextData) == 300 && offsetof(STextData, m_Background) == 116 &&
              offsetof(STextData, m_Text) == 236);
static_assert(sizeof(SClipRecord) == 120 && offsetof(SClipRecord, m_Rect) == 104);
static_assert(sizeof(SClipIndexEntry) == 100);

// The tag of the image: "CLP" and format version 2.
constexpr uint32_t kClipDumpTag = 0x02504C43u;
constexpr uint32_t kClipDumpVersion = 2;
// The largest clip record the XML builder makes.
constexpr uint32_t kMaxClipRecordSize = 262144;

// The one zero-filled record that stands for "no definition" and "no source".
const void* EmptyRecord();

} // namespace mv::misc::anim
