/*
 * Implements the push button's state machine and its cross-fade. SetImages cuts one texture into a
 * child image per state, and SetState picks a front and a back image to show. OnUpdate then sets
 * the front image's alpha from the fade clock and blends the label colour to match, while the
 * pointer handlers flip the clock's direction. The same handlers move m_State between normal, over
 * and pressed, and a release inside after a press fires the event. Load reads everything from a
 * template group, in an order that the later steps depend on.
 */
#include "gui/ButtonWidget.h"

#include "core/SettingsGroup.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"
#include "gui/CursorService.h"
#include "gui/GuiHost.h"
#include "gui/GuiMath.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>

namespace mv::gui
{

namespace
{

constexpr uint32_t kAllAnchors = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM;
// Indexed by EState. SetImages looks each letter up in the states mask to learn whether that state
// has a frame of its own.
constexpr char kStateLetters[CButtonWidget::kStateCount] = {'n', 'o', 'p', 'd'};
// Also indexed by EState. Load reads one label colour for each key.
constexpr const char* kColorKeys[CButtonWidget::kStateCount] = {"color_normal", "color_over", "color_pressed",
                                                                "color_disabled"};

core::CColor WithAlpha(core::CColor color, int alpha)
{
    color.a = static_cast<int16_t>(alpha);
    return color;
}

// front + (back - front) x (1 - f) per channel, each truncated, then clamped.
core::CColor Blend(const core::CColor& front, const core::CColor& back, float f)
{
    // f = 1 gives the front colour and f = 0 the back one. For example, front.r 200, back.r 100
    // and f 0.25 give 200 + (-100) x 0.75 = 125.
    auto channel = [f](int16_t from, int16_t to)
    { return static_cast<int16_t>(TruncToInt(from + (to - from) * (1.0f - f))); };
    core::CColor color;
    color.r = channel(front.r, back.r);
    color.g = channel(front.g, back.g);
    color.b = channel(front.b, back.b);
    color.a = channel(front.a, back.a);
    return color.Clamp();
}

void ReadSound(const core::CSettingsGroup& group, const char* key, core::CFixedString& sound)
{
    sound = group.GetAttribute(key).c_str();
}

} // namespace

CButtonWidget::CButtonWidget(const CImageSource& image, CLabelWidget* label, const core::CFixedString& name,
                             int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | kOwnEvents), m_Label(label),
      m_FadeClock(core::CTimeSystem::Instance().CreateTimer())
{
    // The button is at least as large as its label, at least a quarter of the texture wide (one
    // frame when all four states have one), and as tall as the texture. For example, an 80 x 20
    // label with a 400 x 50 texture gives 100 x 50.
    core::CPointF size = m_Label ? m_Label->GetSize() : core::CPointF();
    if (SetImages(image))
    {
        const core::CPointF texture = image.GetTextureSize();
        size = core::CPointF(std::max(size.x, texture.x / 4.0f), std::max(size.y, texture.y));
    }
    if (m_Label)
        AddChild(m_Label);
    SetSize(size.x, size.y);
    // Starts in the resting pair, with normal in front of the over image.
    SetState(STATE_NORMAL, STATE_OVER);
}

CButtonWidget::~CButtonWidget() = default;

CImageWidget* CButtonWidget::GetStateImage(int32_t state) const
{
    // A state out of range gives null instead of indexing past the array.
    return state >= 0 && state < kStateCount ? Image(state) : nullptr;
}

bool CButtonWidget::SetImages(const CImageSource& image)
{
    if (!image.HasTexture())
        return false;
    const core::CRectF area = image.GetTextureArea();
    // Counts how many of the four state letters the mask names. For example, "nop" gives 3 frames,
    // so each frame is a third of the texture area wide.
    int present = 0;
    for (char letter : kStateLetters)
        present += m_StatesMask.Find(std::string(1, letter).c_str(), 0) >= 0 ? 1 : 0;
    // A mask naming no state still shows the texture, as one frame.
    const int frames = std::max(present, 1);
    const int frameWidth = TruncToInt(area.width / static_cast<float>(frames));
    const int frameHeight = TruncToInt(area.height);
    const core::CPointF size = GetSize();
    int next = 0;
    for (int state = 0; state < kStateCount; ++state)
    {
        const bool has = m_StatesMask.Find(std::string(1, kStateLetters[state]).c_str(), 0) >= 0;
        // A state the mask leaves out reuses the first frame. With "nd", normal takes frame 0,
        // disabled takes frame 1, and over and pressed both take frame 0.
        const int frame = has ? next++ : 0;
        // An image from an earlier call leaves the tree before the array slot drops its reference
        // to it.
        if (m_Images[state])
            RemoveChild(m_Images[state]);
        m_Images[state] = new CImageWidget(image, core::CFixedString(), 0, 0);
        CImageWidget& widget = *m_Images[state];
        widget.SetSize(size.x, size.y);
        widget.SetAnchors(kAllAnchors);
        widget.GetSprite().SetSourceRect(TruncToInt(area.x) + frame * frameWidth, TruncToInt(area.y),
                                         frameWidth, frameHeight);
        widget.GetSprite().AddDrawFlags(IMAGE_WHOLE_PIXELS | IMAGE_NINE_SLICE);
        // Every image starts hidden; SetState or SetDisabled decides which ones show.
        widget.AddFlags(WIDGET_HIDDEN);
    }
    for (int state = kStateCount - 1; state >= 0; --state)
        AddChild(m_Images[state]);
    return true;
}

void CButtonWidget::SetClockSpeed(float speed)
{
    if (m_FadeClock)
        m_FadeClock->SetSpeed(speed);
}

// Shows only the front and back images, fully opaque, and hides the rest. The clock runs backward,
// so with a fade time OnUpdate takes the front image's alpha down from wherever the clock stands.
// The label takes the front state's colour at once.
void CButtonWidget::SetState(int32_t front, int32_t back)
{
    m_Front = front;
    m_Back = back;
    SetClockSpeed(-1.0f);
    for (int state = 0; state < kStateCount; ++state)
    {
        CImageWidget* image = Image(state);
        if (image == nullptr)
            continue;
        image->SetColor(WithAlpha(image->GetColor(), 255));
        if (state == front || state == back)
            image->RemoveFlags(WIDGET_HIDDEN);
        else
            image->AddFlags(WIDGET_HIDDEN);
    }
    if (m_Label)
        m_Label->SetColor(m_StateColors[front]);
}

void CButtonWidget::OnUpdate()
{
    CImageWidget* front = Image(m_Front);
    CImageWidget* back = Image(m_Back);
    // There is nothing to fade when front and back are the same, as SetDisabled leaves them, or
    // when either state has no image.
    if (m_Front == m_Back || front == nullptr || back == nullptr)
        return;
    const bool backward = m_FadeClock && m_FadeClock->GetSpeed() < 0;
    int alpha = 0;
    core::CColor labelColor;
    // Without a fade time or clock the change is instant. A backward clock shows only the back
    // image (front alpha 0); otherwise the front image covers it.
    if (m_FadeTime <= 0.0f || !m_FadeClock)
    {
        alpha = backward ? 0 : 255;
        labelColor = m_StateColors[backward ? m_Back : m_Front];
    }
    else
    {
        // The elapsed time is clamped to [0, fade time] and written back. When the direction
        // flips, the fade then turns around at once instead of first using up time gathered past
        // either end.
        const int32_t elapsed = std::clamp(m_FadeClock->GetElapsed(), 0, TruncToInt(m_FadeTime));
        m_FadeClock->SetElapsed(elapsed);
        const float f = static_cast<float>(elapsed) / m_FadeTime;
        // For example, fade time 200 and elapsed 50 give f 0.25 and front alpha 63. The label
        // colour is then a quarter of the way from the back colour to the front one.
        alpha = TruncToInt(f * 255.0f);
        labelColor = Blend(m_StateColors[m_Front], m_StateColors[m_Back], f);
    }
    front->SetColor(WithAlpha(front->GetColor(), alpha));
    // The back image stays opaque under the fading front one and turns transparent only once the
    // front is fully opaque.
    back->SetColor(WithAlpha(back->GetColor(), alpha == 255 ? 0 : 255));
    if (m_Label)
        m_Label->SetColor(labelColor);
}

bool CButtonWidget::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    // A disabled button ignores moves, but only after the base handler has run.
    if (m_State == STATE_DISABLED)
        return false;
    // In the pass not hit-tested to this button, the button tests the point itself. Leaving turns
    // the clock forward, so the normal image fades back in. A pressed state is kept, so a release
    // after coming back inside still fires.
    if (pass && !HitTest(point))
    {
        if (m_State == STATE_OVER && GetParent() != nullptr)
            GetParent()->OnChildEvent("lost_over", this);
        if (m_State != STATE_PRESSED)
            m_State = STATE_NORMAL;
        SetClockSpeed(1.0f);
        return false;
    }
    // Reached when the point is inside or in the hit-tested pass. The clock runs backward so the
    // over image shows through. The sound and "overed" come only on entering, not on every move.
    if (CCursorService* cursor = GetCursorService())
        cursor->SetCursor(CURSOR_HAND);
    SetClockSpeed(-1.0f);
    if (m_State != STATE_OVER && m_State != STATE_PRESSED)
    {
        PlayInterfaceSound(m_OverSound);
        m_State = STATE_OVER;
        if (GetParent() != nullptr)
            GetParent()->OnChildEvent("overed", this);
    }
    return true;
}

