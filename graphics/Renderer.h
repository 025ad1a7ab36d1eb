#pragma once

#include "core/PointF.h"
#include "graphics/DisplayMode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mv::core
{
class CColor;
class CQuad;
class CPoint;
class CRect;
class CRectF;
class Matrix3;
} // namespace mv::core

namespace plat::gpu
{
class CContext;
class CTexture;
} // namespace plat::gpu

namespace mv::graphics
{

class CDrawContext;
class CFont;
class CPixelShader;
class CRenderStateCache;
class CRendererHost;
class CSurface;
class CTexture;
class CTextLines;
class CTextRender;
struct Vertex;

// The one object through which everything is drawn. It keeps the screen mode and the design size
// (in which every layer lays out and draws), computes the letterbox that maps design units onto the
// window, owns the draw context and the render-state cache, and begins, ends and recovers frames.
// Main thread only.
//
// The state-stack and draw operations are virtual so that tests of the layers above can record what
// they draw with a renderer of their own.
class CRenderer
{
public:
    CRenderer();
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // --- Integration: what the application hands in ---
    // The application side (input router viewport, requested window size, mode changes); may be null.
    void SetHost(CRendererHost* host) { m_Host = host; }
    // The GL context of the main window (or a headless one); its drawable size is the client size.
    // It must outlive the device made for it.
    void SetContext(plat::gpu::CContext* context) { m_Context = context; }

