/*
 * Wraps a particle system as a clip object whose quad, rotation and position drive the system in
 * one of two ways. With fix-emit on, they are pushed into the system itself, so the emitter is
 * moved, turned and sized. With fix-emit off, the system runs in place and Draw places it with a
 * matrix. The scale flag chooses between scaling the particles and scaling the emission. SetQuad
 * measures against the emitter size saved by Init.
 */
#include "anim/ParticleObject.h"

#include "anim/ClipTransform.h"
#include "core/Matrix3.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"

#include <algorithm>
#include <cmath>

namespace mv::misc::anim
{

using mv::core::CPointF;
using mv::core::CQuad;

namespace
{

// The smallest reference size of an effect's quad.
const CPointF kMinimumReference(50.0f, 50.0f);

} // namespace

CParticleObject::CParticleObject(const char* effect)
    : m_System(mv::core::CTimeSystem::Instance().CreateTimer())
{
    // Fix-emit is set before Init, so the setters it replays run before any effect is loaded.
    SetFixEmit(true);
    Init(effect);
}

void CParticleObject::Init(const char* effect)
{
    m_System.Restart();
    if (effect != nullptr && *effect != '\0')
        m_System.Load(effect);
    RunAhead();
    // The emission and emitter size as loaded are kept as the unscaled bases for SetQuad.
    m_LoadedEmission = m_System.GetEmission();
    m_LoadedEmitterSize = m_System.GetEmitterSize();
}

void CParticleObject::SetFixEmit(bool fixEmit)
{
    m_FixEmit = fixEmit;
    // Position, rotation and quad are replayed so the system matches the new mode at once.
    SetPosition(GetPosition());
    m_System.ClearMovedOnce();
    SetRotation(GetRotation());
    SetQuad(GetQuad());
}

void CParticleObject::SetScaleFlag(bool scale)
{
    m_ScaleFlag = scale;
    SetQuad(GetQuad());
}

void CParticleObject::Assign(const CParticleSystem& system)
{
    m_System = system;
    Seek(GetLocalTime(), true, CClipTransform());
}

CPointF CParticleObject::ReferenceSize() const
{
    // An emitter of 20x80 gives a reference size of 50x80.
    return CPointF(std::max(m_LoadedEmitterSize.x, kMinimumReference.x),
                   std::max(m_LoadedEmitterSize.y, kMinimumReference.y));
}

void CParticleObject::SetQuad(const CQuad& quad)
{
    const CPointF reference = ReferenceSize();
    const CPointF d = quad.corners[2] - quad.corners[0];
    // A 100x160 quad against a reference of 50x80 gives a scale of (2, 2).
    m_Scale = CPointF(std::fabs(d.x) / reference.x, std::fabs(d.y) / reference.y);
    if (!m_ScaleFlag)
    {
        // Without the scale flag, emission grows with the scaled area (4 times at a scale of 2x2)
        // and particles keep size 1.
        m_System.SetEmission(m_LoadedEmission * m_Scale.x * m_Scale.y);
        m_System.SetParticleScale(CPointF(1.0f, 1.0f));
    }
    else if (m_FixEmit)
        m_System.SetParticleScale(m_Scale);
    else
    {
        // With the scale flag but without fix-emit, the loaded values are restored and Draw scales
        // the whole system through its matrix.
        m_System.SetEmission(m_LoadedEmission);
        m_System.SetParticleScale(CPointF(1.0f, 1.0f));
        m_System.SetEmitterSizePoint(m_LoadedEmitterSize);
    }
    if (m_FixEmit || !m_ScaleFlag)
        m_System.SetEmitterSize(m_LoadedEmitterSize.x * m_Scale.x, m_LoadedEmitterSize.y * m_Scale.y);
}

CQuad CParticleObject::GetQuad() const
{
    const CPointF reference = ReferenceSize();
    // The quad is rebuilt centred on the origin from the scale alone, so any offset in a quad
    // passed to SetQuad is lost.
    const float w = reference.x * m_Scale.x, h = reference.y * m_Scale.y;
    return CQuad(-w / 2.0f, -h / 2.0f, w, h);
}

void CParticleObject::ResetQuad()
{
    m_Scale = CPointF(1.0f, 1.0f);
    SetQuad(GetQuad());
}

void CParticleObject::SetRotation(float rotation)
{
    m_Rotation = rotation;
    // Without fix-emit the system stays unturned and Draw applies the rotation.
    m_System.SetRotation(m_FixEmit ? rotation : 0.0f);
}

void CParticleObject::SetAdditiveBlend(bool additive)
{
    const uint32_t flags = m_System.GetEmitterFlags();
    m_System.SetEmitterFlags(additive ? flags | SEmitterRecord::kAdditive
                                      : flags & ~SEmitterRecord::kAdditive);
}

bool CParticleObject::IsAdditiveBlend() const
{
    return (m_System.GetEmitterFlags() & SEmitterRecord::kAdditive) != 0;
}

void CParticleObject::ResumeClock()
{
    if (m_System.IsPaused())
        m_System.SetPaused(false);
}

void CParticleObject::SetControlFlags(uint32_t flags)
{
    // While playing, start, restart and reset are tried in that order, each against the paused
    // state left by the one before; reset leaves the system restarted and paused.
    if (GetState() == kPlaying)
    {
        if (m_System.IsPaused() && (flags & kStart))
        {
            m_System.SetPaused(false);
            RunAhead();
        }
        if (!m_System.IsPaused() && (flags & kRestart))
        {
            m_System.Restart();
            RunAhead();
        }
        if (!m_System.IsPaused() && (flags & kReset))
        {
            m_System.Restart();
            m_System.SetPaused(true);
        }
    }
    else
        ResumeClock();
    // The flags are stored whether or not the object is playing.
    m_ControlFlags = flags;
}

void CParticleObject::ReloadResources()
{
    m_System.LoadTexture(m_System.GetDefinition().m_TextureId.CStr());
}

void CParticleObject::LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths)
{
    const auto* data = reinterpret_cast<const SParticleData*>(record->TypeData());
    Init(data->m_Effect.CStr());
    m_AdvanceTime = data->m_AdvanceTime;
    // The mode flags are set after Init, so SetQuad works from the newly loaded emission and
    // emitter size.
    SetFixEmit(data->m_FixEmit != 0);
    SetScaleFlag(data->m_Scale != 0);
    CClipObject::LoadFromRecord(record, paths);
}