bool CButtonWidget::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    CWidget::OnMouseDown(point, button, modifiers, pass);
    // Only the hit-tested pass presses. The over image becomes the front and fades off the pressed
    // one.
    if (m_State == STATE_DISABLED || pass)
        return false;
    m_State = STATE_PRESSED;
    SetState(STATE_OVER, STATE_PRESSED);
    return true;
}

bool CButtonWidget::OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    CWidget::OnMouseUp(point, button, modifiers, pass);
    const bool inside = HitTest(point);
    if (m_State == STATE_DISABLED)
    {
        // Once per click: the release reaches the button in both passes.
        if (inside && !pass)
            PlayInterfaceSound(m_DisabledPressSound);
        return false;
    }
    // The release reaches the button in both passes, but only the first finds it pressed. That
    // call restores the resting pair and moves m_State off pressed, so FireEvent runs at most once
    // per press, and only for a release inside.
    const int32_t previous = m_State;
    if (m_State == STATE_PRESSED)
        SetState(STATE_NORMAL, STATE_OVER);
    m_State = inside ? STATE_OVER : STATE_NORMAL;
    if (inside && previous == STATE_PRESSED)
        FireEvent();
    // Only the hit-tested pass consumes the release.
    return !pass;
}

bool CButtonWidget::OnDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    // The second click counts as a press, so the release that follows it fires the button.
    return OnMouseDown(point, BUTTON_LEFT, modifiers, pass);
}

