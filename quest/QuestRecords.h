#pragma once

#include "core/Color.h"
#include "core/FixedString.h"
#include "core/PointF.h"
#include "core/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe
{

// The records of the quest structure image, read out of the image into plain values once it has
// been checked whole. Levels, scenes and objects point at them for the life of the program.

// Record type codes of object records.
enum EObjectRecordType : uint16_t
{
    kRecordGroup = 1,
    kRecordArea = 2,
    kRecordImage = 3,
    kRecordClip = 4,
    kRecordVideo = 5,
};

struct SImageParams
{
    mv::core::CFixedString m_ImageId;
    mv::core::CColor m_Color;
    mv::core::CPointF m_Offset;
    mv::core::CPointF m_Size;
    float m_Angle = 0.0f;
    bool m_FlipH = false;
    bool m_FlipV = false;
};

struct SClipParams
{
    mv::core::CFixedString m_ClipId;
    mv::core::CColor m_Color;
    mv::core::CPointF m_Offset;
    mv::core::CPointF m_Size;
    float m_Angle = 0.0f;
    bool m_UseAlpha = false;
    bool m_Running = false;
    bool m_FlipH = false;
    bool m_FlipV = false;
};

struct SVideoParams
{
    mv::core::CFixedString m_VideoId;
    mv::core::CFixedString m_AlphaVideoId;
    mv::core::CColor m_Color;
    mv::core::CPointF m_Offset;
    mv::core::CPointF m_Size;
    bool m_Autoplay = false;
    bool m_Loop = false;
    float m_Angle = 0.0f;
    bool m_FlipH = false;
    bool m_FlipV = false;
};

struct SAreaParams
{
    mv::core::CPointF m_Offset;
    mv::core::CPointF m_Size;
    float m_Angle = 0.0f;
    std::vector<mv::core::CPointF> m_Points;
};

struct SObjectRecord
{
    mv::core::CFixedString m_Id;
    mv::core::CFixedString m_CType;
    uint32_t m_ObjectFlags = 0;
    int64_t m_Guid = 0;
    // The hint text as stored (empty when the record has none).
    std::string m_Hint;
    uint16_t m_Type = 0;
    // Only the block of the record's type is filled in.
    SImageParams m_Image;
    SClipParams m_Clip;
    SVideoParams m_Video;
    SAreaParams m_Area;
    std::vector<SObjectRecord> m_Children;
};

struct SSceneRecord
{
    mv::core::CFixedString m_Id;
    int64_t m_Guid = 0;
    uint32_t m_Flags = 0;
    mv::core::CPoint m_Size;
    mv::core::CRect m_WorkArea;
    std::vector<SObjectRecord> m_Objects;
};

struct SLevelRecord
{
    mv::core::CFixedString m_Id;
    std::vector<SSceneRecord> m_Scenes;
};

} // namespace qe
