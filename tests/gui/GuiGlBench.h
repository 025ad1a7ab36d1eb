/*
 * Renders widgets for real through the OpenGL device over a headless context, then reads the
 * pixels back. The constructor switches the device to the GL adapter and sizes the renderer to the
 * context. It also installs an image maker that builds sprites over textures added by name, with a
 * null texture for unknown names. Draw renders one frame and captures the back buffer into
 * m_Pixels. Pixel and Count read that capture, so they see only the most recent Draw, and before
 * any Draw, Pixel returns 0.
 */
#pragma once

#include "core/Color.h"
#include "core/Rect.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteImageSource.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/BaseWidget.h"
#include "gui/ImageSource.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{

// The renderer on the OpenGL device over a headless context, one design unit per pixel, with
// textures of coloured columns made by name: the widgets' images by those names are sprites over
// them. Pixels read back as 0xFFRRGGBB.
class CGuiGlBench
{
public:
    CGuiGlBench(uint32_t width, uint32_t height)
        : m_Width(width), m_Height(height),
          m_Context(std::make_unique<plat::gpu::CHeadlessContext>(width, height))
    {
        // Any device left from earlier is released first, so the adapter factory set next is the
        // one used when the device is created.
        mv::graphics::CD3DDevice::Instance()->Release(false);
        mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
            [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
        m_Renderer.SetContext(m_Context.get());
        m_Renderer.SetSourceSize(width, height);
        m_Renderer.SetScreenMode(false, true, width, height);
        mv::gui::SetImageSourceMaker(
            [this](const char* name) -> std::unique_ptr<mv::gui::CImageSource>
            {
                const auto found = m_Textures.find(name);
                return std::make_unique<mv::graphics::CSpriteImageSource>(
                    found != m_Textures.end() ? found->second.get() : nullptr);
            });
    }
    ~CGuiGlBench()
    {
        // The maker goes first and the textures next, so no texture outlives the device that holds
        // its surface.
        mv::gui::SetImageSourceMaker(nullptr);
        m_Textures.clear();
        // The device must go while its context still exists.
        m_Renderer.ReleaseDeviceObjects(false);
        mv::graphics::CD3DDevice::Instance()->Release(false);
    }

    bool IsValid() const
    {
        return m_Context->IsValid() && mv::graphics::CD3DDevice::Instance()->GetDevice() != nullptr;
    }

    // Side-by-side columns of equal width, one colour (0xAARRGGBB) each.
    void AddTexture(const std::string& name, uint32_t width, uint32_t height,
                    const std::vector<uint32_t>& colours)
    {
        std::vector<uint32_t> pixels(size_t(width) * height);
        // Each column is width / colours wide, at least 1 pixel, and leftover pixels take the last
        // colour. For example, width 10 with 3 colours gives columns of 3, and x = 9 clamps to
        // colour 2.
        const uint32_t column = std::max<uint32_t>(width / uint32_t(colours.size()), 1);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                pixels[size_t(y) * width + x] = colours[std::min<size_t>(x / column, colours.size() - 1)];
        AddPixels(name, width, height, pixels);
    }
    void AddPixels(const std::string& name, uint32_t width, uint32_t height,
                   const std::vector<uint32_t>& pixels)
    {
        mv::graphics::CSurface* surface =
            mv::graphics::CTextureManager::Instance().CreateSurface(uint16_t(width), uint16_t(height));
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(surface->UploadPixels(pixels.data()));
        m_Textures[name] = std::make_unique<mv::graphics::CTexture>(surface);
    }

    // One frame cleared to `clear` with the widget drawn as a child of the screen.
    const std::vector<uint32_t>& Draw(mv::gui::CBaseWidget& widget, uint32_t clear = 0xFF000000u)
    {
        EXPECT_TRUE(m_Renderer.BeginFrame());
        m_Renderer.Clear(mv::core::CColor(clear));
        widget.RenderChild(&m_Renderer);
        EXPECT_TRUE(m_Renderer.EndFrame());
        uint32_t width = 0, height = 0;
        // The empty rectangle is passed for the whole back buffer. The returned reference is
        // overwritten by the next Draw.
        EXPECT_TRUE(m_Renderer.CaptureBackBuffer(m_Pixels, width, height, mv::core::CRect()));
        return m_Pixels;
    }
    uint32_t Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= int(m_Width) || y >= int(m_Height) || m_Pixels.empty())
            return 0;
        // The alpha byte is dropped, so only 0xRRGGBB is compared.
        return m_Pixels[size_t(y) * m_Width + size_t(x)] & 0xFFFFFFu;
    }
    // Pixels in the rectangle whose colour is `rgb`.
    int Count(const mv::core::CRect& rect, uint32_t rgb) const
    {
        int count = 0;
        // Points outside the bench go through Pixel and read as 0.
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x)
                count += Pixel(x, y) == rgb ? 1 : 0;
        return count;
    }
    mv::graphics::CRenderer& Renderer() { return m_Renderer; }

private:
    uint32_t m_Width;
    uint32_t m_Height;
    std::unique_ptr<plat::gpu::CHeadlessContext> m_Context;
    mv::graphics::CRenderer m_Renderer;
    std::map<std::string, std::unique_ptr<mv::graphics::CTexture>> m_Textures;
    std::vector<uint32_t> m_Pixels;
};

} // namespace guitest
