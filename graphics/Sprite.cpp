/*
 * Keeps a drawable image's state and turns it into renderer calls. The constructors and SetTexture
 * variants attach a texture handle, looked up in the texture manager by name or passed in
 * directly. Reset and EnsureClock give an animated texture its own timer from the time system.
 * Every Render variant funnels into Draw. Draw scales the rectangle, wraps the draw in the
 * renderer's transform stack and chooses a source-rectangle, animated-frame or whole-UV draw,
 * either plain or nine-slice.
 */
#include "graphics/Sprite.h"

#include "core/Scalar.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace mv::graphics
{

CSprite::CSprite(const core::CFixedString& name)
    : m_Texture(CTextureManager::Instance().FindTexture(name.CStr()))
{
    Reset();
}

CSprite::CSprite(CTexture* texture) : m_Texture(texture)
{
    Reset();
}

// Deep-copies the source rectangle so that each sprite owns its own, while the texture handle is
// shared between both sprites.
CSprite::CSprite(const CSprite& other)
    : m_Clock(other.m_Clock), m_Texture(other.m_Texture), m_Rect(other.m_Rect),
      m_SourceRect(other.m_SourceRect ? std::make_unique<SSourceRect>(*other.m_SourceRect) : nullptr),
      m_Matrix(other.m_Matrix), m_Scale(other.m_Scale), m_Color(other.m_Color), m_Flags(other.m_Flags)
{
}

CSprite& CSprite::operator=(const CSprite& other)
{
    if (this == &other)
        return *this;
    m_Clock = other.m_Clock;
    m_Texture = other.m_Texture;
    m_Rect = other.m_Rect;
    // Reuses the existing source-rectangle allocation when both sides have one, and allocates only
    // when this sprite has none.
    if (!other.m_SourceRect)
        m_SourceRect.reset();
    else if (m_SourceRect)
        *m_SourceRect = *other.m_SourceRect;
    else
        m_SourceRect = std::make_unique<SSourceRect>(*other.m_SourceRect);
    m_Matrix = other.m_Matrix;
    m_Scale = other.m_Scale;
    m_Color = other.m_Color;
    m_Flags = other.m_Flags;
    return *this;
}

CSprite::~CSprite() = default;

void CSprite::SetTexture(const core::CFixedString& name, bool reset)
{
    SetTextureHandle(CTextureManager::Instance().FindTexture(name.CStr()), reset);
}

void CSprite::SetTextureHandle(CTexture* texture, bool reset)
{
    m_Texture = texture;
    // Without reset the rectangle, transform, colour and flags stay as they were, and an existing
    // clock is kept even when the new texture is not animated; Draw reads that clock's time but
    // uses it only for an animated texture.
    if (reset)
        Reset();
    else
        EnsureClock();
}

void CSprite::EnsureClock()
{
    if (IsAnimated() && !m_Clock)
        m_Clock.Reset(core::CTimeSystem::Instance().CreateTimer());
}

void CSprite::Reset()
{
    if (!IsAnimated())
        m_Clock.Release();
    else if (m_Clock)
    {
        m_Clock->SetElapsed(0);
        m_Clock->SetSpeed(1.0f);
    }
    else
        m_Clock.Reset(core::CTimeSystem::Instance().CreateTimer());
    // The clock is settled before this test, so a sprite without a texture still drops its clock
    // but keeps its transform, scale, colour, flags and rectangle.
    if (!m_Texture)
        return;
    m_Matrix = core::Matrix3::Identity();
    m_Scale = 1.0f;
    m_Color = core::CColor();
    m_Flags = 0;
    // A zero size is resolved to the texture's frame size by SetRect.
    SetRect(0.0f, 0.0f, 0.0f, 0.0f);
}

void CSprite::SetRect(float x, float y, float width, float height)
{
    if (m_Texture)
    {
        // Without a texture a zero size stays zero, and Draw then draws nothing.
        if (width == 0.0f)
            width = float(m_Texture->GetWidth());
        if (height == 0.0f)
            height = float(m_Texture->GetHeight());
    }
    m_Rect = core::CRectF(x, y, width, height);
}

void CSprite::SetSourceRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (IsAnimated())
        return;
    // Only -1 in either dimension removes the rectangle; any other value is stored as a 16-bit
    // value.
    if (width == -1 || height == -1)
    {
        m_SourceRect.reset();
        return;
    }
    if (!m_SourceRect)
        m_SourceRect = std::make_unique<SSourceRect>();
    m_SourceRect->m_Values[0] = int16_t(x);
    m_SourceRect->m_Values[1] = int16_t(y);
    m_SourceRect->m_Values[2] = int16_t(width);
    m_SourceRect->m_Values[3] = int16_t(height);
}