void CButtonWidget::FireEvent()
{
    PlayInterfaceSound(m_PressSound);
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("pressed", this);
}

bool CButtonWidget::HitTest(const core::CPoint& localPoint) const
{
    if (!CWidget::HitTest(localPoint))
        return false;
    if (!m_UseAlpha)
        return true;
    // Without a normal image no point hits. The local point goes to the sprite unchanged.
    const CImageWidget* normal = Image(STATE_NORMAL);
    return normal != nullptr && normal->GetSprite().IsOpaqueAt(localPoint.x, localPoint.y);
}

void CButtonWidget::SetDisabled(bool disabled)
{
    const int32_t target = disabled ? STATE_DISABLED : STATE_NORMAL;
    // Setting the current target again does nothing. Enabling a button that is over or pressed
    // still resets it to normal.
    if (m_State == target)
        return;
    m_State = target;
    if (!disabled)
    {
        // Back to the resting pair, as after loading, so that hovering fades the over image in.
        SetState(STATE_NORMAL, STATE_OVER);
        SetClockSpeed(1.0f);
        return;
    }
    // Front and back are both disabled, which makes OnUpdate return early. The disabled image
    // therefore stays alone at full opacity.
    m_Front = STATE_DISABLED;
    m_Back = STATE_DISABLED;
    for (int state = 0; state < kStateCount; ++state)
    {
        if (CImageWidget* image = Image(state))
        {
            image->SetColor(WithAlpha(image->GetColor(), 255));
            if (state == STATE_DISABLED)
                image->RemoveFlags(WIDGET_HIDDEN);
            else
                image->AddFlags(WIDGET_HIDDEN);
        }
    }
    if (m_Label)
        m_Label->SetColor(m_StateColors[STATE_DISABLED]);
}

