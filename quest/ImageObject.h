#pragma once

#include "core/Color.h"
#include "quest/SceneObject.h"

namespace mv::graphics
{
class CTexture;
}

namespace qe
{

// A textured picture centred on its position, possibly rotated, mirrored and animated.
class CImageObject : public CSceneObject
{
public:
    explicit CImageObject(CScene* scene);

    void Update() override;
    bool HitTest(const mv::core::CPoint& point) override;
    int GetType() const override { return kTypeImage; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Position = mv::core::CPointF(x, y); }
    mv::core::CPointF GetPosition() const override { return m_Position; }
    mv::core::CPointF GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = mv::core::CPointF(width, height); }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    void Render(mv::graphics::CRenderer& renderer) override;
    void Load(const SObjectRecord& record) override;

    mv::graphics::CTexture* GetTexture() const { return m_Texture; }
    // By texture name; an unknown name leaves no texture.
    void SetTexture(const char* name);
    const mv::core::CColor& GetColor() const { return m_Color; }
    void SetColor(const mv::core::CColor& color) { m_Color = color; }
    // The frame at the animation time; -1 without texture or frames.
    int GetCurrentFrame() const;
    void SetFrame(int position);
    void RestartAnimation() { m_AnimationTime = 0; }
    void SetAnimationPaused(bool paused) { m_AnimationPaused = paused; }
    void SetAnimationSpeed(float speed) { m_AnimationSpeed = speed; }
    // The texture's whole animation in ms at the current speed; 0 without texture.
    int GetAnimationDuration() const;

    // Whether the pixel at `p` (texture pixels of the frame) is opaque: the alpha masks when they
    // are loaded, else the texture's pixel copy, read back from the device when there is none.
    static bool IsTexturePixelOpaque(mv::graphics::CTexture& texture, int frame, const mv::core::CPointF& p);
    // Whether an angle is small enough to draw and hit-test as unrotated.
    static bool IsUnrotated(float angle);
    // A scene point taken into a placed rectangle: moved to the placement's centre, turned back by
    // its angle, scaled from the placed size to the rectangle's and measured from the rectangle's
    // top-left corner; false when it falls outside.
    static bool ToPlacedRectangle(const mv::core::CPointF& point, const mv::core::CPointF& position,
                                  float angle, const mv::core::CPointF& size,
                                  const mv::core::CPointF& rectangle, mv::core::CPointF& out);

private:
    CImageObject(const CImageObject& other) = default;

    mv::graphics::CTexture* m_Texture = nullptr;
    mv::core::CPointF m_Position;
    mv::core::CPointF m_Size;
    float m_Angle = 0.0f;
    mv::core::CColor m_Color;
    uint8_t m_Mirror = 0;
    int32_t m_AnimationTime = 0;
    float m_AnimationSpeed = 1.0f;
    bool m_AnimationPaused = false;
};

} // namespace qe