// A stopped object starts its effect afresh: held for a keypoint that starts it, else run ahead.
void CParticleObject::Play()
{
    if (GetState() == kStopped)
    {
        const SKeypoint* keys = GetKeypoints();
        // Any keypoint with the start flag keeps the restarted effect paused until control flags
        // start it.
        const bool waits =
            std::any_of(keys, keys + GetKeypointCount(),
                        [](const SKeypoint& key) { return (key.m_ControlFlags & kStart) != 0; });
        m_System.Restart();
        if (waits)
        {
            // One pause only: a second would outlive the start that the keypoint gives.
            if (!m_System.IsPaused())
                m_System.SetPaused(true);
        }
        else
        {
            ResumeClock();
            RunAhead();
        }
    }
    CClipObject::Play();
}

void CParticleObject::SetPosition(const CPointF& point)
{
    m_Position = point;
    if (m_FixEmit)
        m_System.MoveTo(point);
}

void CParticleObject::Draw(mv::graphics::CRenderer& renderer)
{
    if (!IsVisible() || m_Color.a == 0)
        return;
    const bool pushColor = !(m_Color == mv::core::CColor());
    if (pushColor)
    {
        renderer.PushColor();
        renderer.SetColor(renderer.GetColor().Modulated(m_Color));
    }
    // With fix-emit and no flips the system is already placed, so no transform is pushed.
    const bool pushTransform = !m_FixEmit || m_FlipFlags != 0;
    if (pushTransform)
    {
        using mv::core::Matrix3;
        const float sx = (m_FlipFlags & 1) ? -1.0f : 1.0f, sy = (m_FlipFlags & 2) ? -1.0f : 1.0f;
        const CPointF emitter = m_System.GetEmitterPosition();
        // The matrix moves the emitter to the origin, then transforms it, then moves it to the
        // object's position. Without fix-emit the transform is a rotation, followed by a scale
        // with flips only when the scale flag is set. With fix-emit it is the flips alone.
        Matrix3 placement = Matrix3::Translation(-emitter.x, -emitter.y);
        if (!m_FixEmit)
        {
            placement = placement * Matrix3::Rotation(m_Rotation);
            if (m_ScaleFlag)
                placement = placement * Matrix3::Scaling(sx * m_Scale.x, sy * m_Scale.y);
        }
        else
            placement = placement * Matrix3::Scaling(sx, sy);
        placement = placement * Matrix3::Translation(m_Position.x, m_Position.y);
        renderer.PushTransform();
        renderer.MultiplyTransform(placement);
    }
    m_System.Render(renderer);
    if (pushTransform)
        renderer.PopTransform();
    if (pushColor)
        renderer.PopColor();
}

} // namespace mv::misc::anim
