/*
 * Finds each part of an object record that is read in place. The type data follows the fixed part,
 * then come the keypoints, sound points and event points, and each block is found from the one
 * before, so every accessor depends on the type, the path's point count and the header counts.
 */
#include "anim/ClipRecords.h"

namespace mv::misc::anim
{

uint32_t SClipObjectRecord::TypeDataSize(uint32_t type, uint32_t pathPoints)
{
    switch (type)
    {
    case kObjectPath:
        // The path's data is four header bytes and then the points, so three points take 4 + 3 ×
        // 24 = 76 bytes.
        return 4 + uint32_t(sizeof(SPathPoint)) * pathPoints;
    case kObjectImage:
        return sizeof(SImageData);
    case kObjectParticle:
        return sizeof(SParticleData);
    case kObjectClip:
        return sizeof(SClipViewData);
    case kObjectText:
        return sizeof(STextData);
    default:
        return 0;
    }
}

uint32_t SClipObjectRecord::GetTypeDataSize() const
{
    // Byte 1 is SPathData::m_PointCount, which is read only for paths.
    const uint32_t points = m_Type == kObjectPath ? TypeData()[1] : 0;
    return TypeDataSize(m_Type, points);
}

const SKeypoint* SClipObjectRecord::Keypoints() const
{
    return reinterpret_cast<const SKeypoint*>(TypeData() + GetTypeDataSize());
}

const SSoundPoint* SClipObjectRecord::SoundPoints() const
{
    return reinterpret_cast<const SSoundPoint*>(Keypoints() + m_KeypointCount);
}

const SEventPoint* SClipObjectRecord::EventPoints() const
{
    return SoundPoints() + m_SoundPointCount;
}

const SClipObjectRecord* SClipObjectRecord::Next() const
{
    // The closing zero word has m_Size 0, so test it with SClipRecord::IsEnd first; otherwise this
    // returns the same address.
    return reinterpret_cast<const SClipObjectRecord*>(reinterpret_cast<const uint8_t*>(this) + m_Size);
}

const void* EmptyRecord()
{
    // Large enough for every record kind that stands for "none" (an emitter record is the largest).
    alignas(8) static const uint8_t kEmpty[512] = {};
    return kEmpty;
}

} // namespace mv::misc::anim
