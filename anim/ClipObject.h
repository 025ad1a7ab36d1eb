#pragma once

#include "anim/ClipRecords.h"
#include "core/TimerHolder.h"

#include <cstdint>
#include <memory>

namespace mv::core
{
class CTransformedRect;
}

namespace mv::graphics
{
class CRenderer;
}

namespace mv::misc::anim
{

class CClipTransform;
class CPathObject;

// The base of the five kinds of clip object (path, image, particle system, nested clip, text). It
// reads the object's record in place from the clip library image and drives the derived class from
// the record's keypoints: the play state with the object's own clock, loop mode and reverse, the
// blend between keypoints, sound points, event points, muting, visibility and the followed path.
// The derived classes store and draw the position, quad, rotation, colour and flags. Main thread only.
class CClipObject
{
public:
    enum EState : uint8_t
    {
        kPlaying = 0,
        kPaused = 1,
        kStopped = 2
    };
    // A jump of the time over more passes of a looping timeline fires the keypoints of this many
    // last passes only.
    static constexpr int64_t kMaxFiredCycles = 64;

    enum ELoopMode : uint8_t
    {
        kOnce = 0,
        kLoop = 1,
        kPingPong = 2
    };

    // How an object finds its path by name while it loads.
    class LoadPathHelper
    {
    public:
        virtual CPathObject* FindPath(const mv::core::CFixedString& name) = 0;

    protected:
        ~LoadPathHelper() = default;
    };

    // Receives the names of the event points as their keypoints pass.
    class EventListener
    {
    public:
        virtual void OnEvent(const mv::core::CFixedString& name) = 0;

    protected:
        ~EventListener() = default;
    };

    virtual ~CClipObject();

    virtual void Draw(mv::graphics::CRenderer& renderer) = 0;
    virtual void Update() {}
    // The texture's record, emitter definition or clip id; the shared empty record by default.
    virtual const void* GetSource() const { return EmptyRecord(); }
    virtual mv::core::CPointF GetPosition() const = 0;
    virtual void SetQuad(const mv::core::CQuad& quad) = 0;
    virtual mv::core::CQuad GetQuad() const = 0;
    virtual void ResetQuad() = 0;
    virtual void SetRotation(float rotation) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetColor(const mv::core::CColor& color) = 0;
    virtual mv::core::CColor GetColor() const = 0;
    virtual void SetAdditiveBlend(bool additive) = 0;
    virtual bool IsAdditiveBlend() const = 0;
    virtual uint32_t GetFlipFlags() const = 0;
    virtual void SetFlipFlags(uint32_t flags) = 0;
    virtual void AddFlipFlags(uint32_t bits) { SetFlipFlags(GetFlipFlags() | bits); }
    virtual void RemoveFlipFlags(uint32_t bits) { SetFlipFlags(GetFlipFlags() & ~bits); }
    virtual uint32_t GetControlFlags() const = 0;
    virtual void SetControlFlags(uint32_t flags) = 0;
    virtual void AddControlFlags(uint32_t bits) { SetControlFlags(GetControlFlags() | bits); }
    virtual void RemoveControlFlags(uint32_t bits) { SetControlFlags(GetControlFlags() & ~bits); }
    virtual void SetPath(CPathObject* path) { m_Path = path; }
    virtual mv::core::CTransformedRect GetTransform() const;
    virtual bool HitTest(const mv::core::CPointF& point) const;
    virtual void ReloadResources() {}
    virtual void LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths);
    virtual const char* GetTypeName() const = 0;
    virtual CClipObject* Clone() const = 0;
    virtual void SetMuted(bool muted);
    virtual void StopSounds();
    virtual void Seek(int32_t ms, bool apply, const CClipTransform& transform);
    virtual void SetTime(int32_t ms, bool apply, const CClipTransform& transform);
    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    virtual void SetPosition(const mv::core::CPointF& point) = 0;

