/*
 * Implements what all clip objects share: time, keypoint playback, and the firing of sound and
 * event points. An object reads a record from the library; its keypoints point into that record
 * until MakeKeypointsPrivate copies them so they can be written. Time runs from a start stamp
 * taken against the global time system until Pause or Stop create a timer clock. Seek, SetTime and
 * UpdateKeypoints lead to ProcessKeypoints. It sends a stopped object to ProcessStopped, applies a
 * single keypoint once, and otherwise runs ProcessWalk, which fires every keypoint passed since
 * m_LastProcessed and blends the current segment through Blend into m_KeypointState. ApplyKeypoint
 * places the result through the clip transform and starts sounds and events. Every sound started
 * is recorded in one process-wide list keyed by object, which prune, pause, mute and stop walk.
 */
#include "anim/ClipObject.h"

#include "anim/ClipTransform.h"
#include "anim/Path.h"
#include "anim/PathObject.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"
#include "core/TransformedRect.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace mv::misc::anim
{

using mv::core::CColor;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CQuad;

namespace
{

struct SPlayingSound
{
    // Only compared as a key; it is never followed to the object.
    const CClipObject* m_Object;
    uint32_t m_Handle;
};

// Every sound that clip objects started and still watch. It is never destroyed, so objects that
// outlive static destruction can still stop their sounds.
std::vector<SPlayingSound>& PlayingSounds()
{
    static auto* sounds = new std::vector<SPlayingSound>();
    return *sounds;
}

bool HasSounds(const CClipObject* object)
{
    const std::vector<SPlayingSound>& sounds = PlayingSounds();
    return std::any_of(sounds.begin(), sounds.end(),
                       [object](const SPlayingSound& entry) { return entry.m_Object == object; });
}

// Runs `action` on each of the object's entries; an entry for which it returns true is removed by
// moving the last entry into its place.
template <class Action> void ForEachSound(const CClipObject* object, Action action)
{
    std::vector<SPlayingSound>& sounds = PlayingSounds();
    size_t i = 0;
    while (i < sounds.size())
    {
        // After the swap, i does not advance, so the entry moved in is checked too; the order of
        // entries is not kept.
        if (sounds[i].m_Object == object && action(sounds[i].m_Handle))
        {
            sounds[i] = sounds.back();
            sounds.pop_back();
        }
        else
            ++i;
    }
}

float Lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

CPointF Lerp(const CPointF& from, const CPointF& to, float t)
{
    return CPointF(Lerp(from.x, to.x, t), Lerp(from.y, to.y, t));
}

int16_t LerpChannel(int16_t from, int16_t to, float t)
{
    // Truncates toward zero. Example: from 0 to 255 at t = 0.5 gives 127.5, which becomes 127.
    return static_cast<int16_t>(std::trunc(float(from) + float(to - from) * t));
}

// A path position folded into 0..1: the fraction of a value past 1, and 1 - x for a negative value.
float NormalisePathPosition(float value)
{
    // Examples: 1.25 gives 0.25, -0.25 gives 0.75, 2.0 gives 0, and values up to 1.001 are kept as
    // they are, so 1.0 stays 1.
    float x = std::fabs(value);
    if (x > 1.001f)
        x -= std::trunc(x);
    return value < 0.0f ? 1.0f - x : x;
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

// Elapsed time counts from construction until a clock takes over.
CClipObject::CClipObject() : m_StartTime(mv::core::CTimeSystem::Instance().GetTime()) {}

CClipObject::CClipObject(const CClipObject& other)
    : m_Path(other.m_Path), m_Record(other.m_Record), m_UserFlags(other.m_UserFlags), m_Muted(other.m_Muted),
      m_Visible(other.m_Visible), m_State(other.m_State), m_LoopMode(other.m_LoopMode),
      m_Reverse(other.m_Reverse), m_LastProcessed(other.m_LastProcessed), m_Keypoints(other.m_Keypoints),
      m_KeypointState(other.m_KeypointState), m_Clock(other.m_Clock), m_StartTime(other.m_StartTime),
      m_Listener(other.m_Listener)
{
    // A copy of an object whose keypoints were made private gets its own array. Otherwise
    // m_Keypoints, copied above, still points at the shared record.
    if (other.m_OwnedKeypoints)
    {
        const uint32_t n = GetKeypointCount();
        m_OwnedKeypoints = std::make_unique<SKeypoint[]>(n);
        std::copy(other.m_OwnedKeypoints.get(), other.m_OwnedKeypoints.get() + n, m_OwnedKeypoints.get());
        m_Keypoints = m_OwnedKeypoints.get();
    }
}

CClipObject::~CClipObject()
{
    StopSounds();
}

const CFixedString& CClipObject::GetName() const
{
    return m_Record != nullptr ? m_Record->m_Name : *static_cast<const CFixedString*>(EmptyRecord());
}

void CClipObject::SetLoopMode(int32_t mode)
{
    // A mode outside kOnce..kPingPong is ignored, and the old mode stays.
    if (mode >= kOnce && mode <= kPingPong)
        m_LoopMode = static_cast<uint8_t>(mode);
}

void CClipObject::SetReverse(int32_t reverse)
{
    if (reverse == 0 || reverse == 1)
        m_Reverse = static_cast<uint8_t>(reverse);
}

bool CClipObject::IsSnappedToPath() const
{
    return m_Record != nullptr && m_Record->m_Snap != 0;
}

void CClipObject::SetPositionOnPath(const CPointF& point)
{
    if (IsSnappedToPath() && m_Path != nullptr)
    {
        const CPath& path = m_Path->GetPath();
        CPointF offset;
        // A snapped object goes to the point of its path nearest to the point asked for.
        SetPosition(path.PointAt(path.NearestParam(point, offset)));
    }
    else
        SetPosition(point);
}

mv::core::CTransformedRect CClipObject::GetTransform() const
{
    mv::core::CTransformedRect rect;
    rect.position = GetPosition();
    rect.quad = GetQuad();
    rect.rotation = GetRotation();
    return rect;
}

bool CClipObject::HitTest(const CPointF& point) const
{
    return mv::core::TransformedRectContains(GetTransform(), point);
}

void CClipObject::LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths)
{
    // The private array goes first, so m_Keypoints never points into freed memory. Sounds stop
    // before the record changes.
    m_OwnedKeypoints.reset();
    m_Keypoints = nullptr;
    StopSounds();
    m_Record = record;
    m_Keypoints = record->Keypoints();
    SetPositionOnPath(record->m_Position);
    SetQuad(record->m_Quad);
    SetRotation(record->m_Rotation);
    SetColor(record->m_Color);
    SetAdditiveBlend(record->m_Additive != 0);
    SetFlipFlags(record->m_FlipFlags);
    SetUserFlags(record->m_UserFlags);
    SetVisible(record->m_Visible != 0);
    SetLoopMode(static_cast<int32_t>(record->m_LoopMode));
    SetReverse(static_cast<int32_t>(record->m_Reverse));
    // An empty path name leaves any earlier path in place.
    if (!record->m_PathName.IsEmpty())
        SetPath(paths.FindPath(record->m_PathName));
}

// --- Time ---

int32_t CClipObject::GetElapsed() const
{
    // The clock exists only after Pause or Stop, or in a copy of an object that had one.
    if (m_Clock)
        return m_Clock->GetElapsed();
    return static_cast<int32_t>(mv::core::CTimeSystem::Instance().GetTime() - m_StartTime);
}

void CClipObject::SetObjectTime(int32_t ms)
{
    if (m_Clock)
        m_Clock->SetElapsed(ms);
    else
        m_StartTime = mv::core::CTimeSystem::Instance().GetTime() - static_cast<uint32_t>(ms);
}

int64_t CClipObject::GetLastKeypointTime() const
{
    const uint32_t n = GetKeypointCount();
    // The last keypoint's time is taken as the end of the timeline.
    return n == 0 ? 0 : int64_t(m_Keypoints[n - 1].m_Time);
}

int32_t CClipObject::GetDuration() const
{
    const int64_t last = GetLastKeypointTime();
    // Example: a last keypoint at 1000 gives 2000 in ping-pong, since it plays there and back.
    return ClampToInt32(m_LoopMode == kPingPong ? 2 * last : last);
}

int32_t CClipObject::GetLocalTime() const
{
    const int64_t last = GetLastKeypointTime();
    if (GetKeypointCount() == 0 || last == 0)
        return 0;
    const int64_t elapsed = GetElapsed();
    if (m_LoopMode == kLoop)
    {
        // Example with last = 1000: an elapsed time of 2500 gives 500, and 2000 gives 1000 rather
        // than 0, so the end of a pass shows the last keypoint; reversed, it gives 0.
        int64_t r = elapsed % last;
        if (elapsed != 0 && r == 0)
            r = last;
        return ClampToInt32(m_Reverse ? last - r : r);
    }
    if (m_LoopMode == kPingPong)
    {
        // Example with last = 1000: an elapsed time of 1500 gives r = 1500, which maps to 2000 -
        // 1500 = 500 on the way back.
        int64_t r = elapsed % (2 * last);
        if (elapsed != 0 && r == 0)
            r = 2 * last;
        if (!m_Reverse)
            return ClampToInt32(r <= last ? r : 2 * last - r);
        return ClampToInt32(r <= last ? last - r : r - last);
    }
    // Once mode holds at 0 before the start and at last after the end.
    const int64_t c = std::clamp<int64_t>(elapsed, 0, last);
    return ClampToInt32(m_Reverse ? last - c : c);
}

// --- Play state ---

void CClipObject::Play()
{
    // Only a resume from pause unpauses the object's sounds.
    if (m_State == kPaused)
    {
        PruneSounds();
        PauseSounds(false);
    }
    if (m_Clock && m_Clock->IsPaused())
        m_Clock->Pause(false);
    // Setting this to elapsed - 1 lets a keypoint exactly at the current time fire on the next
    // processing. At elapsed 0 it becomes -1, which the walk treats as a fresh start.
    m_LastProcessed = ClampToInt32(int64_t(GetElapsed()) - 1);
    m_State = kPlaying;
}

void CClipObject::Pause()
{
    PruneSounds();
    PauseSounds(true);
    // With no keypoints, no clock is made and the state stays as it was.
    if (GetKeypointCount() == 0)
        return;
    if (!m_Clock)
    {
        // Carries the system-time elapsed over into the new timer, so pausing does not jump the
        // time.
        const int32_t elapsed = GetElapsed();
        m_Clock.Reset(mv::core::CTimeSystem::Instance().CreateTimer());
        m_Clock->SetElapsed(elapsed);
    }
    if (!m_Clock->IsPaused())
        m_Clock->Pause(true);
    m_State = kPaused;
}

void CClipObject::Stop()
{
    StopSounds();
    if (GetKeypointCount() == 0)
        return;
    if (!m_Clock)
        m_Clock.Reset(mv::core::CTimeSystem::Instance().CreateTimer());
    // Rewinds to 0 and holds there until Play unpauses the clock.
    m_Clock->SetElapsed(0);
    if (!m_Clock->IsPaused())
        m_Clock->Pause(true);
    // -1 makes the next processing start the walk from the beginning.
    m_LastProcessed = -1;
    m_State = kStopped;
}

void CClipObject::Seek(int32_t ms, bool apply, const CClipTransform& transform)
{
    if (GetKeypointCount() == 0)
        return;
    SetObjectTime(ms);
    // Unlike SetTime, this resets the last processed time to ms - 1, so only keypoints exactly at
    // ms fire, not those passed on the way.
    m_LastProcessed = ClampToInt32(int64_t(GetElapsed()) - 1);
    if (apply)
        ProcessKeypoints(transform);
}

void CClipObject::SetTime(int32_t ms, bool apply, const CClipTransform& transform)
{
    if (GetKeypointCount() == 0)
        return;
    SetObjectTime(ms);
    // The last processed time is kept, so a forward jump fires every keypoint in between. A
    // backward jump fires nothing and only blends.
    if (apply)
        ProcessKeypoints(transform);
}

// --- Keypoints ---

void CClipObject::UpdateKeypoints(const CClipTransform& transform)
{
    // Skips the work when no time has passed since the last processing.
    if (GetElapsed() != m_LastProcessed)
        ProcessKeypoints(transform);
}

void CClipObject::ProcessKeypoints(const CClipTransform& transform)
{
    const uint32_t n = GetKeypointCount();
    if (n == 0)
        return;
    const int32_t now = GetElapsed();
    if (m_State == kStopped)
    {
        ProcessStopped(now, transform);
        m_LastProcessed = now;
        return;
    }
    if (n == 1)
    {
        // A single keypoint is applied only on the first processing after Play at time 0 or after
        // Stop. It passes keypoint time 0, so sound and event points at time 0 fire.
        if (m_LastProcessed == -1)
            ApplyKeypoint(m_Keypoints[0], 0, -1, now, transform);
        m_LastProcessed = now;
        return;
    }
    ProcessWalk(now, transform);
}

// The state at `now` without loop or reverse mapping, sounds or events. Exactly at a keypoint's time
// the object shows that keypoint, as a playing object does once it fires; between keypoints it holds
// or blends from the earlier one.
void CClipObject::ProcessStopped(int32_t now, const CClipTransform& transform)
{
    const uint32_t n = GetKeypointCount();
    const SKeypoint* k = m_Keypoints;
    if (n == 1)
    {
        // Here a single keypoint is applied without sounds or events.
        ApplyKeypoint(k[0], -1, -1, now, transform);
        return;
    }
    // Before the first keypoint, nothing is applied and the object keeps its current state.
    if (int64_t(now) < int64_t(k[0].m_Time))
        return;
    const int64_t last = k[n - 1].m_Time;
    if (int64_t(now) >= last)
    {
        // Past the end the last keypoint's values stay, without its control flags.
        Blend(k[n - 1], k[n - 1], int64_t(now) > last ? 0.5f : 0.0f);
        ApplyKeypoint(m_KeypointState, -1, -1, now, transform);
        return;
    }
    uint32_t i = 0;
    // This stops before n - 1, because now is below the last time.
    while (int64_t(k[i + 1].m_Time) <= now)
        ++i;
    const int64_t from = k[i].m_Time, to = k[i + 1].m_Time;
    // Example: a segment from 100 to 300 at now = 150 gives t = 0.25. A segment without
    // interpolation holds its start values.
    const float t = k[i].m_Interpolate != 0 ? float(now - from) / float(to - from) : 0.0f;
    Blend(k[i], k[i + 1], t);
    ApplyKeypoint(m_KeypointState, -1, -1, now, transform);
}

namespace
{

// The walk over the keypoints in play order: loop and ping-pong turn it at the ends.
struct SWalk
{
    // Points at the object's keypoints, which must be in time order.
    const SKeypoint* keys;
    int32_t first;
    int32_t last;
    int32_t current;
    int32_t direction;
    // The play time at which the current keypoint is reached along the unrolled timeline.
    int64_t base;
    uint8_t mode;

    // One keypoint on; false when a once walk has passed its last keypoint.
    bool Advance()
    {
        if (current == last)
        {
            if (mode == CClipObject::kOnce)
                return false;
            if (mode == CClipObject::kLoop)
            {
                // Loop returns to the first keypoint without moving base, so the first keypoint of
                // the next pass fires at the same time as the last one of this pass.
                current = first;
                return true;
            }
            // Ping-pong turns at the end: the ends swap and the direction flips, and the step
            // below moves back into the array.
            std::swap(first, last);
            direction = -direction;
        }
        if (current != last)
        {
            const int32_t next = current + direction;
            // The step is always positive. Example: keys at 0, 400 and 1000 give bases of 400 and
            // 1000, and after the turn 1000 + (400 - 1000) * -1 = 1600.
            base += (int64_t(keys[next].m_Time) - int64_t(keys[current].m_Time)) * direction;
            current = next;
        }
        return true;
    }
};

} // namespace

void CClipObject::ProcessWalk(int32_t now, const CClipTransform& transform)
{
    const int32_t n = static_cast<int32_t>(GetKeypointCount());
    SWalk walk{m_Keypoints, 0, n - 1, 0, 1, 0, m_LoopMode};
    if (m_Reverse)
    {
        std::swap(walk.first, walk.last);
        walk.direction = -1;
    }
    walk.current = walk.first;
    // The time one pass of the timeline advances the walk (the last keypoint's time when the first
    // lies at 0). A timeline whose last keypoint is not later than its first cannot repeat: it plays
    // once.
    const int64_t span = int64_t(m_Keypoints[n - 1].m_Time) - int64_t(m_Keypoints[0].m_Time);
    if (span <= 0)
        walk.mode = kOnce;
    const int64_t cycle = walk.mode == kPingPong ? 2 * span : span;
    // A jump over many passes fires the keypoints of the last passes only: the earlier ones would
    // fire the same points again, and the work stays bounded.
    int64_t processed = m_LastProcessed;
    // Example: with a cycle of 1000, a jump from 0 to 1000 * kMaxFiredCycles + 500 starts the walk
    // kMaxFiredCycles cycles before now.
    if (walk.mode != kOnce && int64_t(now) - std::max<int64_t>(processed, 0) > kMaxFiredCycles * cycle)
        processed = int64_t(now) - kMaxFiredCycles * cycle;
    if (processed != -1 && walk.mode != kOnce)
        walk.base = (processed / cycle) * cycle;

    // Skips the keypoints already fired. With processed at -1, base 0 is not skipped, so the first
    // keypoint fires.
    while (walk.base <= processed)
    {
        if (!walk.Advance())
            return;
    }
    while (walk.base <= now)
    {
        const SKeypoint& key = m_Keypoints[walk.current];
        // base is the play time the keypoint stands for, and ApplyKeypoint uses it to tell how
        // late a sound starts.
        ApplyKeypoint(key, key.m_Time, walk.base, now, transform);
        if (!walk.Advance())
        {
            m_LastProcessed = now;
            return;
        }
    }
    // prev is the keypoint last reached and current the next one, so now lies in the segment
    // between them.
    const int32_t prev = walk.current - walk.direction;
    if (prev >= 0 && prev < n)
    {
        const SKeypoint& from = m_Keypoints[prev];
        const SKeypoint& to = m_Keypoints[walk.current];
        const int64_t span = std::abs(int64_t(to.m_Time) - int64_t(from.m_Time));
        const int64_t segmentStart = walk.base - span;
        // Exactly at the segment start, the applied keypoint is already the full state, so no
        // blend is needed.
        if (now != segmentStart && from.m_Interpolate != 0 && span > 0)
        {
            // A backward SetTime can put `now` before the segment; the blend stays between its ends.
            const float t = std::clamp(float(now - segmentStart) / float(span), 0.0f, 1.0f);
            Blend(from, to, t);
            ApplyKeypoint(m_KeypointState, -1, -1, now, transform);
        }
    }
    m_LastProcessed = now;
}

void CClipObject::Blend(const SKeypoint& from, const SKeypoint& to, float t)
{
    SKeypoint& state = m_KeypointState;
    state.m_Position = Lerp(from.m_Position, to.m_Position, t);
    if (m_Path != nullptr)
        state.m_PathPosition = InterpolatePathPosition(t, from.m_PathPosition, to.m_PathPosition);
    state.m_Rotation = Lerp(from.m_Rotation, to.m_Rotation, t);
    // Flip flags switch only at the very end of the blend, and control flags hold only at its very
    // start.
    if (t > 0.999f)
    {
        state.m_FlipFlags = to.m_FlipFlags;
        state.m_ControlFlags = to.m_ControlFlags;
    }
    else
    {
        state.m_FlipFlags = from.m_FlipFlags;
        state.m_ControlFlags = t < 0.001f ? from.m_ControlFlags : 0;
    }
    state.m_Color.r = LerpChannel(from.m_Color.r, to.m_Color.r, t);
    state.m_Color.g = LerpChannel(from.m_Color.g, to.m_Color.g, t);
    state.m_Color.b = LerpChannel(from.m_Color.b, to.m_Color.b, t);
    state.m_Color.a = LerpChannel(from.m_Color.a, to.m_Color.a, t);
    for (int i = 0; i < 4; ++i)
        state.m_Quad.corners[i] = Lerp(from.m_Quad.corners[i], to.m_Quad.corners[i], t);
}

float CClipObject::InterpolatePathPosition(float t, float a, float b) const
{
    a = NormalisePathPosition(a);
    b = NormalisePathPosition(b);
    // On an open path the position moves in a straight line between the two values.
    if (m_Path == nullptr || !m_Path->GetPath().IsClosed())
        return NormalisePathPosition(a + (b - a) * t);
    // On a closed path the shorter way round; ties go backwards.
    const float forward = b >= a ? b - a : (1.0f - a) + b;
    const float backward = (b >= 0.0f && a >= b) ? a - b : (1.0f - b) + a;
    const float result = backward <= forward ? a - backward * t : a + forward * t;
    return NormalisePathPosition(result);
}

void CClipObject::ApplyKeypoint(const SKeypoint& state, int64_t keypointTime, int64_t baseTime, int32_t now,
                                const CClipTransform& transform)
{
    CPointF point = state.m_Position;
    // A snapped object takes its point from the path position and ignores the keypoint's own
    // position.
    if (IsSnappedToPath() && m_Path != nullptr)
        point = m_Path->GetPath().PointAt(state.m_PathPosition);
    SetPosition(transform.TransformPoint(point));
    SetQuad(transform.TransformQuad(state.m_Quad, state.m_Rotation));
    SetRotation(transform.TransformRotation(state.m_Rotation));
    SetColor(state.m_Color);
    SetFlipFlags(state.m_FlipFlags);
    SetControlFlags(state.m_ControlFlags);
    // A negative keypoint time marks a blended or stopped state, which applies its values without
    // sounds or events.
    if (keypointTime < 0 || m_Record == nullptr)
        return;
    if (!m_Muted)
    {
        const SSoundPoint* sounds = m_Record->SoundPoints();
        for (uint32_t i = 0; i < m_Record->m_SoundPointCount; ++i)
        {
            if (int64_t(sounds[i].m_Time) == keypointTime && !sounds[i].m_Name.IsEmpty())
            {
                // The offset is the lateness. Example: a keypoint reached at base 2000 and
                // processed at now = 2030 starts its sound 30 ms in.
                StartSoundPoint(sounds[i].m_Name, baseTime == -1 ? 0 : int64_t(now) - baseTime);
                // At most one sound starts per keypoint: the first sound point at its time.
                break;
            }
        }
    }
    FireEventPoint(keypointTime);
}

void CClipObject::FireEventPoint(int64_t keypointTime)
{
    if (m_Listener == nullptr)
        return;
    const SEventPoint* events = m_Record->EventPoints();
    for (uint32_t i = 0; i < m_Record->m_EventPointCount; ++i)
    {
        if (int64_t(events[i].m_Time) == keypointTime && !events[i].m_Name.IsEmpty())
        {
            m_Listener->OnEvent(events[i].m_Name);
            // Only the first event at that time reaches the listener.
            return;
        }
    }
}

// Starts the sound of a passed sound point `offset` ms late: a sound that would be over is not
// started, a late one starts at its position for the lateness.
void CClipObject::StartSoundPoint(const CFixedString& name, int64_t offset)
{
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    double length = -1.0;
    // The type's length is checked before playing only when the repeat count differs from -1;
    // otherwise the length comes from the playing handle below.
    if (audio.GetTypeRepeatCount(name) != -1)
    {
        length = audio.GetTypeLength(name);
        if (length != -1.0 && double(offset) >= length)
            return;
    }
    const uint32_t handle = audio.PlaySound(name, -2.0f, -2.0f, -2, -2, -2.0f);
    if (handle == 0)
        return;
    if (length == -1.0)
        length = audio.GetSoundLength(handle);
    // A sound of unknown, zero or sub-millisecond length is left playing but is not recorded, so
    // StopSounds cannot stop it.
    if (!(length > 0.001))
        return;
    if (double(offset) > length)
    {
        audio.StopSound(handle, 0.0f);
        return;
    }
    // A sound shorter than a millisecond has no position to step to.
    const int64_t whole = static_cast<int64_t>(std::min(length, 1e15));
    if (whole > 0)
    {
        // offset is at most length here, so the position is the offset itself, except when it
        // equals the whole length, which gives 0. Example: 30 ms late seeks to 0.03 s.
        const int64_t position = offset % whole;
        if (position != 0)
            audio.SetSoundPosition(handle, float(position) / 1000.0f);
    }
    PlayingSounds().push_back({this, handle});
    // Adding this entry also drops the object's entries for sounds that have ended.
    PruneSounds();
}

SKeypoint* CClipObject::FindKeypointForWrite(uint32_t time)
{
    // The keypoints are made private first, so a write never reaches the shared library record.
    MakeKeypointsPrivate();
    return const_cast<SKeypoint*>(FindKeypoint(time));
}

const SKeypoint* CClipObject::FindKeypoint(uint32_t time) const
{
    for (uint32_t i = 0; i < GetKeypointCount(); ++i)
    {
        if (m_Keypoints[i].m_Time == time)
            return &m_Keypoints[i];
    }
    return nullptr;
}

void CClipObject::MakeKeypointsPrivate()
{
    const uint32_t n = GetKeypointCount();
    // Does nothing when the object already owns its keypoints or has none.
    if (m_OwnedKeypoints || n == 0)
        return;
    m_OwnedKeypoints = std::make_unique<SKeypoint[]>(n);
    std::copy(m_Keypoints, m_Keypoints + n, m_OwnedKeypoints.get());
    m_Keypoints = m_OwnedKeypoints.get();
}

SKeypoint CClipObject::GetCurrentState() const
{
    SKeypoint state;
    state.m_Position = GetPosition();
    if (IsSnappedToPath() && m_Path != nullptr)
    {
        CPointF offset;
        // The path position is taken from the point of the path nearest to the current position.
        state.m_PathPosition = m_Path->GetPath().NearestParam(state.m_Position, offset);
    }
    state.m_Quad = GetQuad();
    state.m_Rotation = GetRotation();
    state.m_Color = GetColor();
    state.m_FlipFlags = GetFlipFlags();
    state.m_ControlFlags = GetControlFlags();
    return state;
}

const CFixedString& CClipObject::FindSoundPoint(uint32_t time) const
{
    if (m_Record != nullptr)
    {
        const SSoundPoint* sounds = m_Record->SoundPoints();
        for (uint32_t i = 0; i < m_Record->m_SoundPointCount; ++i)
        {
            if (sounds[i].m_Time == time)
                return sounds[i].m_Name;
        }
    }
    return *static_cast<const CFixedString*>(EmptyRecord());
}

// --- Sounds ---

void CClipObject::PruneSounds()
{
    if (!HasSounds(this))
        return;
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    // Removes the entries of this object whose sounds no longer play.
    ForEachSound(this, [&audio](uint32_t handle) { return !audio.IsSoundPlaying(handle); });
}

void CClipObject::PauseSounds(bool pause)
{
    if (!HasSounds(this))
        return;
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    ForEachSound(this,
                 [&audio, pause](uint32_t handle)
                 {
                     audio.PauseSound(handle, pause);
                     // Returning false keeps every entry.
                     return false;
                 });
}

void CClipObject::SetMuted(bool muted)
{
    // Unchanged mute state does no work.
    if (muted == m_Muted)
        return;
    m_Muted = muted;
    PruneSounds();
    if (!HasSounds(this))
        return;
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    ForEachSound(this,
                 [&audio, muted](uint32_t handle)
                 {
                     // Unmuting restores the volume of the sound's type, not any volume the sound
                     // had before it was muted.
                     audio.SetSoundVolume(handle, muted ? 0.0f : audio.GetSoundTypeVolume(handle), 0.0f,
                                          0.0f);
                     return false;
                 });
}

void CClipObject::StopSounds()
{
    PruneSounds();
    if (!HasSounds(this))
        return;
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    ForEachSound(this,
                 [&audio](uint32_t handle)
                 {
                     audio.StopSound(handle, 0.0f);
                     // Returning true removes each entry once its sound is stopped.
                     return true;
                 });
}

size_t CClipObject::GetPlayingSoundCount()
{
    // Counts the sounds of every clip object, not only those of one object.
    return PlayingSounds().size();
}

} // namespace mv::misc::anim
