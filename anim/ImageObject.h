#pragma once

#include "anim/ClipObject.h"
#include "core/Color.h"
#include "core/TransformedRect.h"

namespace mv::graphics
{
class CTexture;
}

namespace mv::misc::anim
{

// The clip object of type 2: one texture, still or frame-animated, on a quad. The corners drawn are
// rebuilt only after a change of position, quad, rotation or flips; changes below 0.1 unit (0.001
// radian) are dropped so that the stored values do not creep.
class CImageObject : public CClipObject
{
public:
    // With the texture manager's texture of that id (none for an empty or unknown id).
    explicit CImageObject(const char* textureId = "");
    CImageObject(const CImageObject& other) = default;

    static const char* GetStaticTypeName() { return "image"; }

    void Draw(mv::graphics::CRenderer& renderer) override;
    // The texture's frame animation runs on the frame delta, whatever the play state.
    void Update() override;
    const void* GetSource() const override;
    mv::core::CPointF GetPosition() const override { return m_Transform.position; }
    void SetQuad(const mv::core::CQuad& quad) override;
    mv::core::CQuad GetQuad() const override { return m_Transform.quad; }
    // A quad of the texture's size centred on the position.
    void ResetQuad() override;
    void SetRotation(float rotation) override;
    float GetRotation() const override { return m_Transform.rotation; }
    void SetColor(const mv::core::CColor& color) override { m_Color = color; }
    mv::core::CColor GetColor() const override { return m_Color; }
    void SetAdditiveBlend(bool additive) override { m_Additive = additive; }
    bool IsAdditiveBlend() const override { return m_Additive; }
    uint32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(uint32_t flags) override;
    uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(uint32_t) override {}
    mv::core::CTransformedRect GetTransform() const override { return m_Transform; }
    void LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return GetStaticTypeName(); }
    CClipObject* Clone() const override { return new CImageObject(*this); }
    // Restarts the texture's frame animation.
    void Play() override;
    void SetPosition(const mv::core::CPointF& point) override;

    mv::graphics::CTexture* GetTexture() const { return m_Texture; }
    int32_t GetAnimationTime() const { return m_AnimationTime; }
    const mv::core::CQuad& GetScreenQuad() const { return m_ScreenQuad; }

private:
    void RebuildScreenQuad();

    mv::graphics::CTexture* m_Texture = nullptr;
    mv::core::CTransformedRect m_Transform;
    mv::core::CColor m_Color;
    int32_t m_AnimationTime = 0;
    mv::core::CQuad m_ScreenQuad;
    uint8_t m_FlipFlags = 0;
    bool m_Additive = false;
    bool m_Dirty = false;
};

} // namespace mv::misc::anim
