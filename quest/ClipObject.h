#pragma once

#include "anim/Clip.h"
#include "quest/SceneObject.h"

namespace qe
{

// A scene object that plays a clip of the clip library. A clip saved while running comes back at
// the end of its one-shot parts, without sound.
class CClipObject : public CSceneObject
{
public:
    static constexpr uint8_t kAlphaHitTest = 1;
    static constexpr uint8_t kRunning = 2;
    static constexpr uint8_t kPrepared = 4;

    explicit CClipObject(CScene* scene);

    void Update() override;
    bool HitTest(const mv::core::CPoint& point) override;
    int GetType() const override { return kTypeClip; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Clip.SetPosition(mv::core::CPointF(x, y)); }
    mv::core::CPointF GetPosition() const override { return m_Clip.GetPosition(); }
    mv::core::CPointF GetSize() const override { return m_Clip.GetSize(); }
    void SetSize(float width, float height) override { m_Clip.SetSize(width, height); }
    float GetAngle() const override { return m_Clip.GetRotation(); }
    void SetAngle(float radians) override { m_Clip.SetRotation(radians); }
    // The state flags with 0x40000000 added while running.
    void SaveState(CStateBuffer& buffer) const override;
    bool LoadState(CStateReader& reader) override;
    void Render(mv::graphics::CRenderer& renderer) override;
    void Load(const SObjectRecord& record) override;

    mv::misc::anim::CClip& GetClip() { return m_Clip; }
    bool IsRunning() const { return (m_Flags & kRunning) != 0; }
    // Runs the clip from its start.
    void Play();
    void Stop();
    // The longest one-shot part in ms; -1 when every part loops.
    int32_t GetDuration() const;
    void SetTime(int32_t ms) { m_Clip.SetTime(ms); }
    const mv::core::CColor& GetColor() const { return m_Clip.GetColor(); }
    void SetColor(const mv::core::CColor& color) { m_Clip.SetColor(color); }
    void SetSoundMuted(bool muted);
    // Gives the clip the look of its first update now, unless it has had it: a time sought after
    // this stays, where one sought before it is undone by the first update, draw or load.
    void PrepareOnce();

private:
    CClipObject(const CClipObject& other) = default;

    // The first update, draw or load: the clip stands at its start, or at the end of its one-shot
    // parts when it runs, silently.
    void Prepare();
    static bool IsClipPixelOpaque(const mv::misc::anim::CClip& clip, const mv::core::CPointF& p, int depth);

    mv::misc::anim::CClip m_Clip;
    uint8_t m_SoundMuted = 0;
    uint8_t m_Flags = 0;
};

} // namespace qe
