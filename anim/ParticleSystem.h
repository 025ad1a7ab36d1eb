#pragma once

#include "anim/EmitterRecord.h"
#include "core/TimerHolder.h"

#include <cstdint>
#include <vector>

namespace mv::core
{
class CTimer;
}

namespace mv::graphics
{
class CRenderer;
class CTexture;
} // namespace mv::graphics

namespace mv::misc::anim
{

// One live particle.
struct SParticle
{
    float m_Rotation = 0.0f;
    float m_RotationRate1 = 0.0f;
    float m_RotationRate2 = 0.0f;
    float m_Size = 0.0f;
    float m_SizeRate1 = 0.0f;
    float m_SizeRate2 = 0.0f;
    float m_Gravity = 0.0f;
    float m_Wind = 0.0f;
    float m_Radial = 0.0f;
    float m_Tangential = 0.0f;
    uint16_t m_Life = 0;
    uint16_t m_Age = 0;
    uint8_t m_StartColor[4] = {}; // r, g, b, a
    uint8_t m_MidColor[4] = {};
    uint8_t m_EndColor[4] = {};
    mv::core::CPointF m_Position;
    mv::core::CPointF m_Velocity;
    int16_t m_Origin[2] = {};
};

// The particle systems' own generator: a 32-bit seed, 7 at start, times 16807 per call; the result
// is bits 16..30 of the seed scaled into [0, 1].
float ParticleRandom();
float ParticleRandomRange(float a, float b);
// Starts the sequence again from a seed (tests need the sequence from its start).
void SetParticleRandomSeed(uint32_t seed);

// One running particle effect: a copy of an emitter definition of the particle library, a pool of
// at most 512 live particles and a clock of its own. Stepped once per frame by its owner and drawn as
// one textured quad per particle straight into the render-state cache. Main thread only.
class CParticleSystem
{
public:
    static constexpr int kMaxParticles = 512;
    static constexpr uint16_t kMaxLife = 65500;
    // The most steps one Advance takes.
    static constexpr uint32_t kMaxAdvanceSteps = 10000;

    // Holds a clock made by the time system (may be null: then Update does nothing).
    explicit CParticleSystem(mv::core::CTimer* clock);
    CParticleSystem(const CParticleSystem& other) = default;
    CParticleSystem& operator=(const CParticleSystem& other) = default;
    ~CParticleSystem();

    // Copies the named definition of the library; false (and the old definition kept) when it lacks it.
    bool Load(const char* name);
    // One step by the clock's delta.
    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    // Clock and emission time back to 0, no particles, a burst armed.
    void Restart();
    bool IsFinished() const;
    void MoveTo(const mv::core::CPointF& point);
    void MoveToXY(float x, float y) { MoveTo(mv::core::CPointF(x, y)); }
    uint32_t GetEmitterFlags() const { return m_Record.m_Flags; }
    void SetEmitterFlags(uint32_t flags) { m_Record.m_Flags = flags; }
    uint16_t GetLiveParticleCount() const { return m_LiveCount; }
    // Runs the simulation ahead by `total` ms in steps of `step` ms (a step of 0 takes one step; at
    // most kMaxAdvanceSteps steps, longer ones when the total needs more).
    void Advance(uint32_t total, uint32_t step);
    // Adds or removes one pause of the clock.
    void SetPaused(bool paused);
    bool IsPaused() const;
    void SetClock(mv::core::CTimer* clock) { m_Clock.Reset(clock); }
    mv::core::CTimer* GetClock() const { return m_Clock.Get(); }
    const SEmitterRecord& GetDefinition() const { return m_Record; }

    void SetEmission(float rate);
    float GetEmission() const { return m_Record.m_Emission; }
    void SetEmitterSize(float width, float height)
    {
        m_Record.m_EmitterSize = mv::core::CPointF(width, height);
    }
    void SetEmitterSizePoint(const mv::core::CPointF& size) { m_Record.m_EmitterSize = size; }
    const mv::core::CPointF& GetEmitterSize() const { return m_Record.m_EmitterSize; }
    const mv::core::CPointF& GetEmitterPosition() const { return m_Record.m_Position; }
    // Turns emission, spin and shape.
    void SetRotation(float rotation) { m_Rotation = rotation; }
    void SetParticleScale(const mv::core::CPointF& scale) { m_ParticleScale = scale; }
    const mv::core::CPointF& GetParticleScale() const { return m_ParticleScale; }
    void ClearMovedOnce() { m_MovedOnce = false; }
    // The texture manager's texture of the name; on success its name goes into the definition.
    bool LoadTexture(const char* name);
    mv::graphics::CTexture* GetTexture() const { return m_Texture; }
    void SetMotionAngle(float angle) { m_MotionAngle = angle; }
    float GetMotionAngle() const { return m_MotionAngle; }
    // The particle budget: negative counts as 0, more than the pool holds as the pool's size.
    void SetMaxParticles(int32_t count);
    int32_t GetMaxParticles() const { return m_Record.m_MaxLifeParticles; }
    void SetWindDirection(float angle);
    void SetDirectionDegrees(float degrees);
    void SetSpreadDegrees(float degrees);
    void SetLifeTimeMax(float ms);
    void SetLifeTimeMin(float ms);
    void SetSizeValues(float start, float mid, float end, float variation, float random);
    void SetColors(const mv::core::CColor& start, const mv::core::CColor& mid, const mv::core::CColor& end);
    void SetEmitterAngle(float angle) { m_Record.m_EmitterAngle = angle; }
    void ArmBurst() { m_BurstPending = true; }

    const SParticle* GetParticles() const { return m_Particles.data(); }
    size_t GetStorageSize() const { return m_Particles.size(); }
    float GetAccumulator() const { return m_Accumulator; }
    uint32_t GetEmissionTime() const { return m_EmissionTime; }

    void Step(uint32_t dt);
    void MoveParticles(uint32_t dt);
    void Emit(uint32_t dt);

private:
    int Budget() const;
    mv::core::CPointF EmitterPoint() const;
    void Spawn(SParticle& particle, float age, float along, const mv::core::CPointF& delta);
    void SpawnColors(SParticle& particle) const;
    void ReportWorkload(const SParticle& particle, float textureWidth, float textureHeight) const;

    std::vector<SParticle> m_Particles;
    SEmitterRecord m_Record;
    mv::core::CTimerHolder m_Clock;
    mv::graphics::CTexture* m_Texture = nullptr;
    float m_MotionAngle = 0.0f;
    uint32_t m_EmissionTime = 0;
    mv::core::CPointF m_PreviousPosition;
    float m_BudgetFactor = -1.0f;
    float m_Accumulator = 0.0f;
    float m_Rotation = 0.0f;
    mv::core::CPointF m_ParticleScale{1.0f, 1.0f};
    bool m_BurstPending = true;
    bool m_MovedOnce = false;
    uint16_t m_LiveCount = 0;
};

} // namespace mv::misc::anim
