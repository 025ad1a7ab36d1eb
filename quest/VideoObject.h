#pragma once

#include "core/Color.h"
#include "quest/SceneObject.h"

namespace mv::graphics
{
class CVideo;
}

namespace qe
{

struct SVideoParams;

// A scene object that plays a video (opaque, or with alpha from a second video) centred on its
// position. A video is open only while it plays; the started flag survives a scene change and a
// save so that the video resumes when its scene is shown again.
class CVideoObject : public CSceneObject
{
public:
    static constexpr uint16_t kHasAlpha = 1;
    static constexpr uint16_t kStarted = 2;
    static constexpr uint16_t kMirrorH = 4;
    static constexpr uint16_t kMirrorV = 8;

    explicit CVideoObject(CScene* scene);
    ~CVideoObject() override;

    void Update() override;
    // The video's rectangle while one is open.
    bool HitTest(const mv::core::CPoint& point) override;
    int GetType() const override { return kTypeVideo; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Position = mv::core::CPointF(x, y); }
    mv::core::CPointF GetPosition() const override { return m_Position; }
    mv::core::CPointF GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = mv::core::CPointF(width, height); }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    // The state flags with 0x40000000 added while started.
    void SaveState(CStateBuffer& buffer) const override;
    bool LoadState(CStateReader& reader) override;
    void Render(mv::graphics::CRenderer& renderer) override;
    void Load(const SObjectRecord& record) override;

    bool IsPlaying() const { return m_Video != nullptr; }
    bool IsLooped() const;
    bool IsStarted() const { return (m_VideoFlags & kStarted) != 0; }
    void Play();
    void Stop();
    void ResumeIfStarted();
    void Suspend();
    uint32_t GetDuration() const;
    uint32_t GetPlayPosition() const;
    const mv::core::CColor& GetColor() const { return m_Color; }
    void SetColor(const mv::core::CColor& color) { m_Color = color; }

private:
    CVideoObject(const CVideoObject& other);
    void Close();

    mv::graphics::CVideo* m_Video = nullptr;
    uint16_t m_VideoFlags = 0;
    const SVideoParams* m_Params = nullptr;
    mv::core::CPointF m_Position;
    mv::core::CPointF m_Size;
    float m_Angle = 0.0f;
    mv::core::CColor m_Color;
};

} // namespace qe