    // --- Mode, size and letterbox ---
    bool EnumDisplayModes();
    const std::vector<DisplayMode>& GetDisplayModes() const { return m_DisplayModes; }
    bool SetScreenMode(bool fullscreen, bool is32Bit, uint32_t width, uint32_t height);
    bool InitGraphics();
    void SetSourceSize(uint32_t width, uint32_t height);
    void SetKeepAspect(bool keepAspect);
    mv::core::CPoint GetSourceSize() const;
    void GetSourceSize(uint32_t& width, uint32_t& height) const;
    mv::core::CPointF GetAspectK() const { return m_AspectK; }
    mv::core::CPointF GetAspectOffset() const { return m_AspectOffset; }
    // The letterboxed area in window pixels.
    mv::core::CRectF GetViewportRect() const;
    bool IsFullscreen() const { return m_IsFullscreen; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    bool Is32Bit() const { return m_Is32Bit; }
    void SetPendingWindowMode(bool is32Bit);
    void ApplyPendingWindowMode();

    // The letterbox: window pixels per design unit (k) and the offset of the design area (offset)
    // for a design size and a window size.
    static void CalculateAspect(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t windowWidth,
                                uint32_t windowHeight, bool keepAspect, mv::core::CPointF& k,
                                mv::core::CPointF& offset);

    // --- Frame and device ---
    // False: draw nothing this pass.
    bool BeginFrame();
    bool EndFrame();
    void ReleaseDeviceObjects(bool forReset);
    bool CheckDeviceState();
    bool IsDeviceLost() const { return m_DeviceLost; }
    void FlushBatch();
    void Clear(const mv::core::CColor& color);
    CRenderStateCache& GetRenderStateCache() { return *m_StateCache; }
    CDrawContext& GetDrawContext() { return *m_DrawContext; }
    bool IsClipDisabled() const { return m_ClipDisabled; }

    // --- State stacks (forwarded to the draw context) ---
    virtual void PushState();
    virtual void PopState();
    virtual void PushTransform();
    virtual void PopTransform();
    // The given matrix acts first, in the space of the current transform.
    virtual void MultiplyTransform(const mv::core::Matrix3& matrix);
    virtual mv::core::Matrix3 GetTransform() const;
    virtual void PushColor();
    virtual void PopColor();
    virtual void SetColor(const mv::core::CColor& color);
    virtual mv::core::CColor GetColor() const;
    virtual void PushBlendMode();
    virtual void PopBlendMode();
    // 1 copy, 2 normal (alpha), 3 additive.
    virtual void SetBlendMode(uint32_t mode);
    virtual uint32_t GetBlendMode() const;
    virtual void SetPixelShader(CPixelShader* shader);
    // Narrows the clip region to the quad (design units under the current transform).
    virtual void SetClipRect(const mv::core::CQuad& quad);

    // --- Draws (design units under the current transform and colour) ---
    virtual void DrawLine(const mv::core::CPointF& p1, const mv::core::CPointF& p2,
                          const mv::core::CColor& color);
    virtual void DrawRect(const mv::core::CRectF& rect, const mv::core::CColor& color);
    virtual void FillQuad(const mv::core::CQuad& quad, const mv::core::CColor& color);

    // The textured draws on a device texture, under the texture handles' draws. uv is (left, top,
    // right, bottom) in texture coordinates. A null texture draws nothing.
    virtual void DrawTextureUV(plat::gpu::CTexture* texture, const mv::core::CRectF& rect, const float uv[4],
                               const mv::core::CColor& color);
    // Four triangles around the quad's centre, so that a quad which is no parallelogram keeps its
    // texture continuous.
    virtual void DrawTextureQuadUV(plat::gpu::CTexture* texture, const mv::core::CQuad& quad,
                                   const float uv[4], const mv::core::CColor& color);
    virtual void DrawTextureTriangle(plat::gpu::CTexture* texture, const mv::core::CPointF points[3],
                                     const mv::core::CPointF uvs[3], const mv::core::CColor& color);
    // Nine-slice: corners at their own size, edges and middle tiled. imageSize is the texture's frame
    // size in pixels and frameUV its first frame's UV rectangle.
    virtual void DrawTextureNineSliceUV(plat::gpu::CTexture* texture, const mv::core::CPointF& imageSize,
                                        const float frameUV[4], const mv::core::CRectF& rect,
                                        const float uv[4], const mv::core::CColor& color);

    // The draws of texture handles: the surface's device texture, made and loaded when the draw shows
    // something. A null handle draws nothing. frame picks a UV rectangle (the first when past the
    // last); source is (x, y, width, height) in pixels of the handle's surface.
    virtual void DrawImageUV(const CTexture* texture, const mv::core::CRectF& rect, const float uv[4],
                             const mv::core::CColor& color);
    virtual void DrawImage(const CTexture* texture, const mv::core::CRectF& rect, uint32_t frame,
                           const mv::core::CColor& color);
    // Into (x, y) at the texture's frame size.
    virtual void DrawImageAt(const CTexture* texture, float x, float y, uint32_t frame,
                             const mv::core::CColor& color);
    virtual void DrawImageQuadUV(const CTexture* texture, const mv::core::CQuad& quad, const float uv[4],
                                 const mv::core::CColor& color);
    virtual void DrawImageQuad(const CTexture* texture, const mv::core::CQuad& quad, uint32_t frame,
                               const mv::core::CColor& color);
    // The source rectangle stretched into the rectangle; a source of width or height 0 shows the
    // first frame.
    virtual void DrawImagePart(const CTexture* texture, const mv::core::CRectF& rect, const int16_t source[4],
                               const mv::core::CColor& color);
    // Into (x, y) at the source's size.
    virtual void DrawImagePartAt(const CTexture* texture, float x, float y, const int16_t source[4],
                                 const mv::core::CColor& color);
    virtual void DrawImagePartQuad(const CTexture* texture, const mv::core::CQuad& quad,
                                   const int16_t source[4], const mv::core::CColor& color);
    virtual void DrawTexturedTriangle(const CTexture* texture, const mv::core::CPointF points[3],
                                      const mv::core::CPointF uvs[3], const mv::core::CColor& color);
    virtual void DrawImageNineSliceUV(const CTexture* texture, const mv::core::CRectF& rect,
                                      const float uv[4], const mv::core::CColor& color);
    virtual void DrawImageNineSlice(const CTexture* texture, const mv::core::CRectF& rect, uint32_t frame,
                                    const mv::core::CColor& color);
    virtual void DrawImagePartNineSlice(const CTexture* texture, const mv::core::CRectF& rect,
                                        const int16_t source[4], const mv::core::CColor& color);
    // Null draws into the back buffer, a render-target surface into its texture; any other surface
    // changes nothing.
    void SetRenderTarget(CSurface* surface);

    // --- Text (UTF-16, one unit one character) ---
    // The text render the text draws use; layers measure and hit-test texts with it too.
    CTextRender& GetTextRender() { return *m_TextRender; }
    // The text laid out in the rectangle by the flags; false (nothing drawn) when the text render
    // refuses the text. length 0 takes the text up to its zero. A null colour draws white text, no
    // background, selected text like the rest and no selection band.
    virtual bool DrawText(const CFont* font, const char16_t* text, const mv::core::CRect* rect, uint32_t flags,
                          uint32_t length, const mv::core::CColor* textColour,
                          const mv::core::CColor* backgroundColour, const mv::core::CColor* selectedTextColour,
                          const mv::core::CColor* selectionColour, int32_t selectionStart, int32_t selectionEnd);
    virtual bool DrawTextString(const CFont* font, const std::u16string& text, const mv::core::CRect* rect,
                                uint32_t flags, uint32_t length, const mv::core::CColor* textColour,
                                const mv::core::CColor* backgroundColour,
                                const mv::core::CColor* selectedTextColour,
                                const mv::core::CColor* selectionColour, int32_t selectionStart,
                                int32_t selectionEnd);
    // A whole text drawn frame after frame in one colour: its line breaks are kept in `lines` and
    // measured again only when the text, the font, the flags or the rectangle's width change.
    bool DrawKeptText(const CFont* font, const std::u16string& text, const mv::core::CRect* rect, uint32_t flags,
                      const mv::core::CColor* textColour, CTextLines& lines);
    // The text anchored at (x, y): horizontal 0 centred, 1 right-aligned, else starting at x;
    // vertical 0 centred, 1 bottom-aligned, else starting at y. `unused` has no effect.
    virtual void DrawTextAligned(const CFont* font, const char16_t* text, float x, float y, int32_t horizontal,
                                 int32_t vertical, float unused, const mv::core::CColor* textColour,
                                 const mv::core::CColor* backgroundColour);
    virtual void DrawTextAlignedString(const CFont* font, const std::u16string& text, float x, float y,
                                       int32_t horizontal, int32_t vertical, float unused,
                                       const mv::core::CColor* textColour,
                                       const mv::core::CColor* backgroundColour);

    // Reads the back buffer: a rectangle of width or height 0 takes the whole window, any other is
    // in design units, cut to the design area. Pixels 0xFFRRGGBB, top row first.
    bool CaptureBackBuffer(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height,
                           const mv::core::CRect& rect);

private:
    void UpdateWindowSize();
    void UpdateViewport();
    // The draw colour of images: the current colour alone for opaque white, else both multiplied.
    bool ImageColor(const mv::core::CColor& color, uint32_t& argb) const;
    bool ModulatedColor(const mv::core::CColor& color, uint32_t& argb) const;
    // The handle's device texture when a draw in the colour shows something; null otherwise.
    plat::gpu::CTexture* DeviceTextureFor(const CTexture* texture, const mv::core::CColor& color) const;
    // The UV rectangle of a source rectangle on the handle's surface; false without surface.
    bool PartUV(const CTexture* texture, const int16_t source[4], float uv[4]) const;
    void Submit(Vertex* vertices, uint32_t count, uint32_t kind, plat::gpu::CTexture* texture,
                bool clampToWindow);

    CRendererHost* m_Host = nullptr;
    plat::gpu::CContext* m_Context = nullptr;
    bool m_KeepAspect = true;
    bool m_IsFullscreen = false;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Is32Bit = false;
    bool m_ModeSet = false;
    std::vector<DisplayMode> m_DisplayModes;
    std::unique_ptr<CDrawContext> m_DrawContext;
    std::unique_ptr<CRenderStateCache> m_StateCache;
    std::unique_ptr<CTextRender> m_TextRender;
    bool m_DeviceLost = false;
    bool m_ClipDisabled = false;
    uint32_t m_SourceWidth = 0;
    uint32_t m_SourceHeight = 0;
    mv::core::CPointF m_AspectK{1.0f, 1.0f};
    mv::core::CPointF m_AspectOffset;
    bool m_PendingWindowMode = false;
    bool m_Pending32Bit = false;
};

// Saves every state stack of the renderer for its lifetime.
class CRenderStateScope
{
public:
    explicit CRenderStateScope(CRenderer* renderer) : m_Renderer(renderer) { m_Renderer->PushState(); }
    ~CRenderStateScope() { m_Renderer->PopState(); }
    CRenderStateScope(const CRenderStateScope&) = delete;
    CRenderStateScope& operator=(const CRenderStateScope&) = delete;

private:
    CRenderer* m_Renderer;
};

} // namespace mv::graphics
