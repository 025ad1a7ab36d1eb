/*
 * Declares the particle effect record and pins its size and key field offsets at compile time, so
 * records read in place from the particle dump keep matching the struct. Fields default to zero
 * apart from m_Reserved. The flag constants are single bits that combine in m_Flags, and the tag
 * and version constants identify the dump's format.
 */
#pragma once

#include "core/Color.h"
#include "core/FixedString.h"
#include "core/PointF.h"

#include <cstddef>
#include <cstdint>

namespace mv::misc::anim
{

// A particle effect's definition: the record of the particle library, the same 384 bytes in memory
// and in "properties/particles.bindump". Times in ms, speeds in units per second, accelerations in
// units per second squared, angles in radians.
struct SEmitterRecord
{
    // Emitter flags.
    static constexpr uint32_t kAdditive = 0x200;
    static constexpr uint32_t kEndless = 0x800;
    static constexpr uint32_t kBurst = 0x1000;
    static constexpr uint32_t kFollowMotion = 0x2000;
    static constexpr uint32_t kStopEmitting = 0x8000;
    static constexpr uint32_t kRandomSpin = 0x20000;
    static constexpr uint32_t kGravityBySize = 0x40000;
    static constexpr uint32_t kGravityInverse = 0x80000;
    static constexpr uint32_t kWind = 0x100000;
    static constexpr uint32_t kWindBySize = 0x200000;
    static constexpr uint32_t kWindInverse = 0x400000;
    static constexpr uint32_t kDragParticles = 0x800000;
    static constexpr uint32_t kOutline = 0x1000000;
    static constexpr uint32_t kAccelerateAboutEmitter = 0x2000000;

    mv::core::CFixedString m_Id;
    mv::core::CPointF m_Position;
    float m_Direction = 0.0f;
    float m_Spread = 0.0f;
    float m_StartSpeedMax = 0.0f;
    float m_StartSpeedMin = 0.0f;
    float m_RadialMax = 0.0f;
    float m_RadialMin = 0.0f;
    float m_TangentialMax = 0.0f;
    float m_TangentialMin = 0.0f;
    float m_GravityMax = 0.0f;
    float m_GravityMin = 0.0f;
    float m_WindMax = 0.0f;
    float m_WindMin = 0.0f;
    float m_LifeTimeMax = 0.0f;
    float m_LifeTimeMin = 0.0f;
    int32_t m_MaxLifeParticles = 0;
    float m_Emission = 0.0f;
    float m_Reserved = 0.0001f;
    float m_SystemLifeTime = 0.0f;
    // Holds any combination of the flag bits declared above.
    uint32_t m_Flags = 0;
    float m_WindDirection = 0.0f;
    uint32_t m_EmitterType = 0;
    mv::core::CPointF m_EmitterSize;
    float m_EmitterAngle = 0.0f;
    float m_Spin[5] = {};
    float m_Size[5] = {};
    mv::core::CColor m_StartColor;
    mv::core::CColor m_MidColor;
    mv::core::CColor m_EndColor;
    mv::core::CColor m_VarColor;
    mv::core::CColor m_BaseVarColor;
    mv::core::CPointF m_WindVector;
    mv::core::CFixedString m_TextureId;
};

// A field change that moves the size or any of these offsets stops the build, instead of letting
// the struct misread dumps laid out this way.
static_assert(sizeof(SEmitterRecord) == 384 && offsetof(SEmitterRecord, m_Position) == 96 &&
              offsetof(SEmitterRecord, m_MaxLifeParticles) == 160 &&
              offsetof(SEmitterRecord, m_Flags) == 176 && offsetof(SEmitterRecord, m_EmitterSize) == 188 &&
              offsetof(SEmitterRecord, m_Spin) == 200 && offsetof(SEmitterRecord, m_StartColor) == 240 &&
              offsetof(SEmitterRecord, m_WindVector) == 280 && offsetof(SEmitterRecord, m_TextureId) == 288);

// The tag of the library: "PAR" and format version 1.
constexpr uint32_t kParticleDumpTag = 0x01524150u;
// The same format version that the tag carries.
constexpr uint32_t kParticleDumpVersion = 1;

} // namespace mv::misc::anim
