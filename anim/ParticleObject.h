#pragma once

#include "anim/ClipObject.h"
#include "anim/ParticleSystem.h"
#include "core/Color.h"

namespace mv::misc::anim
{

// The clip object of type 3: a particle system placed in a clip. Keypoints move, turn, scale, colour
// and flip it, and their control flags start (1), restart (2) or reset and hold (4) its emission.
// Pausing or stopping the object does not freeze the particles: the system keeps its own clock.
class CParticleObject : public CClipObject
{
public:
    // Control flag values that keypoints pass.
    static constexpr uint32_t kStart = 1;
    static constexpr uint32_t kRestart = 2;
    static constexpr uint32_t kReset = 4;

    explicit CParticleObject(const char* effect = "");
    CParticleObject(const CParticleObject& other) = default;

    static const char* GetStaticTypeName() { return "particle"; }

    // Restarts the system, loads the effect (when named) and runs it ahead by the advance time.
    void Init(const char* effect);
    // Fixed emit: the emitter follows the object and emitted particles stay where they were born.
    void SetFixEmit(bool fixEmit);
    bool GetFixEmit() const { return m_FixEmit; }
    // Quad changes scale the particles themselves instead of the emitter area and rate.
    void SetScaleFlag(bool scale);
    bool GetScaleFlag() const { return m_ScaleFlag; }
    void SetAdvanceTime(uint32_t ms) { m_AdvanceTime = ms; }
    uint32_t GetAdvanceTime() const { return m_AdvanceTime; }
    // Copies the system in and seeks the object's own timeline to its local time.
    void Assign(const CParticleSystem& system);
    CParticleSystem& GetSystem() { return m_System; }
    const CParticleSystem& GetSystem() const { return m_System; }

    void Draw(mv::graphics::CRenderer& renderer) override;
    void Update() override { m_System.Update(); }
    const void* GetSource() const override { return &m_System.GetDefinition(); }
    mv::core::CPointF GetPosition() const override { return m_Position; }
    void SetQuad(const mv::core::CQuad& quad) override;
    mv::core::CQuad GetQuad() const override;
    void ResetQuad() override;
    void SetRotation(float rotation) override;
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const mv::core::CColor& color) override { m_Color = color; }
    mv::core::CColor GetColor() const override { return m_Color; }
    void SetAdditiveBlend(bool additive) override;
    bool IsAdditiveBlend() const override;
    uint32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(uint32_t flags) override { m_FlipFlags = flags; }
    uint32_t GetControlFlags() const override { return m_ControlFlags; }
    void SetControlFlags(uint32_t flags) override;
    void ReloadResources() override;
    void LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return GetStaticTypeName(); }
    CClipObject* Clone() const override { return new CParticleObject(*this); }
    void Play() override;
    void SetPosition(const mv::core::CPointF& point) override;

private:
    // Per axis the larger of the loaded emitter size and 50.
    mv::core::CPointF ReferenceSize() const;
    void ResumeClock();
    void RunAhead() { m_System.Advance(m_AdvanceTime, 20); }

    CParticleSystem m_System;
    float m_Rotation = 0.0f;
    mv::core::CColor m_Color;
    uint32_t m_AdvanceTime = 0;
    mv::core::CPointF m_Scale{1.0f, 1.0f};
    mv::core::CPointF m_LoadedEmitterSize;
    float m_LoadedEmission = 0.0f;
    uint32_t m_FlipFlags = 0;
    uint32_t m_ControlFlags = 0;
    mv::core::CPointF m_Position;
    bool m_ScaleFlag = false;
    bool m_FixEmit = true;
};

} // namespace mv::misc::anim
