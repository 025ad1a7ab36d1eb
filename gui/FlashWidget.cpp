/*
 * Wraps a movie host object. The constructor makes a host with an empty name and zero size, then
 * loads the requested movie into it. Each update advances the host, and each render draws the
 * host's texture over the widget's whole box after the children. The widget's size follows the
 * requested movie size on every load.
 */
#include "gui/FlashWidget.h"

#include "core/RectF.h"
#include "graphics/Flash.h"
#include "graphics/Renderer.h"

namespace mv::gui
{

CFlashWidget::CFlashWidget(const std::u16string& movie, uint32_t width, uint32_t height,
                           const core::CFixedString& hostName, const core::CFixedString& name, int32_t layer,
                           uint32_t eventMask)
    : CWidget(name, layer, eventMask), m_Flash(std::make_unique<graphics::CFlash>(u"", 0, 0, ""))
{
    LoadMovie(movie, width, height, hostName);
}

CFlashWidget::~CFlashWidget() = default;

void CFlashWidget::LoadMovie(const std::u16string& movie, uint32_t width, uint32_t height,
                             const core::CFixedString& hostName)
{
    m_Flash->LoadMovie(movie, width, height, hostName.CStr());
    // The widget takes the requested size, not the size the host later reports.
    SetSize(static_cast<float>(width), static_cast<float>(height));
}

void CFlashWidget::Render(graphics::CRenderer* renderer)
{
    CWidget::Render(renderer);
    const graphics::CTexture* texture = m_Flash->RenderToTexture(true);
    // Without a texture from the host, only the children are drawn.
    if (texture == nullptr)
        return;
    uint32_t width = 0;
    uint32_t height = 0;
    m_Flash->GetSize(width, height);
    // The source area is the host's reported size, and the destination is the widget's full box,
    // so the picture is scaled when the two differ.
    const int16_t source[4] = {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    const core::CPointF size = GetSize();
    renderer->DrawImagePart(texture, core::CRectF(0.0f, 0.0f, size.x, size.y), source, core::CColor());
}

void CFlashWidget::OnUpdate()
{
    CWidget::OnUpdate();
    m_Flash->Update();
}

} // namespace mv::gui