    // The record's object name (empty without a record).
    const mv::core::CFixedString& GetName() const;
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    uint8_t GetState() const { return m_State; }
    // 0, 1 and 2 are taken; any other value keeps the old mode.
    void SetLoopMode(int32_t mode);
    uint8_t GetLoopMode() const { return m_LoopMode; }
    void SetReverse(int32_t reverse);
    uint8_t GetReverse() const { return m_Reverse; }
    void SetUserFlags(uint32_t flags) { m_UserFlags = flags; }
    uint32_t GetUserFlags() const { return m_UserFlags; }
    bool IsMuted() const { return m_Muted; }
    CPathObject* GetPath() const { return m_Path; }
    bool IsSnappedToPath() const;
    // Onto the path's nearest point when snapped to a followed path; else the point itself.
    void SetPositionOnPath(const mv::core::CPointF& point);
    const SClipObjectRecord* GetRecord() const { return m_Record; }

    // The object time in ms: the clock's, or game time since the start time.
    int32_t GetElapsed() const;
    // The last keypoint's time, doubled in ping-pong mode; 0 without keypoints.
    int32_t GetDuration() const;
    // The place in the keypoint timeline for the object time (loop, ping-pong and reverse applied).
    int32_t GetLocalTime() const;
    int32_t GetLastProcessedTime() const { return m_LastProcessed; }

    // Processes the keypoints when the object time moved since the last processing.
    void UpdateKeypoints(const CClipTransform& transform);
    void ProcessKeypoints(const CClipTransform& transform);

    uint32_t GetKeypointCount() const { return m_Record != nullptr ? m_Record->m_KeypointCount : 0; }
    const SKeypoint* GetKeypoints() const { return m_Keypoints; }
    const SKeypoint* FindKeypoint(uint32_t time) const;
    // A keypoint of the object's private copy, made on first use.
    SKeypoint* FindKeypointForWrite(uint32_t time);
    void MakeKeypointsPrivate();
    SKeypoint* GetPrivateKeypoints() { return m_OwnedKeypoints.get(); }
    SKeypoint GetCurrentState() const;
    // The name of the first sound point at that time, or the shared empty record.
    const mv::core::CFixedString& FindSoundPoint(uint32_t time) const;
    void SetEventListener(EventListener* listener) { m_Listener = listener; }

    // Sounds started by clip objects and still listed (for tests and statistics).
    static size_t GetPlayingSoundCount();

protected:
    CClipObject();
    CClipObject(const CClipObject& other);
    CClipObject& operator=(const CClipObject&) = delete;

private:
    int64_t GetLastKeypointTime() const;
    void SetObjectTime(int32_t ms);
    void ProcessStopped(int32_t now, const CClipTransform& transform);
    void ProcessWalk(int32_t now, const CClipTransform& transform);
    void Blend(const SKeypoint& from, const SKeypoint& to, float t);
    void ApplyKeypoint(const SKeypoint& state, int64_t keypointTime, int64_t baseTime, int32_t now,
                       const CClipTransform& transform);
    void StartSoundPoint(const mv::core::CFixedString& name, int64_t offset);
    void FireEventPoint(int64_t keypointTime);
    float InterpolatePathPosition(float t, float a, float b) const;
    void PruneSounds();
    void PauseSounds(bool pause);

    CPathObject* m_Path = nullptr;
    const SClipObjectRecord* m_Record = nullptr;
    uint32_t m_UserFlags = 0;
    bool m_Muted = false;
    bool m_Visible = true;
    uint8_t m_State = kStopped;
    uint8_t m_LoopMode = kOnce;
    uint8_t m_Reverse = 0;
    int32_t m_LastProcessed = -1;
    const SKeypoint* m_Keypoints = nullptr;
    std::unique_ptr<SKeypoint[]> m_OwnedKeypoints;
    SKeypoint m_KeypointState;
    mv::core::CTimerHolder m_Clock;
    uint32_t m_StartTime = 0;
    EventListener* m_Listener = nullptr;
};

} // namespace mv::misc::anim
