/*
 * Wraps one owned image source in a widget and keeps the image's draw rectangle placed inside the
 * widget's box. Construction and Load size the widget from the image. Every size, image or
 * fit-mode change then runs UpdateImageRect, which works from the image's current rectangle.
 */
#include "gui/ImageWidget.h"

#include "core/SettingsGroup.h"
#include "gui/ImageSource.h"

#include <algorithm>

namespace mv::gui
{

CImageWidget::CImageWidget(const core::CFixedString& textureName, const core::CFixedString& name,
                           int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask), m_Image(MakeImageSource(textureName.CStr()))
{
    // Runs in the body because it reads m_Image. SetSize here is this class's override, so the
    // image is placed at once.
    Init();
}

CImageWidget::CImageWidget(const CImageSource& image, const core::CFixedString& name, int32_t layer,
                           uint32_t eventMask)
    : CWidget(name, layer, eventMask), m_Image(image.Clone())
{
    Init();
}

CImageWidget::~CImageWidget() = default;

void CImageWidget::Init()
{
    AddFlags(WIDGET_DISABLED);
    const core::CRectF rect = m_Image->GetRect();
    // The widget takes the image's current rectangle as its size. With the default FIT_STRETCH,
    // the image then fills exactly that box.
    SetSize(rect.width, rect.height);
}

void CImageWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    UpdateImageRect();
}

core::CPointF CImageWidget::GetPreferredSize() const
{
    // In FIT_CENTER the image keeps its rectangle's size across updates, so that size is the one
    // it is drawn at. The other modes scale the image to any box.
    if (m_FitMode == FIT_CENTER)
    {
        const core::CRectF rect = m_Image->GetRect();
        return core::CPointF(rect.width, rect.height);
    }
    return CWidget::GetPreferredSize();
}

void CImageWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    CWidget::Load(node, templates);
    m_Image->SetTexture(node.GetAttribute("image").c_str(), true);
    core::CPointF size = GetSize();
    const core::CRectF rect = m_Image->GetRect();
    // Only an exact 0 left by CWidget::Load is filled in. For example, a loaded size of 0 x 40
    // with a 64 x 32 rectangle becomes 64 x 40.
    if (size.x == 0.0f)
        size.x = rect.width;
    if (size.y == 0.0f)
        size.y = rect.height;
    SetSize(size.x, size.y);
}

void CImageWidget::Render(graphics::CRenderer* renderer)
{
    // The image is drawn first, so whatever the base class draws lands on top of it.
    m_Image->Render(renderer);
    CWidget::Render(renderer);
}

void CImageWidget::SetImage(const char* textureName)
{
    // The reset puts the rectangle back to the texture's size at (0, 0), so it has to be placed
    // again.
    m_Image->SetTexture(textureName, true);
    UpdateImageRect();
}

void CImageWidget::SetImage(const CImageSource& image)
{
    // The old image is freed here, so a reference taken earlier from GetSprite no longer refers to
    // a live object.
    m_Image = image.Clone();
    UpdateImageRect();
}

void CImageWidget::SetFitMode(int32_t mode)
{
    m_FitMode = mode;
    UpdateImageRect();
}

void CImageWidget::UpdateImageRect()
{
    const core::CPointF size = GetSize();
    const core::CRectF rect = m_Image->GetRect();
    const float sw = rect.width;
    const float sh = rect.height;
    int32_t mode = m_FitMode;
    if (mode == FIT_SHRINK)
        mode = size.x < sw || size.y < sh ? FIT_ASPECT : FIT_CENTER;
    // An empty side would make the scale below a division by zero.
    if (mode == FIT_ASPECT && (sw == 0.0f || sh == 0.0f))
        mode = FIT_CENTER;
    switch (mode)
    {
    case FIT_ASPECT:
    {
        const float scale = std::min(size.x / sw, size.y / sh);
        // For example, a 100 x 50 widget with a 200 x 50 image gives a scale of min(0.5, 1) = 0.5,
        // which places a 100 x 25 rectangle at (0, 12.5).
        m_Image->SetRect((size.x - scale * sw) / 2.0f, (size.y - scale * sh) / 2.0f, scale * sw, scale * sh);
        break;
    }
    case FIT_CENTER:
        // An image larger than the widget gets negative offsets and spills out equally on both
        // sides.
        m_Image->SetRect((size.x - sw) / 2.0f, (size.y - sh) / 2.0f, sw, sh);
        break;
    default:
        // FIT_STRETCH and any unknown mode fill the whole widget.
        m_Image->SetRect(0.0f, 0.0f, size.x, size.y);
        break;
    }
}

} // namespace mv::gui
