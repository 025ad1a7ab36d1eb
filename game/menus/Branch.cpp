/*
 * Shows a queue of logo pictures one at a time over a filled backdrop, centered on the design
 * size, each fading in, holding and fading out over its duration. Only the front logo's texture is
 * loaded, lazily, by ShowCurrent, which drops unreadable logos until a showable one is in front or
 * the queue is empty. OnUpdate advances the front logo's clock and alpha, a click skips to the
 * next one, and once the queue is empty the widget marks itself finished and stops drawing.
 */
#include "game/menus/Branch.h"

#include "core/Color.h"
#include "core/Log.h"
#include "core/Quad.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "graphics/ImageDecoder.h"
#include "graphics/ImageLib.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace game
{

namespace
{

constexpr uint32_t kSmallestSide = 2;

const std::vector<const char*>& DefaultLogos()
{
    static const std::vector<const char*> s_Files = {
        "branch/logo1.jpg", "branch/logo2.jpg", "branch/logo3.jpg", "branch/logo4.jpg", "branch/logo5.jpg"};
    return s_Files;
}

// A surface holding the decoded picture, with a pixel copy so that a device reset can refill it.
mv::graphics::CSurface* MakeSurface(const mv::misc::imagelib::ImageData& image)
{
    // The surface takes 16-bit sides, so a picture wider or taller than 65535 pixels is refused
    // instead of truncated.
    constexpr uint32_t kLargest = std::numeric_limits<uint16_t>::max();
    if (image.m_Width > kLargest || image.m_Height > kLargest)
        return nullptr;
    mv::graphics::CSurface* surface = mv::graphics::CTextureManager::Instance().CreateSurface(
        uint16_t(image.m_Width), uint16_t(image.m_Height));
    if (!surface || !surface->AllocPixelCopy())
        return nullptr;
    // Copies width times height 32-bit pixels; a 400 by 200 picture gives 320000 bytes.
    std::memcpy(surface->GetPixelCopy(), image.m_Pixels.get(),
                size_t(image.m_Width) * image.m_Height * sizeof(uint32_t));
    surface->UploadPixelCopy();
    return surface;
}

} // namespace

CBranch::CBranch() : CBranch(DefaultLogos()) {}

CBranch::CBranch(const std::vector<const char*>& files)
    : CWidget(mv::core::CFixedString("branch"), 0, mv::gui::EVENT_MOUSE_DOWN),
      m_Image(new mv::gui::CImageWidget(*mv::gui::MakeImageSourceFromTexture(nullptr),
                                        mv::core::CFixedString("branch_image"), 0, 0))
{
    AddChild(m_Image);
    for (size_t i = 0; i < files.size(); ++i)
    {
        // The first logo gets its own duration and fade; all later ones share kDuration and kFade.
        const bool first = i == 0;
        CLogo logo;
        logo.file = files[i];
        logo.duration = first ? kFirstDuration : kDuration;
        logo.fade = first ? kFirstFade : kFade;
        m_Logos.push_back(std::move(logo));
    }
    ShowCurrent();
}

CBranch::~CBranch()
{
    // The surfaces go with their last handle; nothing else holds them.
    m_Image->SetImage(*mv::gui::MakeImageSourceFromTexture(nullptr));
    m_Logos.clear();
    mv::graphics::CTextureManager::Instance().PurgeUnused();
}

// A logo whose picture cannot be read or decoded, or is at most 2 pixels on a side, is left out
// (null).
std::unique_ptr<mv::graphics::CTexture> CBranch::ReadLogo(const std::string& file)
{
    uint32_t width = 0;
    uint32_t height = 0;
    mv::misc::imagelib::ImageData image;
    // The header read rejects small or unreadable pictures before the full decode, and the decoded
    // sides are checked again; a 2 by 2 picture is left out, a 3 by 3 one kept.
    if (!mv::misc::imagelib::ReadImageInfo(file.c_str(), width, height) || width <= kSmallestSide ||
        height <= kSmallestSide || !mv::misc::imagelib::LoadImage(file.c_str(), image) ||
        image.m_Width <= kSmallestSide || image.m_Height <= kSmallestSide)
    {
        mv::core::CLog::Instance().Write("game", 2, "Logo '%s' cannot be shown; it is left out.",
                                         file.c_str());
        return nullptr;
    }
    mv::graphics::CSurface* surface = MakeSurface(image);
    if (!surface)
    {
        mv::core::CLog::Instance().Write("game", 2, "No surface for the logo '%s'; it is left out.",
                                         file.c_str());
        mv::graphics::CTextureManager::Instance().PurgeUnused();
        return nullptr;
    }
    return std::make_unique<mv::graphics::CTexture>(surface);
}

// The image never points at a texture that has gone.
void CBranch::DropFront()
{
    m_Image->SetImage(*mv::gui::MakeImageSourceFromTexture(nullptr));
    if (!m_Logos.empty())
        m_Logos.pop_front();
}

void CBranch::ShowCurrent()
{
    while (!m_Logos.empty())
    {
        CLogo& logo = m_Logos.front();
        // A failed read leaves the texture null, and the logo is then dropped below, so no logo is
        // read twice.
        if (!logo.texture)
            logo.texture = ReadLogo(logo.file);
        mv::graphics::CTexture* texture = logo.texture.get();
        m_Image->SetImage(*mv::gui::MakeImageSourceFromTexture(texture));
        SetImageAlpha(0);
        if (texture && texture->GetWidth() > int(kSmallestSide))
        {
            const mv::core::CPoint design = GetDesignSize();
            const float width = float(texture->GetWidth());
            const float height = float(texture->GetHeight());
            m_Image->SetSize(width, height);
            // Example: a 400 by 200 logo on a 1024 by 768 design size lands at (312, 284).
            m_Image->SetPosition((float(design.x) - width) / 2.0f, (float(design.y) - height) / 2.0f);
            m_Elapsed = 0.0f;
            return;
        }
        // The loop ends with a showable logo in front or with an empty queue.
        DropFront();
    }
}

void CBranch::SetImageAlpha(uint16_t alpha)
{
    m_Image->SetColor(mv::core::CColor(alpha, 255, 255, 255));
}

void CBranch::OnUpdate()
{
    if (m_Finished)
        return;
    // The empty queue is noticed only here or on a click, so finishing happens one update after
    // the last logo ends.
    if (m_Logos.empty())
    {
        m_Image->SetColor(mv::core::CColor(0, 0, 0, 0));
        m_Finished = true;
        return;
    }
    // Clamping the delta to kLongestFrame keeps one long stall from skipping a logo or its fade.
    const int32_t delta = std::min(int32_t(mv::core::CTimeSystem::Instance().GetFrameDelta()), kLongestFrame);
    m_ClickTimer += delta;
    m_Elapsed += float(delta);
    const CLogo& logo = m_Logos.front();
    if (m_Elapsed >= float(logo.duration))
    {
        m_Elapsed = 0.0f;
        DropFront();
        ShowCurrent();
        return;
    }
    float alpha = 255.0f;
    // Example with a duration of 3000 and a fade of 500: at 250 alpha is 127, from 500 to 2500 it
    // is 255, and at 2750 it is 127 again. With a fade of 0 the fade-out branch cannot run, as the
    // elapsed time is already below the duration.
    if (m_Elapsed < float(logo.fade))
        alpha = m_Elapsed * 255.0f / float(logo.fade);
    else if (m_Elapsed > float(logo.duration - logo.fade))
        alpha = 255.0f - (m_Elapsed - float(logo.duration - logo.fade)) * 255.0f / float(logo.fade);
    // The clamp keeps the value within 0 to 255 whatever the fade and duration.
    SetImageAlpha(uint16_t(std::clamp(int32_t(alpha), 0, 255)));
}

void CBranch::Render(mv::graphics::CRenderer* renderer)
{
    if (m_Finished || !renderer)
        return;
    renderer->SetColor(mv::core::CColor(255, 255, 255, 255));
    const mv::core::CPointF size = GetSize();
    // The backdrop covers the widget's whole size and is drawn before the children, so the logo
    // lies on top.
    renderer->FillQuad(mv::core::CQuad(0.0f, 0.0f, size.x, size.y), mv::core::CColor(255, 0, 0, 0));
    CWidget::Render(renderer);
}

bool CBranch::OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    if (RouteMouseDown(point, button, modifiers, pass))
        return true;
    // Clicks within kClickPause of the last skip are ignored, and each skip restarts that timer,
    // so a quick double click skips one logo, not two.
    if (m_ClickTimer <= kClickPause)
        return true;
    if (m_Logos.empty())
    {
        m_Image->SetColor(mv::core::CColor(0, 0, 0, 0));
        m_Finished = true;
        return true;
    }
    DropFront();
    ShowCurrent();
    m_ClickTimer = 0;
    return true;
}

bool CBranch::OnMouseMove(const mv::core::CPoint&, uint32_t, bool)
{
    return true;
}

bool CBranch::OnMouseUp(const mv::core::CPoint&, uint32_t, uint32_t, bool)
{
    return true;
}

bool CBranch::OnDoubleClick(const mv::core::CPoint&, uint32_t, bool)
{
    return true;
}

void CBranch::SetParent(mv::gui::CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    if (!parent)
        return;
    // Covers the parent from its origin; a null parent only detaches.
    SetPosition(0.0f, 0.0f);
    const mv::core::CPointF size = parent->GetSize();
    SetSize(size.x, size.y);
}

} // namespace game
