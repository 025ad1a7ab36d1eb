/*
 * Implements a framed box. An image source is drawn as a nine-slice frame that spans the widget's
 * box, and an optional unowned content widget is centred in the box, updated with it and drawn
 * clipped to the area inside the insets. Every size, stretch or content change resets the frame's
 * rectangle to the full box. Loading reads the insets from the template, the frame texture and the
 * stretch word from the node, and fills any zero dimension from the frame's own size before the
 * base load.
 */
#include "gui/ImageBoxWidget.h"

#include "core/Quad.h"
#include "core/SettingsGroup.h"
#include "graphics/Renderer.h"
#include "gui/ImageSource.h"
#include "gui/WidgetHelpers.h"

namespace mv::gui
{

namespace
{

// Indexed by the EStretch value, so the order must match STRETCH_NO through STRETCH_FILL for
// Load's word matching.
constexpr const char* kStretchWords[] = {"no", "fit", "width", "height", "fill"};

} // namespace

CImageBoxWidget::CImageBoxWidget(const core::CFixedString& frameTexture, const core::CFixedString& name,
                                 int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask), m_Frame(MakeImageSource(frameTexture.CStr()))
{
    Init();
}

CImageBoxWidget::CImageBoxWidget(const CImageSource& frame, const core::CFixedString& name, int32_t layer,
                                 uint32_t eventMask)
    : CWidget(name, layer, eventMask), m_Frame(frame.Clone())
{
    Init();
}

CImageBoxWidget::~CImageBoxWidget() = default;

void CImageBoxWidget::Init()
{
    // The frame's own rectangle becomes the first widget size; for example, a 64 x 32 frame gives
    // a 64 x 32 box.
    m_Frame->SetDrawFlags(IMAGE_NINE_SLICE);
    const core::CRectF rect = m_Frame->GetRect();
    SetSize(rect.width, rect.height);
}

void CImageBoxWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Frame->SetRect(0.0f, 0.0f, width, height);
}

void CImageBoxWidget::SetStretchMode(int32_t mode)
{
    if (mode < STRETCH_NO || mode > STRETCH_FILL)
        return;
    // A valid mode is stored, and the frame is stretched over the whole box again.
    m_StretchMode = mode;
    const core::CPointF size = GetSize();
    m_Frame->SetRect(0.0f, 0.0f, size.x, size.y);
}

void CImageBoxWidget::SetContent(CWidget* content)
{
    m_Content = content;
    const core::CPointF size = GetSize();
    if (m_Content != nullptr)
    {
        const core::CPointF inner = m_Content->GetSize();
        // For example, a 100 x 60 box with 40 x 20 content places it at (30, 20); content larger
        // than the box gets negative offsets.
        m_Content->SetPosition((size.x - inner.x) / 2.0f, (size.y - inner.y) / 2.0f);
    }
    m_Frame->SetRect(0.0f, 0.0f, size.x, size.y);
}

bool CImageBoxWidget::OnMouseMove(const core::CPoint&, uint32_t, bool)
{
    return true;
}

bool CImageBoxWidget::OnMouseWheel(const core::CPoint&, int32_t, uint32_t, bool)
{
    return true;
}

bool CImageBoxWidget::OnMouseDown(const core::CPoint&, uint32_t, uint32_t, bool)
{
    // Presses are reported to the parent, if there is one, and are always consumed.
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("on_mouse_down", this);
    return true;
}

void CImageBoxWidget::Render(graphics::CRenderer* renderer)
{
    CWidget::Render(renderer);
    m_Frame->Render(renderer);
    const core::CPointF size = GetSize();
    const CInsetsF insets = GetInsets();
    core::CQuad inner;
    // Inner corners run clockwise from top-left, each inset by the matching side of the widget's
    // insets.
    inner.corners[0] = core::CPointF(insets.left, insets.top);
    inner.corners[1] = core::CPointF(size.x - insets.right, insets.top);
    inner.corners[2] = core::CPointF(size.x - insets.right, size.y - insets.bottom);
    inner.corners[3] = core::CPointF(insets.left, size.y - insets.bottom);
    renderer->SetClipRect(inner);
    if (m_Content != nullptr)
        m_Content->RenderChild(renderer);
}

void CImageBoxWidget::OnUpdate()
{
    CWidget::OnUpdate();
    if (m_Content != nullptr)
        m_Content->Update();
}

void CImageBoxWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::SettingsGroupPtr look = FindTemplate(templates, "imagebox_template", node);
    SetInsets(ReadInsets(*look, "insets"));
    m_Frame->SetTexture(node.GetAttribute("frame_image").c_str(), true);
    // Nine-slice drawing is applied again after the new texture is set.
    m_Frame->SetDrawFlags(IMAGE_NINE_SLICE);
    const std::string& stretch = node.GetAttribute("stretch");
    // Every word is checked; a missing or unknown value leaves the current mode unchanged.
    for (int32_t mode = STRETCH_NO; mode <= STRETCH_FILL; ++mode)
    {
        if (stretch == kStretchWords[mode])
            SetStretchMode(mode);
    }
    core::CPointF size = GetSize();
    const core::CRectF rect = m_Frame->GetRect();
    // Only a zero dimension is filled from the frame, so a size set earlier keeps its value.
    if (size.x == 0.0f)
        size.x = rect.width;
    if (size.y == 0.0f)
        size.y = rect.height;
    SetSize(size.x, size.y);
    CWidget::Load(node, templates);
}

} // namespace mv::gui
