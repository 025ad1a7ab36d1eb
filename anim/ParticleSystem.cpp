/*
 * Runs the particle simulation: a generator shared by every system, the load of an emitter
 * definition with its particle budget, the per-step movement and emission, the spawning of
 * particles and their drawing as textured quads. Update and Advance drive Step, which always moves
 * the live particles before Emit adds new ones through Spawn, EmitterPoint and SpawnColors. MoveTo
 * shifts the emitter and records the previous position and motion angle that the next Emit and
 * Spawn read. The random draws happen in a fixed order, so any reordering changes every effect's
 * output for a given seed. Render only reads the live particles and writes quads straight into the
 * renderer's state cache.
 */
#include "anim/ParticleSystem.h"

#include "anim/ParticleLibrary.h"
#include "anim/ParticleWorkloadStats.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Timer.h"
#include "graphics/DrawContext.h"
#include "graphics/RenderStateCache.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/Vertex.h"
#include "platform/gpu/GpuTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mv::misc::anim
{

using mv::core::CPointF;

namespace
{

constexpr const char* kChannel = "particle";
// Serves as a full turn in radians for degree conversion and emitter angles, so 90 degrees becomes
// 1.5725 and 360 becomes 6.29.
constexpr float kTwoPiApprox = 6.29f;

// One seed for every particle system in the process; each draw by any system moves the sequence
// for all of them.
uint32_t g_Seed = 7;

// Float to a small integer type: NaN gives 0, values outside the range its nearest limit.
template <class T> T Saturate(float value)
{
    // Written as a negated comparison so that NaN, which compares false, lands here; for uint8_t,
    // 0 and every negative value give 0, and 300.0 gives 255 below.
    if (!(value > float(std::numeric_limits<T>::min())))
        return std::numeric_limits<T>::min();
    if (value >= float(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

uint8_t ToByte(float value)
{
    return Saturate<uint8_t>(std::trunc(value));
}

CPointF SafeNormalise(const CPointF& v)
{
    // Vectors within 0.0001 on both axes come back unchanged rather than divided by a near-zero
    // length, so a particle at its centre gets almost no radial or tangential push.
    if (std::fabs(v.x) <= 0.0001f && std::fabs(v.y) <= 0.0001f)
        return v;
    return v / v.Length();
}

const int16_t& Channel(const mv::core::CColor& color, int index)
{
    // Index 0 to 3 picks r, g, b, a; the callers pass only those values.
    const int16_t* channels[] = {&color.r, &color.g, &color.b, &color.a};
    return *channels[index];
}

// The vertex colour of a particle of its age (start to mid colour before half its life, mid to end
// after), times the factors of the renderer's colour, as 0xAARRGGBB.
uint32_t ParticleColor(const SParticle& p, const float factor[4])
{
    // Picks the colour segment by age. With life 1000 (half 500), age 250 gives t 0.5 between
    // start and mid, and age 750 gives t 0.5 between mid and end. A life of 0 or 1 makes half 0,
    // so t stays 0 and the start colour is used.
    const uint16_t half = p.m_Life / 2;
    const uint8_t* from = p.m_StartColor;
    const uint8_t* to = p.m_MidColor;
    float t = 0.0f;
    if (half > 0 && p.m_Age < half)
        t = float(p.m_Age) / float(half);
    else if (half > 0)
    {
        from = p.m_MidColor;
        to = p.m_EndColor;
        t = float(p.m_Age - half) / float(half);
    }
    uint8_t rgba[4];
    for (int c = 0; c < 4; ++c)
        rgba[c] = ToByte((float(from[c]) + float(to[c] - from[c]) * t) * factor[c]);
    // Packs the r, g, b, a bytes as alpha in the top byte, then red, green and blue.
    return (uint32_t(rgba[3]) << 24) | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
}

// The six vertices (two triangles) of a particle's quad in window pixels: the corners about the
// particle, turned by its rotation when it has one, through the transform to the screen.
void ParticleQuad(const SParticle& p, float hx, float hy, const mv::core::Matrix3& screen,
                  const mv::graphics::SUVRect& uv, uint32_t diffuse, mv::graphics::Vertex* list)
{
    // Half extents of the quad: the half texture size, already scaled by the caller, times the
    // particle's size.
    const float ox = hx * p.m_Size, oy = hy * p.m_Size;
    // Rotations within 0.01 radians skip the trigonometry and draw the quad axis-aligned.
    const bool turned = std::fabs(p.m_Rotation) > 0.01f;
    const float c = turned ? std::cos(p.m_Rotation) : 1.0f, s = turned ? std::sin(p.m_Rotation) : 0.0f;
    const float offsets[4][2] = {{-ox, -oy}, {ox, -oy}, {-ox, oy}, {ox, oy}};
    CPointF corners[4];
    for (int k = 0; k < 4; ++k)
    {
        // A standard 2D rotation of each corner offset, then a shift to the particle's position.
        const CPointF local(p.m_Position.x + offsets[k][0] * c - offsets[k][1] * s,
                            p.m_Position.y + offsets[k][0] * s + offsets[k][1] * c);
        corners[k] = mv::core::TransformedPoint(local, screen);
    }
    // Left-top, right-top, left-bottom; left-bottom, right-top, right-bottom.
    static const int kOrder[6] = {0, 1, 2, 2, 1, 3};
    const float us[4] = {uv.m_Left, uv.m_Right, uv.m_Left, uv.m_Right};
    const float vs[4] = {uv.m_Top, uv.m_Top, uv.m_Bottom, uv.m_Bottom};
    for (int v = 0; v < 6; ++v)
    {
        const int k = kOrder[v];
        list[v].x = corners[k].x;
        list[v].y = corners[k].y;
        list[v].diffuse = diffuse;
        list[v].u = us[k];
        list[v].v = vs[k];
    }
}

int16_t SaturatingAdd(int16_t a, int32_t b)
{
    // Widens the sum to 32 bits first, so it saturates at the int16 limits rather than wrapping.
    return static_cast<int16_t>(std::clamp<int32_t>(int32_t(a) + b, INT16_MIN, INT16_MAX));
}

} // namespace

float ParticleRandom()
{
    // Multiplies modulo 2^32, and the 15 bits taken are divided by 32767. An all-ones field
    // therefore gives exactly 1.0, so results cover [0, 1] inclusive.
    g_Seed *= 16807u;
    return float((g_Seed >> 16) & 0x7FFF) * (1.0f / 32767.0f);
}

float ParticleRandomRange(float a, float b)
{
    // Works with a greater than b too, giving a value from a down to b.
    return a + ParticleRandom() * (b - a);
}

void SetParticleRandomSeed(uint32_t seed)
{
    g_Seed = seed;
}

CParticleSystem::CParticleSystem(mv::core::CTimer* clock) : m_Clock(clock) {}

CParticleSystem::~CParticleSystem()
{
    m_Clock.Release();
}

bool CParticleSystem::Load(const char* name)
{
    // Returns false without logging for a null or empty name; the old definition stays.
    if (name == nullptr || *name == '\0')
        return false;
    const SEmitterRecord* record = CParticleLibrary::Instance().Find(name);
    if (record == nullptr)
    {
        mv::core::CLog::Instance().Write(kChannel, 3, "cannot load particle: %s", name);
        return false;
    }
    m_Record = *record;
    // Cleared so that the first MoveTo after a load records no motion smear for Spawn.
    m_MovedOnce = false;
    // Recomputes the wind unit vector from the loaded angle, since the record's stored vector is
    // not used as loaded.
    SetWindDirection(m_Record.m_WindDirection);
    if (!m_Record.m_TextureId.IsEmpty() && !LoadTexture(m_Record.m_TextureId.CStr()))
        mv::core::CLog::Instance().Write(kChannel, 2, "texture not found: %s", m_Record.m_TextureId.CStr());

    // The budget: the particles that live at once at the emission rate, with room to spare.
    float factor = 1.0f;
    // Sizes the budget for continuous emission. Not endless, with a max life of 2000, a system
    // life of 5000 and an emission of 40 gives life 2000, factor 3.0 and 120 particles. A burst
    // keeps factor 1, so the budget equals the burst count.
    if (!(m_Record.m_Flags & SEmitterRecord::kBurst))
    {
        const float life = (m_Record.m_Flags & SEmitterRecord::kEndless)
                               ? m_Record.m_LifeTimeMax
                               : std::min(m_Record.m_LifeTimeMax, m_Record.m_SystemLifeTime);
        factor = life / 1000.0f * 1.5f;
    }
    int32_t needed = Saturate<int32_t>(std::trunc(factor * m_Record.m_Emission));
    if (m_Record.m_MaxLifeParticles < needed)
    {
        needed = m_Record.m_MaxLifeParticles;
        // A negative factor marks the budget as capped by the definition, so SetEmission will not
        // raise it later.
        factor = -1.0f;
    }
    m_BudgetFactor = factor;
    SetMaxParticles(needed);
    return true;
}

bool CParticleSystem::LoadTexture(const char* name)
{
    mv::graphics::CTexture* texture = mv::graphics::CTextureManager::Instance().FindTexture(name);
    if (texture == nullptr)
        return false;
    m_Texture = texture;
    // Compares pointers: when called with the definition's own name, as Load does, the
    // self-assignment is skipped.
    if (name != m_Record.m_TextureId.CStr())
        m_Record.m_TextureId = name;
    return true;
}

void CParticleSystem::SetMaxParticles(int32_t count)
{
    // Clamps to 0..512. Budget() clamps again because the record's value can also come straight
    // from a loaded definition.
    m_Record.m_MaxLifeParticles = std::clamp(count, 0, kMaxParticles);
}

int CParticleSystem::Budget() const
{
    return std::clamp(m_Record.m_MaxLifeParticles, 0, kMaxParticles);
}

void CParticleSystem::SetEmission(float rate)
{
    // Zero, negative and NaN rates all stop emission.
    if (!(rate > 0.0f))
    {
        m_Record.m_Emission = 0.0f;
        return;
    }
    // Only grows the budget, never shrinks it, and only while the factor from Load is positive.
    // The default -1 before any Load keeps the budget fixed.
    if (m_BudgetFactor > 0.0f)
    {
        const int32_t wanted = Saturate<int32_t>(std::trunc(m_BudgetFactor * rate));
        if (wanted > m_Record.m_MaxLifeParticles)
            SetMaxParticles(wanted);
    }
    m_Record.m_Emission = rate;
}

void CParticleSystem::SetWindDirection(float angle)
{
    m_Record.m_WindDirection = angle;
    m_Record.m_WindVector = CPointF(std::cos(angle), std::sin(angle));
}

void CParticleSystem::SetDirectionDegrees(float degrees)
{
    m_Record.m_Direction = degrees / 360.0f * kTwoPiApprox;
}

void CParticleSystem::SetSpreadDegrees(float degrees)
{
    m_Record.m_Spread = degrees / 360.0f * kTwoPiApprox;
}

void CParticleSystem::SetLifeTimeMax(float ms)
{
    m_Record.m_LifeTimeMax = ms > 0.0f ? ms : 0.0f;
}

void CParticleSystem::SetLifeTimeMin(float ms)
{
    m_Record.m_LifeTimeMin = ms > 0.0f ? ms : 0.0f;
}

void CParticleSystem::SetSizeValues(float start, float mid, float end, float variation, float random)
{
    const float values[5] = {start, mid, end, variation, random};
    for (int i = 0; i < 5; ++i)
        m_Record.m_Size[i] = (i < 4 && values[i] < 0.0f) ? 0.0f : values[i];
}

void CParticleSystem::SetColors(const mv::core::CColor& start, const mv::core::CColor& mid,
                                const mv::core::CColor& end)
{
    m_Record.m_StartColor = start;
    m_Record.m_MidColor = mid;
    m_Record.m_EndColor = end;
}

void CParticleSystem::Update()
{
    if (m_Clock)
        Step(static_cast<uint32_t>(std::max(m_Clock->GetDelta(), 0)));
}

void CParticleSystem::Restart()
{
    if (m_Clock)
        m_Clock->SetElapsed(0);
    m_EmissionTime = 0;
    m_BurstPending = true;
    m_LiveCount = 0;
}

bool CParticleSystem::IsFinished() const
{
    // A burst ends once its particles are gone. A timed system ends only when its emission time
    // has passed its lifetime and no particle lives.
    if (m_Record.m_Flags & SEmitterRecord::kBurst)
        return m_LiveCount == 0;
    if (m_Record.m_Flags & SEmitterRecord::kEndless)
        return false;
    return m_Record.m_SystemLifeTime < float(m_EmissionTime) && m_LiveCount == 0;
}

void CParticleSystem::SetPaused(bool paused)
{
    if (m_Clock)
        m_Clock->Pause(paused);
}

bool CParticleSystem::IsPaused() const
{
    return m_Clock && m_Clock->IsPaused();
}

void CParticleSystem::Advance(uint32_t total, uint32_t step)
{
    if (total == 0)
        return;
    // A step of 0 takes the whole time at once; a run ahead of more steps than the bound takes longer
    // steps, so that no record can stall a frame.
    step = std::max({step, 1u, total / kMaxAdvanceSteps});
    const int64_t base = m_Clock ? m_Clock->GetElapsed() : 0;
    // The clock is set before each step so that code reading it during the step sees the time
    // reached. The sum is clamped into int32.
    auto setElapsed = [this, base](uint32_t done)
    {
        if (m_Clock)
            m_Clock->SetElapsed(static_cast<int32_t>(std::clamp<int64_t>(base + done, INT32_MIN, INT32_MAX)));
    };
    uint32_t done = 0;
    // The step is raised to at least 1 ms and to at least total / kMaxAdvanceSteps. For a total of
    // 1000 and a step of 20, the loop takes 49 steps of 20 and the final call takes the last 20.
    // For a total of 100000 and a step of 1, the steps become 10 ms long.
    while (total - done > step)
    {
        done += step;
        setElapsed(done);
        Step(step);
    }
    setElapsed(total);
    Step(total - done);
}

void CParticleSystem::Step(uint32_t dt)
{
    // Moving first means new particles are not moved in the step they are born. It also means Emit
    // sees an emission time that already includes dt.
    MoveParticles(dt);
    Emit(dt);
}

void CParticleSystem::MoveParticles(uint32_t dt)
{
    // Rates for size and rotation are per millisecond, while accelerations and velocities are per
    // second.
    const float dts = float(dt) / 1000.0f;
    const uint32_t flags = m_Record.m_Flags;
    const CPointF wind = m_Record.m_WindVector;
    uint16_t i = 0;
    while (i < m_LiveCount)
    {
        SParticle& p = m_Particles[i];
        const uint32_t age = uint32_t(p.m_Age) + dt;
        // A particle dies only when its age exceeds its life, so age equal to life survives one
        // more step. The last live particle is swapped into the slot and i is not advanced, so the
        // moved particle is processed in this same pass.
        if (age > p.m_Life)
        {
            p = m_Particles[--m_LiveCount];
            continue;
        }
        p.m_Age = static_cast<uint16_t>(age);
        // The first half of life uses the first rates and the second half the second, matching the
        // two segments set up in Spawn.
        const bool early = p.m_Age < p.m_Life / 2;
        p.m_Rotation += (early ? p.m_RotationRate1 : p.m_RotationRate2) * float(dt);
        p.m_Size += (early ? p.m_SizeRate1 : p.m_SizeRate2) * float(dt);

        // The centre is either the emitter's current position or the particle's stored integer
        // origin.
        const CPointF centre = (flags & SEmitterRecord::kAccelerateAboutEmitter)
                                   ? m_Record.m_Position
                                   : CPointF(float(p.m_Origin[0]), float(p.m_Origin[1]));
        const CPointF r = SafeNormalise(p.m_Position - centre);
        // The tangential push is the radial unit vector turned by a quarter turn.
        CPointF acceleration = r * p.m_Radial + CPointF(-r.y, r.x) * p.m_Tangential;
        if (flags & SEmitterRecord::kWind)
        {
            if (!(flags & SEmitterRecord::kWindBySize))
                acceleration += wind * p.m_Wind;
            else if (p.m_Size > 0.00001f)
                acceleration += (flags & SEmitterRecord::kWindInverse) ? wind * p.m_Wind / p.m_Size
                                                                       : wind * p.m_Size * p.m_Wind;
        }
        p.m_Velocity += acceleration * dts;
        // Gravity acts on y only. Scaling by size, directly or inversely, is skipped for sizes
        // near zero to avoid division by zero.
        if (!(flags & SEmitterRecord::kGravityBySize))
            p.m_Velocity.y += p.m_Gravity * dts;
        else if (p.m_Size > 0.00001f)
            p.m_Velocity.y += (flags & SEmitterRecord::kGravityInverse) ? p.m_Gravity * dts / p.m_Size
                                                                        : p.m_Size * p.m_Gravity * dts;
        p.m_Position += p.m_Velocity * dts;
        ++i;
    }
    m_EmissionTime += dt;
    // Frees the storage once no particle lives; Emit resizes it again before the next emission.
    if (m_LiveCount == 0)
        m_Particles.clear();
}

void CParticleSystem::Emit(uint32_t dt)
{
    const uint32_t flags = m_Record.m_Flags;
    // Without follow-motion, the angle is zeroed every step, overriding SetMotionAngle.
    if (!(flags & SEmitterRecord::kFollowMotion))
        m_MotionAngle = 0.0f;
    int32_t count = 0;
    if (flags & SEmitterRecord::kBurst)
    {
        // A burst emits the whole emission count, capped at 65535, once per arming; Restart or
        // ArmBurst arms it again.
        if (m_BurstPending)
            count = Saturate<uint16_t>(std::trunc(m_Record.m_Emission));
        m_BurstPending = false;
    }
    else
    {
        // Timed systems stop emitting once the emission time, already advanced by this step,
        // reaches their lifetime.
        if (!(flags & SEmitterRecord::kEndless) && m_Record.m_SystemLifeTime <= float(m_EmissionTime))
            return;
        m_Accumulator += float(dt);
        if (m_Record.m_Emission > 0.0f && !(flags & SEmitterRecord::kStopEmitting))
        {
            // Emission is per second, so the period is in ms. At 30 per second the period is 33.3;
            // with dt 50 the accumulator gives 1 particle and keeps 16.7, and the next 50 ms give
            // 66.7, that is 2 particles and almost nothing kept.
            const float period = 1000.0f / m_Record.m_Emission;
            count = Saturate<uint16_t>(std::trunc(m_Accumulator / period));
            m_Accumulator -= float(count) * period;
        }
        else
            m_Accumulator = 0.0f;
    }
    // Points from the emitter's current position back to where it was before the last move.
    const CPointF delta = m_PreviousPosition - m_Record.m_Position;
    const int budget = Budget();
    // Storage is grown to the full budget in one step, so the index below stays within bounds.
    if (count > 0 && m_Particles.size() < size_t(budget))
        m_Particles.resize(size_t(budget));
    for (int32_t i = 0; i < count; ++i)
    {
        // Spreads a step's particles over the step: particle i of count is aged i/count of dt and,
        // in Spawn, placed that fraction of the way back along the emitter's motion.
        const float along = float(i) / float(count);
        const float t = along * float(dt);
        // Ages grow with i, so once one exceeds the maximum life every later one does too.
        if (m_Record.m_LifeTimeMax < t)
            continue;
        if (m_LiveCount >= budget)
            break;
        Spawn(m_Particles[m_LiveCount++], t, along, delta);
    }
}

// A point of the emitter shape around the emitter, before the emitter's turn.
CPointF CParticleSystem::EmitterPoint() const
{
    const float w = m_Record.m_EmitterSize.x, h = m_Record.m_EmitterSize.y;
    const bool outline = (m_Record.m_Flags & SEmitterRecord::kOutline) != 0;
    auto inRectangle = [w, h]()
    {
        const float y = ParticleRandom() * h - h / 2.0f;
        const float x = ParticleRandom() * w - w / 2.0f;
        return CPointF(x, y);
    };
    // Walks the rectangle's perimeter of length 2w+2h: the top edge from right to left, then the
    // right edge upward, the bottom edge from left to right and the left edge downward.
    if (m_Record.m_EmitterType == 0 && outline)
    {
        const float r = ParticleRandom() * (2.0f * w + 2.0f * h);
        if (r < w)
            return CPointF(w / 2.0f - r, -h / 2.0f);
        if (r < w + h)
            return CPointF(w / 2.0f, h / 2.0f + w - r);
        if (r < 2.0f * w + h)
            return CPointF(r - 3.0f * w / 2.0f - h, h / 2.0f);
        if (r < 2.0f * w + 2.0f * h)
            return CPointF(-w / 2.0f, r - 2.0f * w - 3.0f * h / 2.0f);
        // Reached only when the draw equals the full perimeter, which happens when the generator
        // returns exactly 1.0.
        return CPointF(-w / 2.0f, -h / 2.0f);
    }
    if (m_Record.m_EmitterType == 0)
        return inRectangle();
    if (m_Record.m_EmitterType == 1 && outline)
    {
        const float a = ParticleRandom() * kTwoPiApprox;
        return CPointF(std::cos(a) * w / 2.0f, std::sin(a) * h / 2.0f);
    }
    if (m_Record.m_EmitterType == 1)
    {
        // A filled ellipse takes up to three rejection tries inside its bounding rectangle.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const CPointF p = inRectangle();
            const float rx = w / 2.0f, ry = h / 2.0f;
            if (p.x * p.x / (rx * rx) + p.y * p.y / (ry * ry) <= 1.0f)
                return p;
        }
        // Falls back to a random angle over half a turn, then a y picked uniformly on the vertical
        // chord of the ellipse at that x.
        const float a = ParticleRandom() * kTwoPiApprox / 2.0f;
        const float x = std::cos(a) * w / 2.0f;
        const float s = std::fabs(std::sin(a) * h / 2.0f);
        return CPointF(x, s - ParticleRandom() * 2.0f * s);
    }
    // Emitter types other than 0 and 1 emit from the emitter's centre.
    return CPointF();
}

void CParticleSystem::Spawn(SParticle& p, float age, float along, const CPointF& delta)
{
    const SEmitterRecord& e = m_Record;
    // Starts the particle already aged by its offset within the step.
    p.m_Age = Saturate<uint16_t>(std::trunc(age));

    const CPointF local = EmitterPoint();
    const float length = local.Length();
    const CPointF n = SafeNormalise(local);
    // Turns the shape point by the emitter angle, less the motion angle and the system rotation.
    const float turn = e.m_EmitterAngle - m_MotionAngle - m_Rotation;
    const CPointF direction(n.x * std::cos(turn) + n.y * std::sin(turn),
                            n.y * std::cos(turn) - n.x * std::sin(turn));
    p.m_Position = e.m_Position + direction * length;
    // Skipped before the first MoveTo, when the previous position has no meaning.
    if (m_MovedOnce)
        p.m_Position += delta * along;
    // Truncated and saturated to int16; MoveParticles accelerates about this origin unless the
    // emitter is the centre.
    p.m_Origin[0] = Saturate<int16_t>(std::trunc(p.m_Position.x));
    p.m_Origin[1] = Saturate<int16_t>(std::trunc(p.m_Position.y));

    // The draws below follow a fixed order: shape point, radial, gravity, wind (only with the wind
    // flag), tangential, spread, speed, life, colours, size, spin, then the random-spin coin.
    p.m_Radial = ParticleRandomRange(e.m_RadialMin, e.m_RadialMax);
    p.m_Gravity = ParticleRandomRange(e.m_GravityMin, e.m_GravityMax);
    p.m_Wind = (e.m_Flags & SEmitterRecord::kWind) ? ParticleRandomRange(e.m_WindMin, e.m_WindMax) : 0.0f;
    p.m_Tangential = ParticleRandomRange(e.m_TangentialMin, e.m_TangentialMax);

    const float angle =
        e.m_Direction + m_MotionAngle + m_Rotation - e.m_Spread / 2.0f + ParticleRandom() * e.m_Spread;
    const float speed = ParticleRandomRange(e.m_StartSpeedMin, e.m_StartSpeedMax);
    // An angle of 0 points toward negative y, and growing angles turn toward positive x.
    p.m_Velocity = CPointF(std::sin(angle) * speed, -std::cos(angle) * speed);

    const float life = ParticleRandomRange(e.m_LifeTimeMin, e.m_LifeTimeMax);
    // Lifetimes of kMaxLife and beyond are clamped to kMaxLife, so ages always fit in 16 bits.
    p.m_Life = life >= float(kMaxLife) ? kMaxLife : Saturate<uint16_t>(std::trunc(life));
    const float half = float(p.m_Life) / 2.0f;

    SpawnColors(p);

    // A particle of no life keeps its start size and rotation.
    auto rate = [half](float change) { return half > 0.0f ? change / half : 0.0f; };
    const float* s = e.m_Size;
    const float rS = ParticleRandom() * s[4];
    // Size starts between start and start plus (mid minus start) times variation, plus a random
    // extra. With sizes {10, 20, 0, 0, 4}, an extra of 2 and a life of 1000, the size is 12, grows
    // at 0.02 per ms to 22 at half life, then falls at 0.04 per ms to 2.
    p.m_Size = ParticleRandomRange(s[0], s[0] + (s[1] - s[0]) * s[3]) + rS;
    p.m_SizeRate1 = rate(rS + s[1] - p.m_Size);
    p.m_SizeRate2 = rate(s[2] - s[1]);

    const float* spin = e.m_Spin;
    const float o = m_MotionAngle + m_Rotation;
    const float rP = ParticleRandom() * spin[4];
    // Spin follows the same scheme as size, offset by the motion angle and the system rotation.
    p.m_Rotation = ParticleRandomRange(spin[0] + o, spin[0] + o + (spin[1] - spin[0]) * spin[3]) + rP;
    p.m_RotationRate1 = rate(rP + spin[1] + o - p.m_Rotation);
    p.m_RotationRate2 = rate(spin[2] - spin[1]);
    // With random spin, about half the particles spin the opposite way in both halves of their
    // life.
    if ((e.m_Flags & SEmitterRecord::kRandomSpin) && ParticleRandom() > 0.5f)
    {
        p.m_RotationRate1 = -p.m_RotationRate1;
        p.m_RotationRate2 = -p.m_RotationRate2;
    }
}

void CParticleSystem::SpawnColors(SParticle& p) const
{
    const SEmitterRecord& e = m_Record;
    // Channel indices r 0, g 1, b 2, a 3; the random additions are drawn alpha, red, green, blue.
    float added[4];
    // Drawn alpha first to keep the generator's sequence; one extra per channel is shared by the
    // start, mid and end colours.
    added[3] = ParticleRandom() * float(e.m_BaseVarColor.a);
    added[0] = ParticleRandom() * float(e.m_BaseVarColor.r);
    added[1] = ParticleRandom() * float(e.m_BaseVarColor.g);
    added[2] = ParticleRandom() * float(e.m_BaseVarColor.b);
    for (int c : {3, 0, 1, 2})
    {
        const float start = float(Channel(e.m_StartColor, c)), mid = float(Channel(e.m_MidColor, c));
        const float variation = float(Channel(e.m_VarColor, c));
        // The start is picked between start and the mid colour, scaled by the channel's variation
        // out of 255. The definition's int16 channels are clamped to bytes only after the extra is
        // added.
        p.m_StartColor[c] =
            ToByte(ParticleRandomRange(start, start + (mid - start) * variation / 255.0f) + added[c]);
        p.m_MidColor[c] = ToByte(mid + added[c]);
        p.m_EndColor[c] = ToByte(float(Channel(e.m_EndColor, c)) + added[c]);
    }
}

void CParticleSystem::MoveTo(const CPointF& point)
{
    const CPointF delta = point - m_Record.m_Position;
    // Origins move by the delta truncated to whole pixels and saturated to int16.
    const int32_t dx = Saturate<int16_t>(std::trunc(delta.x)), dy = Saturate<int16_t>(std::trunc(delta.y));
    const bool drag = (m_Record.m_Flags & SEmitterRecord::kDragParticles) != 0;
    // Walks the whole storage, dead slots included, so every origin follows the emitter.
    for (SParticle& p : m_Particles)
    {
        p.m_Origin[0] = SaturatingAdd(p.m_Origin[0], dx);
        p.m_Origin[1] = SaturatingAdd(p.m_Origin[1], dy);
        if (drag)
            p.m_Position += delta;
    }
    m_MotionAngle = 0.0f;
    // Measures the move's heading, with 0 for a move toward positive y. A delta of (0, 5) gives 0
    // and (3, 0) gives minus a quarter turn. Moves within 0.0001 keep the angle at 0.
    if ((m_Record.m_Flags & SEmitterRecord::kFollowMotion) &&
        !(std::fabs(delta.x) <= 0.0001f && std::fabs(delta.y) <= 0.0001f))
    {
        CPointF d = SafeNormalise(delta);
        d.y = -d.y;
        const float lengths = d.Length();
        const float cosine = lengths < 0.0001f ? 0.0f : d.Dot(CPointF(0.0f, -1.0f)) / lengths;
        float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
        if (-d.x < 0.0f)
            angle = -angle;
        m_MotionAngle = angle;
    }
    // The first move records the new point as the previous one too, so the first emission gets no
    // smear from the default origin.
    m_PreviousPosition = m_MovedOnce ? m_Record.m_Position : point;
    m_MovedOnce = true;
    m_Record.m_Position = point;
}

void CParticleSystem::ReportWorkload(const SParticle& p, float textureWidth, float textureHeight) const
{
    CParticleWorkloadStats& stats = CParticleWorkloadStats::Instance();
    stats.AddFillrate(
        m_Record.m_Id,
        (textureWidth * m_ParticleScale.x * p.m_Size) * (textureHeight * m_ParticleScale.y * p.m_Size), 1);
    stats.AddSourcePixels(m_Record.m_Id, textureWidth * textureHeight, 1);
}

void CParticleSystem::Render(mv::graphics::CRenderer& renderer)
{
    const mv::core::CColor colour = renderer.GetColor();
    // Draws nothing without a texture or surface, without live particles, or when the renderer's
    // colour has zero alpha.
    if (m_Texture == nullptr || m_LiveCount == 0 || colour.a == 0 || m_Texture->GetSurface() == nullptr)
        return;
    mv::graphics::CDrawContext& context = renderer.GetDrawContext();
    const mv::core::Matrix3 screen = renderer.GetTransform() * context.GetScreenMatrix();
    mv::graphics::CRenderStateCache& cache = renderer.GetRenderStateCache();
    // Chooses between the cache's two blend modes by the additive flag.
    cache.SetBlendMode((m_Record.m_Flags & SEmitterRecord::kAdditive) ? 3 : 2);
    cache.SetTexture(0, m_Texture->GetSurface()->GetDeviceTexture());
    cache.SetPixelShader(nullptr);

    // The renderer's colour, as 0..1 factors, tints every particle's vertex colour.
    const float factor[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
    const float textureWidth = float(m_Texture->GetWidth()), textureHeight = float(m_Texture->GetHeight());
    const float hx = textureWidth * m_ParticleScale.x / 2.0f, hy = textureHeight * m_ParticleScale.y / 2.0f;
    const bool animated = m_Texture->IsAnimated();
    const bool statistics = mv::core::CApplication::GetInstance() != nullptr &&
                            mv::core::CApplication::GetInstance()->GetDebugLevel() >= 2;
    mv::graphics::SUVRect uv = m_Texture->GetUVRect();
    // Made once: the quads write their six vertices' positions, colours and texture coordinates.
    mv::graphics::Vertex list[mv::graphics::CDrawContext::kMaxVertices];

    for (uint16_t i = 0; i < m_LiveCount; ++i)
    {
        const SParticle& p = m_Particles[i];
        // Particles smaller than 0.1 are neither drawn nor counted in the statistics.
        if (p.m_Size < 0.1f)
            continue;
        if (statistics)
            ReportWorkload(p, textureWidth, textureHeight);
        // Animated textures pick their frame from the particle's age, so each particle plays the
        // animation from its birth.
        if (animated)
            uv = m_Texture->GetFrameUV(m_Texture->GetFrameAtTime(p.m_Age));
        ParticleQuad(p, hx, hy, screen, uv, ParticleColor(p, factor), list);
        uint32_t count = 6;
        // ClipVertices takes the count by reference and may change it; with fewer than three
        // vertices left, nothing is drawn.
        if (!renderer.IsClipDisabled())
            context.ClipVertices(list, count);
        if (count >= 3)
            cache.DrawPrimitive(plat::gpu::PT_TRIANGLELIST, list, count);
    }
}

} // namespace mv::misc::anim
