#pragma once

#include "anim/Clip.h"
#include "anim/ClipObject.h"

namespace mv::misc::anim
{

// The clip object of type 4: another clip of the library shown inside the clip. Its own keypoints
// move, size, turn, colour and mirror the nested clip, which plays its own keypoints on its own clocks.
class CClipViewObject : public CClipObject
{
public:
    CClipViewObject() = default;
    explicit CClipViewObject(const mv::core::CFixedString& clipId);
    CClipViewObject(const CClipViewObject& other) = default;

    static const char* GetStaticTypeName() { return "clip"; }

    // Loads the nested clip with its own default placement; it starts at time 0.
    void SetClip(const mv::core::CFixedString& clipId);
    CClip& GetClip() { return m_Clip; }
    const CClip& GetClip() const { return m_Clip; }

    void Draw(mv::graphics::CRenderer& renderer) override;
    void Update() override { m_Clip.Update(); }
    const void* GetSource() const override { return &m_ClipId; }
    mv::core::CPointF GetPosition() const override { return m_Clip.GetPosition(); }
    // The quad's extent becomes the nested clip's size.
    void SetQuad(const mv::core::CQuad& quad) override;
    mv::core::CQuad GetQuad() const override;
    // The nested clip takes its definition's size.
    void ResetQuad() override;
    void SetRotation(float rotation) override { m_Clip.SetRotation(rotation); }
    float GetRotation() const override { return m_Clip.GetRotation(); }
    void SetColor(const mv::core::CColor& color) override { m_Clip.SetColor(color); }
    mv::core::CColor GetColor() const override { return m_Clip.GetColor(); }
    void SetAdditiveBlend(bool additive) override { m_Clip.SetAdditiveBlend(additive); }
    bool IsAdditiveBlend() const override { return m_Clip.IsAdditiveBlend(); }
    uint32_t GetFlipFlags() const override { return m_Clip.GetMirrorFlags(); }
    void SetFlipFlags(uint32_t flags) override { m_Clip.SetMirrorFlags(flags); }
    void AddFlipFlags(uint32_t bits) override { m_Clip.AddMirrorFlags(bits); }
    void RemoveFlipFlags(uint32_t bits) override { m_Clip.RemoveMirrorFlags(bits); }
    uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(uint32_t) override {}
    void ReloadResources() override { m_Clip.ReloadResources(); }
    void LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return GetStaticTypeName(); }
    CClipObject* Clone() const override { return new CClipViewObject(*this); }
    void SetMuted(bool muted) override;
    void StopSounds() override;
    void Seek(int32_t ms, bool apply, const CClipTransform& transform) override;
    void SetTime(int32_t ms, bool apply, const CClipTransform& transform) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetPosition(const mv::core::CPointF& point) override { m_Clip.SetPosition(point); }

private:
    mv::core::CFixedString m_ClipId;
    CClip m_Clip;
};

} // namespace mv::misc::anim
