/*
 * Turns 2D draw calls (lines, filled quads, textured rectangles, quads and triangles, nine-slice
 * frames and text) into vertex lists and queues them with the render state cache. It also handles
 * screen modes, the letterbox, device loss and reset, and back-buffer capture. A draw first checks
 * its colour, then builds vertices in a stack array and goes through Submit. Submit transforms
 * them through the draw context and sets shader, blend mode and texture on the cache before
 * queuing the primitive. UpdateViewport computes m_AspectK and m_AspectOffset, which the draw
 * context's screen matrix, GetViewportRect and CaptureBackBuffer all read. Draws are expected
 * between a BeginFrame that returned true and EndFrame.
 */
#include "graphics/Renderer.h"

#include "anim/ParticleWorkloadStats.h"
#include "core/Color.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "core/RectF.h"
#include "graphics/D3DDevice.h"
#include "graphics/DrawContext.h"
#include "graphics/PixelShader.h"
#include "graphics/RenderStateCache.h"
#include "graphics/RendererHost.h"
#include "graphics/Surface.h"
#include "graphics/TextRender.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/Vertex.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <algorithm>
#include <cmath>

namespace mv::graphics
{

using mv::core::CColor;
using mv::core::CPointF;
using mv::core::CQuad;
using mv::core::CRectF;
using plat::gpu::CDevice;
using DeviceTexture = plat::gpu::CTexture;

namespace
{

// Each draw builds its vertices in a stack array of this size; DrawTextureQuadUV writes the most,
// 12.
constexpr uint32_t kMaxVertices = CDrawContext::kMaxVertices;

// May return null while no device exists; InitGraphics, BeginFrame, CheckDeviceState and
// CaptureBackBuffer all test for that.
plat::gpu::CDevice* Device()
{
    return CD3DDevice::Instance()->GetDevice();
}

// The device shader of an engine pixel shader; without one the device evaluates the two texture
// stages itself.
plat::gpu::CPixelShader* DeviceShader(const CPixelShader* shader)
{
    return CPixelShader::GetHandle(shader);
}

// Untextured draws leave u and v at 0; a draw gives every vertex the same packed colour.
Vertex MakeVertex(const CPointF& p, uint32_t argb, float u = 0.0f, float v = 0.0f)
{
    Vertex vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.diffuse = argb;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// Lets ImageColor use the top colour as it is, with no modulation.
bool IsOpaqueWhite(const CColor& c)
{
    return c.r >= 255 && c.g >= 255 && c.b >= 255 && c.a >= 255;
}

} // namespace

// No device exists yet; it comes with the first SetScreenMode, through InitGraphics.
CRenderer::CRenderer()
    : m_DrawContext(std::make_unique<CDrawContext>()), m_StateCache(std::make_unique<CRenderStateCache>()),
      m_TextRender(std::make_unique<CTextRender>())
{
}

// A full release, not a reset: shaders and every texture go before the device.
CRenderer::~CRenderer()
{
    ReleaseDeviceObjects(false);
}

// --- Mode, size and letterbox ---

bool CRenderer::EnumDisplayModes()
{
    // Fills m_DisplayModes; the result is the cache's.
    return m_StateCache->EnumDisplayModes(m_DisplayModes);
}

// Reinitialises only on a real change; m_ModeSet makes the first call always go through. Repeating
// the current mode returns true without touching the device.
bool CRenderer::SetScreenMode(bool fullscreen, bool is32Bit, uint32_t width, uint32_t height)
{
    if (m_ModeSet && fullscreen == m_IsFullscreen && is32Bit == m_Is32Bit && width == m_Width &&
        height == m_Height)
        return true;
    m_ModeSet = true;
    m_IsFullscreen = fullscreen;
    m_Is32Bit = is32Bit;
    m_Width = width;
    m_Height = height;
    return InitGraphics();
}

// Without a context, m_Width and m_Height keep their old values.
void CRenderer::UpdateWindowSize()
{
    if (!m_Context)
        return;
    m_Context->GetDrawableSize(m_Width, m_Height);
}

// Order matters: render targets are released before the reset, and the windowed size is read
// before the viewport is computed from it. The method always returns true, so a device that failed
// to come up is caught later by CheckDeviceState.
bool CRenderer::InitGraphics()
{
    ReleaseDeviceObjects(true);
    if (!m_IsFullscreen)
        UpdateWindowSize();
    mv::core::CLog::Instance().Write(
        "renderer", 1,
        "CRenderer::InitGraphics called with m_SourceWidth=%i m_SourceHeight=%i m_Width=%i m_Height=%i "
        "m_IsFullscreen=%i",
        int(m_SourceWidth), int(m_SourceHeight), int(m_Width), int(m_Height), int(m_IsFullscreen));
    // Marks the device lost for the length of the reset, so CaptureBackBuffer refuses while it
    // runs.
    m_DeviceLost = true;
    m_StateCache->OnModeChanged();
    // A failed create or reset is logged by the holder and shows at the next BeginFrame.
    CD3DDevice::Instance()->CreateOrReset(m_Context, m_Width, m_Height, m_IsFullscreen);
    // This must follow the size update above, because the letterbox depends on the new m_Width and
    // m_Height.
    UpdateViewport();
    mv::core::CLog::Instance().Write(
        "renderer", 1,
        "CRenderer::InitGraphics calculated aspect: m_AspectK.X=%f m_AspectK.Y=%f "
        "m_AspectOffset.Y=%f m_AspectOffset.X=%f",
        m_AspectK.x, m_AspectK.y, m_AspectOffset.y, m_AspectOffset.x);
    // With no device, defaults and shaders wait. m_DeviceLost is still cleared, but
    // CheckDeviceState finds Device() null on the next frame and calls InitGraphics again, so a
    // failed create is retried once per BeginFrame.
    if (Device())
    {
        m_StateCache->RestoreDefaults();
        CPixelShader::RecreateAll();
    }
    m_DeviceLost = false;
    return true;
}

// This is the one place the letterbox is recomputed; the draw context and the host both get the
// new scale.
void CRenderer::UpdateViewport()
{
    CalculateAspect(m_SourceWidth, m_SourceHeight, m_Width, m_Height, m_KeepAspect, m_AspectK,
                    m_AspectOffset);
    m_DrawContext->SetScreenMatrix(m_AspectK, m_AspectOffset);
    if (m_Host)
        m_Host->SetViewport(GetViewportRect(), m_AspectK);
}

// The letterbox takes effect at once, with no device reset.
void CRenderer::SetSourceSize(uint32_t width, uint32_t height)
{
    m_SourceWidth = width;
    m_SourceHeight = height;
    UpdateViewport();
}

void CRenderer::SetKeepAspect(bool keepAspect)
{
    m_KeepAspect = keepAspect;
    UpdateViewport();
}

mv::core::CPoint CRenderer::GetSourceSize() const
{
    return mv::core::CPoint(int(m_SourceWidth), int(m_SourceHeight));
}

void CRenderer::GetSourceSize(uint32_t& width, uint32_t& height) const
{
    width = m_SourceWidth;
    height = m_SourceHeight;
}

// The offsets are symmetric, so the width is the window minus two offsets. For example, an 800x600
// source in a 1920x1080 window with the aspect kept gives offset.x 240 and the rect (240, 0, 1440,
// 1080).
CRectF CRenderer::GetViewportRect() const
{
    return CRectF(m_AspectOffset.x, m_AspectOffset.y, float(m_Width) - 2.0f * m_AspectOffset.x,
                  float(m_Height) - 2.0f * m_AspectOffset.y);
}

// Only records the request. ApplyPendingWindowMode carries it out when windowed, and
// CheckDeviceState does when the device is lost in fullscreen.
void CRenderer::SetPendingWindowMode(bool is32Bit)
{
    m_PendingWindowMode = true;
    m_Pending32Bit = is32Bit;
}

// The flag is cleared even without a host, which drops the request. The new mode keeps the host's
// current window size.
void CRenderer::ApplyPendingWindowMode()
{
    if (!m_PendingWindowMode || m_IsFullscreen)
        return;
    m_PendingWindowMode = false;
    if (!m_Host)
        return;
    uint32_t width = 0, height = 0;
    m_Host->GetWindowSize(width, height);
    m_Host->SetScreenMode(false, m_Pending32Bit, width, height);
}

// Computes the scale k from design pixels to window pixels and the letterbox offset. Outputs are
// reset first, so every early return leaves k at 1 and the offset at 0.
void CRenderer::CalculateAspect(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t windowWidth,
                                uint32_t windowHeight, bool keepAspect, CPointF& k, CPointF& offset)
{
    k = CPointF(1.0f, 1.0f);
    offset = CPointF(0.0f, 0.0f);
    // Without a design size on either axis there is nothing to scale by.
    if (sourceWidth == 0 || sourceHeight == 0 ||
        (sourceWidth == windowWidth && sourceHeight == windowHeight) || windowWidth == 0 || windowHeight == 0)
        return;
    const float s = float(sourceWidth) / float(sourceHeight);
    const float w = float(windowWidth) / float(windowHeight);
    // The float 0.001, compared in double precision.
    const double threshold = double(0.001f);
    double usedWidth = windowWidth;
    double usedHeight = windowHeight;
    if (keepAspect)
    {
        // A window wider than the design gives side bars. Example: 800x600 in 1920x1080 gives s
        // about 1.333 and w about 1.778; usedWidth is trunc(1080 * 1.333) = 1440, offset.x is 240
        // and k is 1.8 on both axes.
        if (double(w) - double(s) > threshold)
        {
            usedWidth = std::trunc(double(windowHeight) * double(s));
            offset.x = float((double(windowWidth) - usedWidth) / 2.0);
        }
        else if (double(s) - double(w) > threshold)
        {
            usedHeight = std::trunc(double(windowWidth) / double(s));
            offset.y = float((double(windowHeight) - usedHeight) / 2.0);
        }
    }
    // Without keepAspect the axes scale apart. For example, 800x600 into 1920x1080 gives k = (2.4,
    // 1.8) and stretches the image.
    k.x = float(usedWidth / double(sourceWidth));
    k.y = float(usedHeight / double(sourceHeight));
}

// --- Frame and device ---

bool CRenderer::BeginFrame()
{
    // CheckDeviceState may reinitialise the device here. A failed BeginScene marks the device
    // lost, so the next frame's check resets it; the draw context is only reset for a frame that
    // will draw.
    if (!CheckDeviceState() || !Device())
        return false;
    if (!m_StateCache->BeginScene())
    {
        m_DeviceLost = true;
        return false;
    }
    m_DrawContext->Reset();
    mv::misc::anim::CParticleWorkloadStats::Instance().BeginFrame();
    return true;
}

bool CRenderer::EndFrame()
{
    // The EndScene result is ignored, so EndFrame always reports success.
    m_StateCache->EndScene();
    mv::misc::anim::CParticleWorkloadStats::Instance().EndFrame();
    return true;
}

void CRenderer::ReleaseDeviceObjects(bool forReset)
{
    // Managed textures survive a reset; render targets live in the device's own memory and must go
    // before it. At shutdown every device texture goes before the device.
    if (forReset)
        CTextureManager::Instance().ReleaseRenderTargets();
    else
    {
        CPixelShader::ReleaseAll();
        CTextureManager::Instance().ReleaseAll();
    }
    // The device goes last in both cases, after everything created on it.
    CD3DDevice::Instance()->Release(forReset);
}

// Returns false only when the frame must be skipped. A result that CheckResult flags marks the
// device lost; kErrDeviceNotReset falls through to the reset below, and any other flagged result
// skips the frame.
bool CRenderer::CheckDeviceState()
{
    CDevice* device = Device();
    if (device)
    {
        const plat::gpu::HResult hr = device->TestCooperativeLevel();
        if (CheckResult(hr, "Test cooperative level", 0))
        {
            m_DeviceLost = true;
            if (hr != plat::gpu::kErrDeviceNotReset)
                return false;
        }
    }
    // While lost in fullscreen, a pending windowed request releases everything and hands the mode
    // change to the host with zero size instead of resetting here.
    if (m_DeviceLost && m_PendingWindowMode && m_IsFullscreen)
    {
        m_PendingWindowMode = false;
        ReleaseDeviceObjects(false);
        if (m_Host)
            m_Host->SetScreenMode(true, m_Pending32Bit, 0, 0);
        return true;
    }
    // Otherwise any lost state or a missing device leads to a full InitGraphics. True is returned
    // regardless, and BeginFrame then tests Device() itself.
    if (!m_DeviceLost && Device())
        return true;
    InitGraphics();
    return true;
}

// Sends whatever the cache has queued to the device now.
void CRenderer::FlushBatch()
{
    m_StateCache->FlushBatch();
}

void CRenderer::Clear(const CColor& color)
{
    m_StateCache->Clear(color);
}

// --- State stacks ---

void CRenderer::PushState()
{
    m_DrawContext->PushState();
}

void CRenderer::PopState()
{
    m_DrawContext->PopState();
}

void CRenderer::PushTransform()
{
    m_DrawContext->PushTransform();
}

void CRenderer::PopTransform()
{
    m_DrawContext->PopTransform();
}

void CRenderer::MultiplyTransform(const mv::core::Matrix3& matrix)
{
    m_DrawContext->MultiplyTransform(matrix);
}

mv::core::Matrix3 CRenderer::GetTransform() const
{
    return m_DrawContext->GetTransform();
}

void CRenderer::PushColor()
{
    m_DrawContext->PushColor();
}

void CRenderer::PopColor()
{
    m_DrawContext->PopColor();
}

void CRenderer::SetColor(const CColor& color)
{
    m_DrawContext->SetColor(color);
}

CColor CRenderer::GetColor() const
{
    return m_DrawContext->GetColor();
}

void CRenderer::PushBlendMode()
{
    m_DrawContext->PushBlendMode();
}

void CRenderer::PopBlendMode()
{
    m_DrawContext->PopBlendMode();
}

void CRenderer::SetBlendMode(uint32_t mode)
{
    m_DrawContext->SetBlendMode(mode);
}

uint32_t CRenderer::GetBlendMode() const
{
    return m_DrawContext->GetBlendMode();
}

void CRenderer::SetPixelShader(CPixelShader* shader)
{
    m_DrawContext->SetPixelShader(shader);
}

void CRenderer::SetClipRect(const CQuad& quad)
{
    m_DrawContext->SetClipRect(quad);
}

// --- Draws ---

bool CRenderer::ModulatedColor(const CColor& color, uint32_t& argb) const
{
    const CColor& top = m_DrawContext->GetColor();
    // A fully transparent colour, or a transparent top colour, drops the draw before any vertex is
    // built or texture touched.
    if (color.a == 0 || top.a == 0)
        return false;
    argb = color.Modulated(top).ToARGB();
    return true;
}

bool CRenderer::ImageColor(const CColor& color, uint32_t& argb) const
{
    const CColor& top = m_DrawContext->GetColor();
    if (color.a == 0 || top.a == 0)
        return false;
    // Same test as ModulatedColor; the only difference is that white skips the modulation.
    argb = IsOpaqueWhite(color) ? top.ToARGB() : color.Modulated(top).ToARGB();
    return true;
}

// Transforms the caller's array in place. State setters run before DrawPrimitive, so the cache can
// tell whether this draw may join the current batch. Shader and blend mode are read from the draw
// context at this point, so a change affects only later draws.
void CRenderer::Submit(Vertex* vertices, uint32_t count, uint32_t kind, DeviceTexture* texture,
                       bool clampToWindow)
{
    m_DrawContext->TransformVertices(vertices, count, m_ClipDisabled);
    if (clampToWindow)
    {
        // The vertices carry the half-pixel shift already: the window's edges lie half a pixel before
        // its first pixel centres and after its last. An edge on the first row's centres would leave
        // that row to the rasterizer's rule for ties, which leaves it out once the rows are turned
        // over for the window.
        for (uint32_t i = 0; i < count; ++i)
        {
            vertices[i].x = std::clamp(vertices[i].x, -0.5f, float(m_Width) - 0.5f);
            vertices[i].y = std::clamp(vertices[i].y, -0.5f, float(m_Height) - 0.5f);
        }
    }
    // Too few vertices for one primitive: a line needs 2 and a triangle 3. The states above are
    // then left untouched.
    if (count < (kind == plat::gpu::PT_LINELIST ? 2u : 3u))
        return;
    m_StateCache->SetPixelShader(DeviceShader(m_DrawContext->GetPixelShader()));
    m_StateCache->SetBlendMode(m_DrawContext->GetBlendMode());
    m_StateCache->SetTexture(0, texture);
    m_StateCache->DrawPrimitive(kind, vertices, count);
}

void CRenderer::DrawLine(const CPointF& p1, const CPointF& p2, const CColor& color)
{
    uint32_t argb = 0;
    if (!ModulatedColor(color, argb))
        return;
    Vertex vertices[kMaxVertices] = {MakeVertex(p1, argb), MakeVertex(p2, argb)};
    Submit(vertices, 2, plat::gpu::PT_LINELIST, nullptr, false);
}

// Each edge goes through DrawLine, which repeats the colour check per edge, and follows the corner
// ring 0-3-2-1.
void CRenderer::DrawRect(const CRectF& rect, const CColor& color)
{
    const CQuad quad(rect);
    const CPointF* c = quad.corners;
    DrawLine(c[0], c[3], color);
    DrawLine(c[1], c[0], color);
    DrawLine(c[2], c[1], color);
    DrawLine(c[3], c[2], color);
}

void CRenderer::FillQuad(const CQuad& quad, const CColor& color)
{
    uint32_t argb = 0;
    if (!ModulatedColor(color, argb))
        return;
    const CPointF* c = quad.corners;
    // Two triangles, 0-1-2 and 0-2-3, which cover a convex quad given in ring order.
    Vertex vertices[kMaxVertices] = {MakeVertex(c[0], argb), MakeVertex(c[1], argb), MakeVertex(c[2], argb),
                                     MakeVertex(c[0], argb), MakeVertex(c[2], argb), MakeVertex(c[3], argb)};
    // Only filled quads are clamped to the window edges.
    Submit(vertices, 6, plat::gpu::PT_TRIANGLELIST, nullptr, true);
}

void CRenderer::DrawTextureUV(DeviceTexture* texture, const CRectF& rect, const float uv[4],
                              const CColor& color)
{
    uint32_t argb = 0;
    if (!texture || !ImageColor(color, argb))
        return;
    // The uv array is left, top, right, bottom throughout this file.
    const float l = uv[0], t = uv[1], r = uv[2], b = uv[3];
    const CPointF tl(rect.x, rect.y), tr(rect.x + rect.width, rect.y);
    const CPointF bl(rect.x, rect.y + rect.height), br(rect.x + rect.width, rect.y + rect.height);
    // Triangles tl-tr-bl and bl-tr-br, with each corner taking its matching UV pair.
    Vertex vertices[kMaxVertices] = {MakeVertex(tl, argb, l, t), MakeVertex(tr, argb, r, t),
                                     MakeVertex(bl, argb, l, b), MakeVertex(bl, argb, l, b),
                                     MakeVertex(tr, argb, r, t), MakeVertex(br, argb, r, b)};
    Submit(vertices, 6, plat::gpu::PT_TRIANGLELIST, texture, false);
}

void CRenderer::DrawTextureQuadUV(DeviceTexture* texture, const CQuad& quad, const float uv[4],
                                  const CColor& color)
{
    uint32_t argb = 0;
    if (!texture || !ImageColor(color, argb))
        return;
    const float l = uv[0], t = uv[1], r = uv[2], b = uv[3];
    const CPointF cornerUV[4] = {CPointF(l, t), CPointF(r, t), CPointF(r, b), CPointF(l, b)};
    // The quad becomes four triangles around its centre instead of two, so the centre point and
    // the middle of the UV rect meet at the quad's local (0.5, 0.5).
    const Vertex centre = MakeVertex(mv::core::QuadLocalToPoint(quad, CPointF(0.5f, 0.5f)), argb,
                                     (l + r) / 2.0f, (t + b) / 2.0f);
    Vertex vertices[kMaxVertices];
    uint32_t count = 0;
    for (int i = 0; i < 4; ++i)
    {
        // The corner before i in the ring; for i = 0 that is corner 3.
        const int previous = (i + 3) % 4;
        vertices[count++] = centre;
        vertices[count++] = MakeVertex(quad.corners[i], argb, cornerUV[i].x, cornerUV[i].y);
        vertices[count++] =
            MakeVertex(quad.corners[previous], argb, cornerUV[previous].x, cornerUV[previous].y);
    }
    Submit(vertices, count, plat::gpu::PT_TRIANGLELIST, texture, false);
}

void CRenderer::DrawTextureTriangle(DeviceTexture* texture, const CPointF points[3], const CPointF uvs[3],
                                    const CColor& color)
{
    uint32_t argb = 0;
    // Uses ModulatedColor, so a white colour is still modulated, unlike the image draws.
    if (!texture || !ModulatedColor(color, argb))
        return;
    Vertex vertices[kMaxVertices];
    for (int i = 0; i < 3; ++i)
        vertices[i] = MakeVertex(points[i], argb, uvs[i].x, uvs[i].y);
    Submit(vertices, 3, plat::gpu::PT_TRIANGLELIST, texture, false);
}

// Tiles the middle thirds of the texture part across the rect and keeps the corner thirds at their
// pixel size. frameUV is the UV span of the full image, so tw and th are the part's size in image
// pixels.
void CRenderer::DrawTextureNineSliceUV(DeviceTexture* texture, const CPointF& imageSize,
                                       const float frameUV[4], const CRectF& rect, const float uv[4],
                                       const CColor& color)
{
    if (!texture)
        return;
    const float l = uv[0], t = uv[1], r = uv[2], b = uv[3];
    const float frameWidth = frameUV[2] - frameUV[0];
    const float frameHeight = frameUV[3] - frameUV[1];
    if (frameWidth == 0.0f || frameHeight == 0.0f)
        return;
    const float tw = imageSize.x * (r - l) / frameWidth;
    const float th = imageSize.y * (b - t) / frameHeight;
    if (tw == 0.0f || th == 0.0f)
        return;
    // A rect smaller than the part on either axis, or exactly its size, gets one stretched draw
    // instead.
    if (rect.width < tw || rect.height < th || (rect.width == tw && rect.height == th))
    {
        DrawTextureUV(texture, rect, uv, color);
        return;
    }
    const float cw = tw / 3.0f, ch = th / 3.0f;
    const float l3 = l + (r - l) / 3.0f, r3 = l + 2.0f * (r - l) / 3.0f;
    const float t3 = t + (b - t) / 3.0f, b3 = t + 2.0f * (b - t) / 3.0f;
    // Example: a 90x90 part gives cw = 30. A rect 200 wide gets columns = floor(140 / 30) = 4 and
    // rem = 200 - 6 * 30 = 20, and partialU lies two thirds into the middle cell.
    const int columns = int(std::floor((rect.width - 2.0f * cw) / cw));
    const float rem = rect.width - float(columns + 2) * cw;
    const int rows = int(std::floor((rect.height - 2.0f * ch) / ch));
    const float remh = rect.height - float(rows + 2) * ch;
    const float partialU = l3 + (r3 - l3) * rem / cw;

    // One row of pieces: the left cell, the middle cell tiled, the right cell; vTop and vBottom pick
    // the row of cells.
    auto drawRow = [&](float y, float height, float vTop, float vBottom)
    {
        float x = rect.x;
        const float left[4] = {l, vTop, l3, vBottom};
        DrawTextureUV(texture, CRectF(x, y, cw, height), left, color);
        x += cw;
        const float middle[4] = {l3, vTop, r3, vBottom};
        for (int i = 0; i < columns; ++i, x += cw)
            DrawTextureUV(texture, CRectF(x, y, cw, height), middle, color);
        // A remainder under one pixel is skipped, and the right cell then ends that much short of
        // the rect's right edge.
        if (rem >= 1.0f)
        {
            const float partial[4] = {l3, vTop, partialU, vBottom};
            DrawTextureUV(texture, CRectF(x, y, rem, height), partial, color);
            x += rem;
        }
        const float right[4] = {r3, vTop, r, vBottom};
        DrawTextureUV(texture, CRectF(x, y, cw, height), right, color);
    };

    float y = rect.y;
    drawRow(y, ch, t, t3);
    y += ch;
    for (int i = 0; i < rows; ++i, y += ch)
        drawRow(y, ch, t3, b3);
    // The same holds for rows: remh takes the top share of the middle band, and a remainder under
    // one pixel is dropped.
    if (remh >= 1.0f)
    {
        drawRow(y, remh, t3, t3 + (b3 - t3) * remh / ch);
        y += remh;
    }
    drawRow(y, ch, b3, b);
}

// --- Draws of texture handles ---

namespace
{

// The source rectangle (x, y, width, height in surface pixels) as a UV rectangle of the surface.
void SourceUV(const CSurface& surface, const int16_t source[4], float uv[4])
{
    // Example: a source at x 64, 32 wide, on a 256-wide surface gives u from 0.25 to 0.375.
    const float width = float(surface.GetWidth()), height = float(surface.GetHeight());
    uv[0] = float(source[0]) / width;
    uv[1] = float(source[1]) / height;
    uv[2] = float(source[0] + source[2]) / width;
    uv[3] = float(source[1] + source[3]) / height;
}

// Puts an SUVRect in left, top, right, bottom order to match the uv array convention.
void ToArray(const SUVRect& rect, float uv[4])
{
    uv[0] = rect.m_Left;
    uv[1] = rect.m_Top;
    uv[2] = rect.m_Right;
    uv[3] = rect.m_Bottom;
}

} // namespace

DeviceTexture* CRenderer::DeviceTextureFor(const CTexture* texture, const CColor& color) const
{
    // Only a draw that shows something may load the surface or mark it used.
    uint32_t argb = 0;
    if (!texture || !texture->GetSurface() || !ImageColor(color, argb))
        return nullptr;
    // A null result makes the DrawTexture call that follows return at its own texture check.
    return texture->GetSurface()->GetDeviceTexture();
}

bool CRenderer::PartUV(const CTexture* texture, const int16_t source[4], float uv[4]) const
{
    if (!texture || !texture->GetSurface())
        return false;
    // A source with zero width or height stands for the texture's whole UV rect.
    if (source[2] == 0 || source[3] == 0)
        ToArray(texture->GetUVRect(), uv);
    else
        SourceUV(*texture->GetSurface(), source, uv);
    return true;
}

void CRenderer::DrawImageUV(const CTexture* texture, const CRectF& rect, const float uv[4],
                            const CColor& color)
{
    // The colour is checked here and again inside DrawTextureUV, with the same result both times.
    DrawTextureUV(DeviceTextureFor(texture, color), rect, uv, color);
}

void CRenderer::DrawImage(const CTexture* texture, const CRectF& rect, uint32_t frame, const CColor& color)
{
    if (!texture)
        return;
    float uv[4];
    // The frame number picks one UV rect out of the texture's frames.
    ToArray(texture->GetFrameUV(int(frame)), uv);
    DrawImageUV(texture, rect, uv, color);
}

void CRenderer::DrawImageAt(const CTexture* texture, float x, float y, uint32_t frame, const CColor& color)
{
    if (!texture)
        return;
    // The image is drawn at its own pixel size.
    DrawImage(texture, CRectF(x, y, texture->GetWidth(), texture->GetHeight()), frame, color);
}

void CRenderer::DrawImageQuadUV(const CTexture* texture, const CQuad& quad, const float uv[4],
                                const CColor& color)
{
    DrawTextureQuadUV(DeviceTextureFor(texture, color), quad, uv, color);
}

void CRenderer::DrawImageQuad(const CTexture* texture, const CQuad& quad, uint32_t frame, const CColor& color)
{
    if (!texture)
        return;
    float uv[4];
    ToArray(texture->GetFrameUV(int(frame)), uv);
    DrawImageQuadUV(texture, quad, uv, color);
}

void CRenderer::DrawImagePart(const CTexture* texture, const CRectF& rect, const int16_t source[4],
                              const CColor& color)
{
    float uv[4];
    if (PartUV(texture, source, uv))
        DrawImageUV(texture, rect, uv, color);
}

void CRenderer::DrawImagePartAt(const CTexture* texture, float x, float y, const int16_t source[4],
                                const CColor& color)
{
    // The rect takes its size from the source width and height.
    DrawImagePart(texture, CRectF(x, y, float(source[2]), float(source[3])), source, color);
}

void CRenderer::DrawImagePartQuad(const CTexture* texture, const CQuad& quad, const int16_t source[4],
                                  const CColor& color)
{
    float uv[4];
    if (PartUV(texture, source, uv))
        DrawImageQuadUV(texture, quad, uv, color);
}

void CRenderer::DrawTexturedTriangle(const CTexture* texture, const CPointF points[3], const CPointF uvs[3],
                                     const CColor& color)
{
    uint32_t argb = 0;
    // The surface and colour are checked before the device texture is taken, as in
    // DeviceTextureFor.
    if (!texture || !texture->GetSurface() || !ModulatedColor(color, argb))
        return;
    DrawTextureTriangle(texture->GetSurface()->GetDeviceTexture(), points, uvs, color);
}

void CRenderer::DrawImageNineSliceUV(const CTexture* texture, const CRectF& rect, const float uv[4],
                                     const CColor& color)
{
    DeviceTexture* device = DeviceTextureFor(texture, color);
    if (!device)
        return;
    float frameUV[4];
    // The full UV rect and the texture's size let DrawTextureNineSliceUV turn uv into pixels.
    ToArray(texture->GetUVRect(), frameUV);
    const CPointF imageSize(float(texture->GetWidth()), float(texture->GetHeight()));
    DrawTextureNineSliceUV(device, imageSize, frameUV, rect, uv, color);
}

void CRenderer::DrawImageNineSlice(const CTexture* texture, const CRectF& rect, uint32_t frame,
                                   const CColor& color)
{
    if (!texture)
        return;
    float uv[4];
    ToArray(texture->GetFrameUV(int(frame)), uv);
    DrawImageNineSliceUV(texture, rect, uv, color);
}

void CRenderer::DrawImagePartNineSlice(const CTexture* texture, const CRectF& rect, const int16_t source[4],
                                       const CColor& color)
{
    if (!texture || !texture->GetSurface())
        return;
    float uv[4];
    // The source here is always a pixel rectangle; unlike PartUV, a zero size has no whole-texture
    // fallback.
    SourceUV(*texture->GetSurface(), source, uv);
    DrawImageNineSliceUV(texture, rect, uv, color);
}

void CRenderer::SetRenderTarget(CSurface* surface)
{
    // Null selects the back buffer. A surface that is not a render target leaves the current
    // target as it is.
    if (!surface)
        m_StateCache->SetRenderTarget(nullptr);
    else if (surface->GetFlags() & CSurface::kFlagRenderTarget)
        m_StateCache->SetRenderTarget(surface->GetDeviceTexture());
}

// --- Text ---

bool CRenderer::DrawText(const CFont* font, const char16_t* text, const mv::core::CRect* rect, uint32_t flags,
                         uint32_t length, const CColor* textColour, const CColor* backgroundColour,
                         const CColor* selectedTextColour, const CColor* selectionColour, int32_t selectionStart,
                         int32_t selectionEnd)
{
    return m_TextRender->RenderText(*this, *m_DrawContext, font, text, rect, flags, length, textColour,
                                    backgroundColour, selectedTextColour, selectionColour, selectionStart,
                                    selectionEnd);
}

bool CRenderer::DrawTextString(const CFont* font, const std::u16string& text, const mv::core::CRect* rect,
                               uint32_t flags, uint32_t length, const CColor* textColour,
                               const CColor* backgroundColour, const CColor* selectedTextColour,
                               const CColor* selectionColour, int32_t selectionStart, int32_t selectionEnd)
{
    // A length past the string would read beyond it.
    const uint32_t size = uint32_t(text.size());
    // A length of 0 means the whole string. For example, with a 5-character string, a length of 9
    // becomes 5.
    return DrawText(font, text.c_str(), rect, flags, length == 0 || length > size ? size : length, textColour,
                    backgroundColour, selectedTextColour, selectionColour, selectionStart, selectionEnd);
}

bool CRenderer::DrawKeptText(const CFont* font, const std::u16string& text, const mv::core::CRect* rect,
                             uint32_t flags, const CColor* textColour, CTextLines& lines)
{
    // Draws the whole string with no background and no selection (-1, -1), and fills lines with
    // the result.
    return m_TextRender->RenderText(*this, *m_DrawContext, font, text.c_str(), rect, flags, uint32_t(text.size()),
                                    textColour, nullptr, nullptr, nullptr, -1, -1, &lines);
}

void CRenderer::DrawTextAligned(const CFont* font, const char16_t* text, float x, float y, int32_t horizontal,
                                int32_t vertical, float, const CColor* textColour, const CColor* backgroundColour)
{
    // Places text at a point. A horizontal of 0 centres, 1 right-aligns, and any other value
    // leaves the point as the left edge; vertical works the same way for middle, bottom and top.
    // The float argument is not used.
    if (font == nullptr || text == nullptr || text[0] == 0)
        return;
    // A box far larger than any text, anchored at the point.
    constexpr float kBox = 1000.0f;
    uint32_t flags = 0;
    if (horizontal == 0)
    {
        // Shifting the box by half its size puts the anchor at its centre. For example, x = 400
        // centred gives a box from -100 to 900.
        x -= kBox / 2;
        flags |= CTextRender::kFlagCentre;
    }
    else if (horizontal == 1)
    {
        x -= kBox;
        flags |= CTextRender::kFlagRight;
    }
    if (vertical == 0)
    {
        y -= kBox / 2;
        flags |= CTextRender::kFlagMiddle;
    }
    else if (vertical == 1)
    {
        y -= kBox;
        flags |= CTextRender::kFlagBottom;
    }
    // The shifted position is truncated toward zero.
    const mv::core::CRect box{static_cast<int>(x), static_cast<int>(y), static_cast<int>(kBox), static_cast<int>(kBox)};
    // Selection colours are transparent and the range is -1, so no selection is drawn.
    const CColor transparent(0u);
    m_TextRender->RenderText(*this, *m_DrawContext, font, text, &box, flags, 0, textColour, backgroundColour,
                             &transparent, &transparent, -1, -1);
}

void CRenderer::DrawTextAlignedString(const CFont* font, const std::u16string& text, float x, float y,
                                      int32_t horizontal, int32_t vertical, float unused,
                                      const CColor* textColour, const CColor* backgroundColour)
{
    DrawTextAligned(font, text.c_str(), x, y, horizontal, vertical, unused, textColour, backgroundColour);
}

bool CRenderer::CaptureBackBuffer(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height,
                                  const mv::core::CRect& rect)
{
    // The outputs are emptied first, so every false or empty return leaves zero sizes and no
    // pixels.
    pixels.clear();
    width = height = 0;
    CDevice* device = Device();
    if (m_DeviceLost || !device)
        return false;
    mv::core::CRect region(0, 0, int(m_Width), int(m_Height));
    // An empty rect captures the whole window. Otherwise the rect, in design pixels, is clipped to
    // the design area and mapped through the letterbox. Example: with k 1.8 and offset.x 240, the
    // design rect (0, 0, 800, 600) maps to corners (240, 0) and (1680, 1080).
    if (rect.width != 0 && rect.height != 0)
    {
        const mv::core::CRect design =
            rect.Intersect(mv::core::CRect(0, 0, int(m_SourceWidth), int(m_SourceHeight)));
        // Nothing to capture still counts as success; false is kept for a lost device or a failed
        // read.
        if (design.width <= 0 || design.height <= 0)
            return true;
        const auto toWindow = [this](float x, float y)
        { return CPointF(x * m_AspectK.x + m_AspectOffset.x, y * m_AspectK.y + m_AspectOffset.y); };
        region = mv::core::CRect::FromCorners(
            toWindow(float(design.x), float(design.y)),
            toWindow(float(design.x + design.width), float(design.y + design.height)));
    }
    // The region may not reach outside the back buffer, whatever the letterbox says.
    uint32_t bufferWidth = 0, bufferHeight = 0;
    device->GetBackBufferSize(bufferWidth, bufferHeight);
    region = region.Intersect(mv::core::CRect(0, 0, int(bufferWidth), int(bufferHeight)));
    if (region.width <= 0 || region.height <= 0)
        return true;
    if (plat::gpu::Failed(device->ReadBackBuffer(uint32_t(region.x), uint32_t(region.y),
                                                 uint32_t(region.width), uint32_t(region.height), pixels)))
        return false;
    width = uint32_t(region.width);
    height = uint32_t(region.height);
    return true;
}

} // namespace mv::graphics