const int16_t* CSprite::GetSourceRect() const
{
    static int16_t s_Rect[4];
    if (m_SourceRect)
    {
        for (int i = 0; i < 4; ++i)
            s_Rect[i] = m_SourceRect->m_Values[i];
        return s_Rect;
    }
    const CSurface* surface = m_Texture ? m_Texture->GetSurface() : nullptr;
    const float width = surface ? float(surface->GetWidth()) : 0.0f;
    const float height = surface ? float(surface->GetHeight()) : 0.0f;
    const SUVRect uv = m_Texture ? m_Texture->GetFrameUV(0) : SUVRect{};
    // For a 256 x 128 surface and a first-frame UV of (0.25, 0, 0.5, 0.5) this yields (64, 0, 64,
    // 64); the casts truncate each product toward zero.
    s_Rect[0] = int16_t(width * uv.m_Left);
    s_Rect[1] = int16_t(height * uv.m_Top);
    s_Rect[2] = int16_t(width * (uv.m_Right - uv.m_Left));
    s_Rect[3] = int16_t(height * (uv.m_Bottom - uv.m_Top));
    return s_Rect;
}

core::CPoint CSprite::GetTextureSize() const
{
    return m_Texture ? core::CPoint(m_Texture->GetWidth(), m_Texture->GetHeight()) : core::CPoint();
}

void CSprite::SetFrame(int position)
{
    // Moves the clock to the start time the texture gives for that frame, so playback continues
    // from there.
    if (m_Clock && m_Texture)
        m_Clock->SetElapsed(m_Texture->GetFrameStartTime(position));
}

void CSprite::Pause(bool pause)
{
    if (m_Clock)
        m_Clock->Pause(pause);
}

void CSprite::SetSpeed(float speed)
{
    if (m_Clock)
        m_Clock->SetSpeed(speed);
}

float CSprite::GetSpeed() const
{
    // A sprite without a clock reports the normal speed of 1.
    return m_Clock ? float(m_Clock->GetSpeed()) : 1.0f;
}

bool CSprite::IsAnimated() const
{
    return m_Texture && m_Texture->IsAnimated();
}

void CSprite::Draw(CRenderer* renderer, const core::CRectF& rect, const core::Matrix3& matrix) const
{
    if (!m_Texture)
        return;
    // Scale multiplies only the size, not the position: rect (10, 20, 100, 50) at scale 2 becomes
    // (10, 20, 200, 100).
    core::CRectF target(rect.x, rect.y, rect.width * m_Scale, rect.height * m_Scale);
    // Returning before PushTransform means no push is ever left without its matching pop.
    if (target.width == 0.0f || target.height == 0.0f)
        return;
    renderer->PushTransform();
    renderer->MultiplyTransform(matrix);
    // Saturating: a rectangle sized from data (a label measured in its font) may lie beyond the int
    // range.
    if (m_Flags & kFlagWholeUnits)
        target =
            core::CRectF(float(core::TruncateToInt(target.x)), float(core::TruncateToInt(target.y)),
                         float(core::TruncateToInt(target.width)), float(core::TruncateToInt(target.height)));
    const bool nineSlice = (m_Flags & kFlagNineSlice) != 0;
    // A source rectangle, when present, is drawn instead of any animation frame.
    if (m_SourceRect)
    {
        if (nineSlice)
            renderer->DrawImagePartNineSlice(m_Texture, target, m_SourceRect->m_Values, m_Color);
        else
            renderer->DrawImagePart(m_Texture, target, m_SourceRect->m_Values, m_Color);
    }
    else
    {
        // A sprite keeps a clock while its texture is animated; without one it shows the start.
        const int time = m_Clock ? m_Clock->GetElapsed() : 0;
        // The elapsed time picks a frame index and then its UV rectangle; a static texture uses
        // its whole UV rectangle.
        const SUVRect frame =
            IsAnimated() ? m_Texture->GetFrameUV(m_Texture->GetFrameAtTime(time)) : m_Texture->GetUVRect();
        const float uv[4] = {frame.m_Left, frame.m_Top, frame.m_Right, frame.m_Bottom};
        if (nineSlice)
            renderer->DrawImageNineSliceUV(m_Texture, target, uv, m_Color);
        else
            renderer->DrawImageUV(m_Texture, target, uv, m_Color);
    }
    renderer->PopTransform();
}

void CSprite::Render(CRenderer* renderer) const
{
    // Uses the sprite's own rectangle and transform; the other Render variants replace one or both
    // of them.
    Draw(renderer, m_Rect, m_Matrix);
}

void CSprite::RenderInRect(CRenderer* renderer, const core::CRectF& rect) const
{
    Draw(renderer, rect, m_Matrix);
}

void CSprite::RenderAt(CRenderer* renderer, float x, float y) const
{
    // Draws at the texture's frame size; a sprite without a texture returns in Draw before that
    // size matters.
    Draw(renderer, core::CRectF(x, y, float(GetTextureSize().x), float(GetTextureSize().y)), m_Matrix);
}

void CSprite::RenderWithMatrix(CRenderer* renderer, const core::Matrix3& matrix) const
{
    Draw(renderer, m_Rect, matrix);
}

void CSprite::RenderInRectWithMatrix(CRenderer* renderer, const core::CRectF& rect,
                                     const core::Matrix3& matrix) const
{
    Draw(renderer, rect, matrix);
}

} // namespace mv::graphics