void CButtonWidget::SetText(const std::u16string& text)
{
    if (m_Label)
        m_Label->SetText(text);
}

std::u16string CButtonWidget::GetText() const
{
    return m_Label ? m_Label->GetText() : std::u16string();
}

void CButtonWidget::SetStateColor(int32_t state, const core::CColor& color)
{
    if (state >= 0 && state < kStateCount)
        m_StateColors[state] = color;
}

void CButtonWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    const CImageWidget* normal = Image(STATE_NORMAL);
    // Without a tile step or a normal image the size stays as given. Otherwise the snapped size
    // goes through this same method, which recurses again only while SnapToTileStep returns true.
    if ((m_TileStep.x == 0 && m_TileStep.y == 0) || normal == nullptr)
        return;
    core::CPointF snapped;
    if (SnapToTileStep(GetSize(), normal->GetSprite().GetTextureSize(), m_TileStep, snapped))
        SetSize(snapped.x, snapped.y);
}

core::CPointF CButtonWidget::GetPreferredSize() const
{
    core::CPointF size = m_Label ? m_Label->GetPreferredSize() : core::CPointF();
    if (const CImageWidget* normal = Image(STATE_NORMAL))
    {
        const core::CPointF texture = normal->GetSprite().GetTextureSize();
        size = core::CPointF(std::max(size.x, texture.x / 4.0f), std::max(size.y, texture.y));
    }
    return size;
}

void CButtonWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    // The look comes from the "button_template" group found for this node. The text, "disabled"
    // and the second "use_alpha" come from the node itself.
    const core::SettingsGroupPtr look = FindTemplate(templates, "button_template", node);
    look->ReadInt("tile_step_x", m_TileStep.x);
    look->ReadInt("tile_step_y", m_TileStep.y);
    look->ReadFloat("image_fade_time", m_FadeTime);
    ReadSound(*look, "sound_on_press", m_PressSound);
    ReadSound(*look, "sound_on_over", m_OverSound);
    ReadSound(*look, "sound_on_disabled_press", m_DisabledPressSound);
    // Without "states_mask" the earlier mask stays, which by default names all four states. The
    // mask must be read before SetImages cuts the frames.
    if (look->HasAttribute("states_mask"))
        m_StatesMask = look->GetAttribute("states_mask").c_str();
    SetImages(*MakeImageSource(look->GetAttribute("image").c_str()));
    // A label template replaces any existing label, and the new label's text comes from the node.
    if (!look->GetAttribute("label_template").empty())
    {
        if (m_Label)
            RemoveChild(m_Label);
        m_Label = new CLabelWidget();
        m_Label->Load(*look, templates);
        m_Label->SetAnchors(kAllAnchors);
        std::u16string text;
        node.ReadWString("text", text);
        SetText(text);
        m_Label->AdjustSize(true);
    }
    // Sized only after the images and label exist, since GetPreferredSize reads both. The label
    // then stretches over the whole button.
    const core::CPointF preferred = GetPreferredSize();
    SetSize(preferred.x, preferred.y);
    if (m_Label)
    {
        const core::CPointF size = GetSize();
        m_Label->SetSize(size.x, size.y);
        AddChild(m_Label);
    }
    // The colours must be read before SetState gives the label the normal colour. The forward
    // clock then keeps the normal image over the over one until the pointer arrives.
    for (int state = 0; state < kStateCount; ++state)
        look->ReadColor(kColorKeys[state], m_StateColors[state]);
    SetState(STATE_NORMAL, STATE_OVER);
    SetClockSpeed(1.0f);
    SetDisabled(node.GetAttribute("disabled") == "true");
    look->ReadBool("use_alpha", m_UseAlpha);
    // The node's value overrides the template's.
    node.ReadBool("use_alpha", m_UseAlpha);
    CWidget::Load(node, templates);
}

} // namespace mv::gui
