/*
 * Draws one texture on a quad for the clip system, either still or animated by frames. The setters
 * store position, quad, rotation and flips and raise m_Dirty only when a value really changes.
 * Draw rebuilds m_ScreenQuad from them when m_Dirty is set. It then draws a frame chosen from
 * m_AnimationTime for an animated texture, or the texture's UV rectangle otherwise. Update
 * advances that time every frame and Play sets it back to zero.
 */
#include "anim/ImageObject.h"

#include "core/TimeSystem.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <cmath>
#include <utility>

namespace mv::misc::anim
{

using mv::core::CPointF;
using mv::core::CQuad;

namespace
{

bool Near(const CPointF& a, const CPointF& b)
{
    // The tolerance applies to each axis: (10.0, 5.0) and (10.05, 5.09) count as the same point.
    return std::fabs(a.x - b.x) < 0.1f && std::fabs(a.y - b.y) < 0.1f;
}

mv::graphics::CTexture* FindTexture(const char* id)
{
    // A null or empty id gives no texture, and the manager is not asked.
    if (id == nullptr || *id == '\0')
        return nullptr;
    return mv::graphics::CTextureManager::Instance().FindTexture(id);
}

} // namespace

CImageObject::CImageObject(const char* textureId) : m_Texture(FindTexture(textureId))
{
    // With no texture the quad stays default; otherwise the texture-sized quad marks the object
    // dirty when it differs from the default.
    ResetQuad();
}

const void* CImageObject::GetSource() const
{
    if (m_Texture != nullptr && m_Texture->GetInfo() != nullptr)
        return m_Texture->GetInfo();
    return EmptyRecord();
}

void CImageObject::Update()
{
    // Wraps after 24 days of play instead of overflowing.
    m_AnimationTime =
        static_cast<int32_t>(uint32_t(m_AnimationTime) + mv::core::CTimeSystem::Instance().GetFrameDelta());
}

void CImageObject::SetQuad(const CQuad& quad)
{
    bool same = true;
    // The quad is replaced only when some coordinate of some corner moves by more than 0.1.
    for (int i = 0; i < 4; ++i)
        same = same && Near(quad.corners[i], m_Transform.quad.corners[i]);
    if (same)
        return;
    m_Transform.quad = quad;
    m_Dirty = true;
}

void CImageObject::ResetQuad()
{
    if (m_Texture == nullptr)
        return;
    const float w = float(m_Texture->GetWidth()), h = float(m_Texture->GetHeight());
    // A 64x32 texture gives a quad starting at (-32, -16) with size 64x32.
    SetQuad(CQuad(-w / 2.0f, -h / 2.0f, w, h));
}

void CImageObject::SetRotation(float rotation)
{
    if (std::fabs(m_Transform.rotation - rotation) > 0.001f)
    {
        m_Transform.rotation = rotation;
        m_Dirty = true;
    }
}

void CImageObject::SetFlipFlags(uint32_t flags)
{
    if (flags != m_FlipFlags)
    {
        m_FlipFlags = static_cast<uint8_t>(flags);
        m_Dirty = true;
    }
}

void CImageObject::SetPosition(const CPointF& point)
{
    if (Near(point, m_Transform.position))
        return;
    m_Transform.position = point;
    m_Dirty = true;
}

void CImageObject::LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths)
{
    m_Texture = FindTexture(reinterpret_cast<const SImageData*>(record->TypeData())->m_Texture.CStr());
    CClipObject::LoadFromRecord(record, paths);
}

void CImageObject::Play()
{
    CClipObject::Play();
    m_AnimationTime = 0;
}

void CImageObject::RebuildScreenQuad()
{
    m_ScreenQuad = mv::core::TransformedRectToQuad(m_Transform);
    CPointF* c = m_ScreenQuad.corners;
    // Flag 2 swaps the first corner pair with the last (0 with 3, 1 with 2), and flag 1 swaps
    // within each pair (0 with 1, 2 with 3); with both flags each corner trades places with its
    // opposite.
    if (m_FlipFlags & 2)
    {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    if (m_FlipFlags & 1)
    {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    m_Dirty = false;
}

void CImageObject::Draw(mv::graphics::CRenderer& renderer)
{
    if (!IsVisible() || m_Texture == nullptr)
        return;
    if (m_Dirty)
        RebuildScreenQuad();
    if (m_Additive)
    {
        renderer.PushBlendMode();
        // Additive mode is pushed and popped around this one draw, so the renderer's earlier blend
        // mode comes back afterwards.
        renderer.SetBlendMode(3);
    }
    if (m_Texture->IsAnimated())
    {
        // A negative frame from the texture is drawn as frame 0.
        const int frame = m_Texture->GetFrameAtTime(m_AnimationTime);
        renderer.DrawImageQuad(m_Texture, m_ScreenQuad, static_cast<uint32_t>(frame < 0 ? 0 : frame),
                               m_Color);
    }
    else
    {
        const mv::graphics::SUVRect uv = m_Texture->GetUVRect();
        const float rect[4] = {uv.m_Left, uv.m_Top, uv.m_Right, uv.m_Bottom};
        renderer.DrawImageQuadUV(m_Texture, m_ScreenQuad, rect, m_Color);
    }
    if (m_Additive)
        renderer.PopBlendMode();
}

} // namespace mv::misc::anim
