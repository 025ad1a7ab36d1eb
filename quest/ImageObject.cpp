/*
 * Loads an image from its record, advances its texture animation on the level clock, draws it
 * centred on its position and hit-tests it by texture alpha. The animation time kept by Update
 * feeds GetCurrentFrame, which Render and HitTest both use. HitTest maps the point into texture
 * pixels with ToPlacedRectangle before IsTexturePixelOpaque looks at that pixel.
 */
#include "quest/ImageObject.h"

#include "core/Matrix3.h"
#include "core/Point.h"
#include "core/RectF.h"
#include "core/TimeGroup.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureAlphaMasks.h"
#include "graphics/TextureManager.h"
#include "quest/Level.h"
#include "quest/QuestRecords.h"
#include "quest/Scene.h"

#include <cmath>

namespace qe
{

namespace
{

// Half a degree: the single-precision value of 3.1415 / 360.
constexpr float kHalfDegree = 0.008726389f;

} // namespace

CImageObject::CImageObject(CScene* scene) : CSceneObject(scene) {}

std::unique_ptr<CSceneObject> CImageObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CImageObject(*this));
}

void CImageObject::Load(const SObjectRecord& record)
{
    SetRecord(&record);
    const SImageParams& params = record.m_Image;
    m_Position = params.m_Offset;
    m_Size = params.m_Size;
    m_Angle = params.m_Angle;
    m_Color = params.m_Color;
    SetTexture(params.m_ImageId.CStr());
    // Bit 0 mirrors horizontally and bit 1 vertically; Render reads them as negative scales.
    m_Mirror = static_cast<uint8_t>((params.m_FlipH ? 1 : 0) | (params.m_FlipV ? 2 : 0));
}

void CImageObject::SetTexture(const char* name)
{
    m_Texture = mv::graphics::CTextureManager::Instance().FindTexture(name);
}

bool CImageObject::IsUnrotated(float angle)
{
    // Open bounds: an angle exactly at kHalfDegree counts as rotated here, while
    // ToPlacedRectangle's closed bounds treat it as unrotated.
    return angle == 0.0f || (angle > -kHalfDegree && angle < kHalfDegree);
}

void CImageObject::Update()
{
    if (!m_Texture || !m_Texture->IsAnimated() || m_AnimationPaused || !GetScene())
        return;
    const uint32_t delta = GetScene()->GetLevel()->GetTimeGroup()->GetDelta();
    // The delta is scaled by speed and truncated each frame: at speed 0.5 a 33 ms delta adds 16.
    m_AnimationTime += static_cast<int32_t>(static_cast<float>(delta) * m_AnimationSpeed);
}

int CImageObject::GetCurrentFrame() const
{
    return m_Texture ? m_Texture->GetFrameAtTime(m_AnimationTime) : -1;
}

void CImageObject::SetFrame(int position)
{
    if (m_Texture)
        m_AnimationTime = m_Texture->GetFrameStartTime(position);
}

int CImageObject::GetAnimationDuration() const
{
    if (!m_Texture || !m_Texture->GetInfo() || m_AnimationSpeed == 0.0f)
        return 0;
    // Dividing the total by the speed stretches it: 1000 ms at speed 0.5 gives 2000. Speed 0 is
    // excluded to avoid dividing by zero.
    return static_cast<int>(static_cast<float>(m_Texture->GetInfo()->GetTotalDuration()) / m_AnimationSpeed);
}

void CImageObject::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Texture)
        return;
    const uint32_t frame = static_cast<uint32_t>(m_Texture->IsAnimated() ? GetCurrentFrame() : -1);
    if (m_Mirror == 0 && IsUnrotated(m_Angle))
    {
        // The position is the centre, so the rectangle starts half the size up and left: position
        // (100,50) and size (40,20) give (80,40,40,20).
        const mv::core::CRectF rect(m_Position.x - m_Size.x / 2, m_Position.y - m_Size.y / 2, m_Size.x,
                                    m_Size.y);
        renderer.DrawImage(m_Texture, rect, frame, m_Color);
        return;
    }
    renderer.PushTransform();
    renderer.MultiplyTransform(
        mv::core::Matrix3::Scaling((m_Mirror & 1) ? -1.0f : 1.0f, (m_Mirror & 2) ? -1.0f : 1.0f) *
        mv::core::Matrix3::Rotation(m_Angle) * mv::core::Matrix3::Translation(m_Position.x, m_Position.y));
    renderer.DrawImage(m_Texture, mv::core::CRectF(-m_Size.x / 2, -m_Size.y / 2, m_Size.x, m_Size.y), frame,
                       m_Color);
    renderer.PopTransform();
}

bool CImageObject::ToPlacedRectangle(const mv::core::CPointF& point, const mv::core::CPointF& position,
                                     float angle, const mv::core::CPointF& size,
                                     const mv::core::CPointF& rectangle, mv::core::CPointF& out)
{
    mv::core::CPointF p = point - position;
    if (!(angle >= -kHalfDegree && angle <= kHalfDegree))
        p.Transform(mv::core::Matrix3::Rotation(-angle));
    p += size / 2.0f;
    // Scaling happens only when the truncated placed size differs from the rectangle: size (80,40)
    // on a 160x80 texture doubles (10,5) to (20,10).
    if (std::trunc(size.x) != rectangle.x || std::trunc(size.y) != rectangle.y)
        p = mv::core::CPointF(p.x * rectangle.x / size.x, p.y * rectangle.y / size.y);
    out = p;
    // Right and bottom edges are exclusive, so a point at exactly the rectangle's width misses.
    return p.x >= 0.0f && p.x < rectangle.x && p.y >= 0.0f && p.y < rectangle.y;
}

bool CImageObject::HitTest(const mv::core::CPoint& point)
{
    if (!m_Texture)
        return false;
    const mv::core::CPointF rectangle(static_cast<float>(m_Texture->GetWidth()),
                                      static_cast<float>(m_Texture->GetHeight()));
    mv::core::CPointF p;
    return ToPlacedRectangle(mv::core::CPointF(point), m_Position, m_Angle, m_Size, rectangle, p) &&
           IsTexturePixelOpaque(*m_Texture, GetCurrentFrame(), p);
}

bool CImageObject::IsTexturePixelOpaque(mv::graphics::CTexture& texture, int frame,
                                        const mv::core::CPointF& p)
{
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    mv::graphics::CTextureAlphaMasks& masks = mv::graphics::CTextureAlphaMasks::Instance();
    if (masks.IsLoaded())
        return masks.IsPixelOpaque(texture, x, y);
    const uint32_t* pixel = texture.GetPixelPtrConst(x, y, frame);
    if (!pixel)
    {
        // With no pixel copy in memory, one is made and filled from the device, then the lookup is
        // retried once.
        texture.EnsurePixelCopy();
        texture.ReadPixelsFromDevice();
        pixel = texture.GetPixelPtrConst(x, y, frame);
    }
    // The top byte of the 32-bit pixel is taken as alpha. Any nonzero alpha counts as opaque, and
    // a pixel that is still missing counts as transparent.
    return pixel && (*pixel >> 24) != 0;
}

} // namespace qe
