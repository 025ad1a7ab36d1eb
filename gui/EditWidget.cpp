/*
 * An editable text box that keeps its text, a caret index and a selection [start, end), draws the
 * text through the text layout with the selection coloured, and moves a caret image child by
 * measuring character rectangles. Text changes go through ApplyText, which truncates to the
 * character limit and pushes an undo snapshot. SetCursorPos then places the caret and can scroll
 * it into view, and NotifyTextChanged sends "text_changed" and resizes the optional scroll bars.
 * Typing arrives through OnChar and OnKeyDown, and mouse down, move and up drag a selection while
 * m_Selecting is set. The clipboard switch and the refused character set are process-wide and
 * shared by every edit box.
 */
#include "gui/EditWidget.h"

#include "core/KeyCodes.h"
#include "core/Quad.h"
#include "core/SettingsGroup.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"
#include "gui/Clipboard.h"
#include "gui/CursorService.h"
#include "gui/GuiMath.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/WidgetHelpers.h"
#include "platform/CharClass.h"

#include <algorithm>

namespace mv::gui
{

namespace
{

constexpr uint32_t kAllAnchors = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM;
constexpr float kScrollStep = 20.0f;
constexpr char16_t kLineBreak = u'\n';

// Off until EnableClipboard(true). Copy, paste and cut with Ctrl, and the clipboard copy made by
// Delete, all check it.
bool g_ClipboardEnabled = false;

std::u16string& RefusedCharacters()
{
    // A function-local static shared by every edit box; it is empty until SetRefusedChars is
    // called.
    static std::u16string refused;
    return refused;
}

core::CQuad RectQuad(float left, float top, float width, float height)
{
    // The corners run top-left, top-right, bottom-right, bottom-left.
    core::CQuad quad;
    quad.corners[0] = core::CPointF(left, top);
    quad.corners[1] = core::CPointF(left + width, top);
    quad.corners[2] = core::CPointF(left + width, top + height);
    quad.corners[3] = core::CPointF(left, top + height);
    return quad;
}

CImageWidget* NewImage(const std::string& textureName)
{
    return new CImageWidget(core::CFixedString(textureName.c_str()), core::CFixedString(), 0, 0);
}

// Scrolls one bar so that the span [start, start + length) of the text lies inside [0, visible).
void ScrollSpanIntoView(CScrollWidget* bar, bool toStart, int start, int length, int visible)
{
    if (bar == nullptr)
        return;
    // toStart resets the bar to zero. A span past the right or bottom edge scrolls forward by its
    // overshoot: for example, with a visible size of 100, start 90 and length 20, the bar scrolls
    // 10. A span that starts before zero scrolls back by that amount.
    if (toStart)
        bar->SetValue(0.0f);
    else if (start < 0)
        bar->SetValue(bar->GetValue() + static_cast<float>(start));
    else if (start + length > visible)
        bar->SetValue(bar->GetValue() + static_cast<float>(start + length - visible));
}

bool IsWordEnd(char16_t unit)
{
    // Punctuation and spaces end a word for the Ctrl forms of Backspace and Delete.
    return plat::IsPunctuation(unit) || plat::IsSpace(unit);
}

} // namespace

CEditWidget::CEditWidget(const CImageSource& background, const CImageSource& caret,
                         const std::u16string& text, const graphics::CFont* font, const CInsetsF& insets,
                         const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | EVENT_MOUSE_MOVE | EVENT_MOUSE_UP), m_Font(font), m_Text(text),
      m_TextInsets(insets), m_Colors{core::CColor(255, 255, 255, 255), core::CColor(255, 64, 64, 64),
                                     core::CColor(255, 192, 192, 192)},
      m_Background(new CImageWidget(background, core::CFixedString(), 0, 0)),
      m_CaretImage(new CImageWidget(caret, core::CFixedString(), 0, 0))
{
    // The starting size never falls below the background image. When a font is set, the size grows
    // to the text width plus the side insets and to the font height plus the top and bottom
    // insets.
    core::CPointF size = m_Background->GetSize();
    if (m_Font != nullptr)
        size = core::CPointF(
            std::max(size.x, static_cast<float>(m_Font->GetTextWidth(m_Text)) + insets.left + insets.right),
            std::max(size.y, static_cast<float>(m_Font->GetPixHeight()) + insets.top + insets.bottom));
    m_Background->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    m_Background->SetSize(0.0f, 0.0f);
    m_Background->SetAnchors(kAllAnchors);
    AddChild(m_Background);
    SetSize(size.x, size.y);
    AddChild(m_CaretImage);
    // The caret starts at index 0 and stays hidden until the box gains focus.
    SetCursorPos(0, true);
    m_CaretImage->AddFlags(WIDGET_HIDDEN);
}

CEditWidget::~CEditWidget() = default;

void CEditWidget::EnableClipboard(bool enable)
{
    g_ClipboardEnabled = enable;
}

bool CEditWidget::IsClipboardEnabled()
{
    return g_ClipboardEnabled;
}

void CEditWidget::SetRefusedChars(const char16_t* characters)
{
    // A null pointer clears the set; otherwise the characters are stored up to their first zero.
    RefusedCharacters() = characters != nullptr ? characters : u"";
}

// --- Text and selection ---

void CEditWidget::ApplyText(const std::u16string& text)
{
    // A limit of 0 means no limit. For example, a limit of 5 turns "abcdefg" into "abcde". The
    // truncated text is what goes into the history.
    m_Text = m_MaxChars != 0 && text.size() > m_MaxChars ? text.substr(0, m_MaxChars) : text;
    m_History.Push(m_Text);
    const auto length = static_cast<int32_t>(m_Text.size());
    // Only the selection is clamped here; the caret is clamped by the SetCursorPos call that every
    // caller makes next.
    m_SelectionStart = std::min(m_SelectionStart, length);
    m_SelectionEnd = std::min(m_SelectionEnd, length);
}

void CEditWidget::SetText(const std::u16string& text)
{
    ApplyText(text);
    // The caret goes to the end and is scrolled into view.
    SetCursorPos(static_cast<int32_t>(m_Text.size()), true);
    NotifyTextChanged();
}

void CEditWidget::SetTextKeepCursor(const std::u16string& text)
{
    ApplyText(text);
    // The caret keeps its index, clamped to the new length, without scrolling.
    SetCursorPos(m_Caret, false);
    NotifyTextChanged();
}

void CEditWidget::SetSelection(int32_t from, int32_t to)
{
    const auto length = static_cast<int32_t>(m_Text.size());
    // Both ends are clamped and ordered. For example, SetSelection(8, 3) on a 5-character text
    // gives [3, 5). The caret moves to the upper end only when it is at neither end.
    from = std::clamp(from, 0, length);
    to = std::clamp(to, 0, length);
    if (to < from)
        std::swap(from, to);
    m_SelectionStart = from;
    m_SelectionEnd = to;
    if (m_Caret != from && m_Caret != to)
        SetCursorPos(to, true);
}

void CEditWidget::SetJustification(int32_t justification)
{
    // Only -1, 0 and 1 are understood; any other value leaves the justification unchanged.
    if (justification == -1)
        m_Justification = kLeft;
    else if (justification == 0)
        m_Justification = kCentre;
    else if (justification == 1)
        m_Justification = kRight;
}

void CEditWidget::SetPaletteColor(int index, const core::CColor& color)
{
    // Indices outside the palette are ignored.
    if (index >= COLOR_TEXT && index <= COLOR_SELECTION)
        m_Colors[index] = color;
}

void CEditWidget::FireEvent()
{
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("text_changed", this);
}

void CEditWidget::NotifyTextChanged()
{
    FireEvent();
    // Without scroll bars, no text is measured.
    if (!m_HorizontalBar && !m_VerticalBar)
        return;
    const core::CRect rect = GetTextRect();
    core::CPoint measured;
    if (m_Font != nullptr)
        GetTextLayout().MeasureText(m_Font, m_Text.c_str(), &rect, LayoutFlags(), 0, measured);
    if (m_HorizontalBar)
    {
        // The value is read first and set again after the total and the page size change, so the
        // scroll position carries over.
        const float value = m_HorizontalBar->GetValue();
        m_HorizontalBar->SetTotal(static_cast<float>(measured.x));
        m_HorizontalBar->SetPageSize(static_cast<float>(rect.width));
        m_HorizontalBar->SetValue(value);
    }
    if (m_VerticalBar)
    {
        const float value = m_VerticalBar->GetValue();
        m_VerticalBar->SetTotal(static_cast<float>(measured.y));
        m_VerticalBar->SetPageSize(static_cast<float>(rect.height));
        m_VerticalBar->SetValue(value);
    }
}

// --- Geometry ---

core::CRect CEditWidget::GetTextRect() const
{
    const float barHeight = m_HorizontalBar ? m_HorizontalBar->GetSize().y : 0.0f;
    const float barWidth = m_VerticalBar ? m_VerticalBar->GetSize().x : 0.0f;
    const float scrollX = m_HorizontalBar ? m_HorizontalBar->GetValue() : 0.0f;
    const float scrollY = m_VerticalBar ? m_VerticalBar->GetValue() : 0.0f;
    const core::CPointF size = GetSize();
    // The origin is the top-left inset shifted back by the scroll offsets, and the size excludes
    // the insets and the bars. For example, with a width of 200, side insets of 4, a vertical bar
    // of 16 and a horizontal scroll of 30, x is -26 and the width is 176.
    return core::CRect(TruncToInt(m_TextInsets.left - scrollX), TruncToInt(m_TextInsets.top - scrollY),
                       TruncToInt(size.x - m_TextInsets.left - m_TextInsets.right - barWidth),
                       TruncToInt(size.y - m_TextInsets.top - m_TextInsets.bottom - barHeight));
}

bool CEditWidget::CharRect(const std::u16string& text, uint32_t index, core::CRect& rect) const
{
    const core::CRect area = GetTextRect();
    // Uses the same rectangle and layout flags as Render, so the measured positions match the
    // drawn text.
    return GetTextLayout().GetCharRect(m_Font, text.c_str(), &area, LayoutFlags(), 0, index, rect);
}

bool CEditWidget::CaretRect(core::CRect& rect, bool& afterCharacter) const
{
    // An empty text or a missing font gives no rectangle; SetCursorPos handles empty text on its
    // own.
    if (m_Font == nullptr || m_Text.empty())
        return false;
    std::u16string text = m_Text;
    uint32_t index = 0;
    afterCharacter = false;
    // After an ordinary character, that character is measured and the caret later goes to its
    // right edge. After a line break, the character at the caret starts the next line and its left
    // edge is used. At index 0, the left edge of the first character is used.
    if (m_Caret > 0)
    {
        if (text[static_cast<size_t>(m_Caret) - 1] == kLineBreak)
        {
            // The caret starts the next line; after a final break that line is measured with a break.
            index = static_cast<uint32_t>(m_Caret);
            if (static_cast<size_t>(m_Caret) == text.size())
                text += kLineBreak;
        }
        else
        {
            index = static_cast<uint32_t>(m_Caret) - 1;
            afterCharacter = true;
        }
    }
    return CharRect(text, index, rect);
}

void CEditWidget::PlaceCaretImage(float x, const core::CRect& rect)
{
    const core::CPointF caret = m_CaretImage->GetSize();
    // Centres the caret image horizontally on x and vertically on the middle of the line.
    m_CaretImage->SetPosition(x - caret.x / 2.0f,
                              static_cast<float>(rect.y + rect.height / 2) - caret.y / 2.0f);
}

void CEditWidget::ScrollCaretIntoView(const core::CRect& rect)
{
    const core::CRect area = GetTextRect();
    // A caret at index 0 snaps both bars back to zero.
    ScrollSpanIntoView(m_HorizontalBar.get(), m_Caret == 0, rect.x, rect.width, area.width);
    ScrollSpanIntoView(m_VerticalBar.get(), m_Caret == 0, rect.y, rect.height, area.height);
}

void CEditWidget::SetCursorPos(int32_t index, bool scroll)
{
    // Clamping lets callers pass any index: for example, Left at index 0 asks for -1 and gets 0.
    m_Caret = std::clamp(index, 0, static_cast<int32_t>(m_Text.size()));
    if (m_Font == nullptr)
    {
        m_CaretImage->SetPosition(0.0f, 0.0f);
        return;
    }
    core::CRect rect;
    if (m_Text.empty())
    {
        // With empty text, a space at index 0 is measured so the caret sits at the start of the
        // line; nothing scrolls.
        if (CharRect(u" ", 0, rect))
            PlaceCaretImage(static_cast<float>(rect.x), rect);
        return;
    }
    bool after = false;
    if (!CaretRect(rect, after))
        return;
    if (scroll)
    {
        ScrollCaretIntoView(rect);
        // Scrolling moved the text rectangle, so the caret is measured again before it is placed.
        CaretRect(rect, after);
    }
    PlaceCaretImage(static_cast<float>(after ? rect.x + rect.width : rect.x), rect);
}

int32_t CEditWidget::CharIndexAt(int32_t x, int32_t y) const
{
    if (m_Font == nullptr || m_Text.empty())
        return 0;
    const float scrollX = m_HorizontalBar ? m_HorizontalBar->GetValue() : 0.0f;
    const float scrollY = m_VerticalBar ? m_VerticalBar->GetValue() : 0.0f;
    // The point is shifted by the insets and by the scroll offsets before the hit test.
    const core::CPoint point(x - TruncToInt(m_TextInsets.left) + TruncToInt(scrollX),
                             y - TruncToInt(m_TextInsets.top) + TruncToInt(scrollY));
    const core::CRect area = GetTextRect();
    int32_t index = -1;
    bool leftHalf = false;
    bool upperHalf = false;
    // A miss, or a negative index, puts the caret at the start.
    if (!GetTextLayout().HitTest(m_Font, m_Text.c_str(), &area, LayoutFlags(), 0, point, false, index,
                                 leftHalf, upperHalf) ||
        index < 0)
        return 0;
    // The left half of a character puts the caret before it, and the right half after it: for
    // example, the right half of index 3 gives 4.
    if (leftHalf)
        return index;
    // In a multiline box, the right half of a line break still puts the caret before the break, so
    // the caret stays on that line.
    if (m_Multiline && m_Text[static_cast<size_t>(index)] == kLineBreak)
        return index;
    return index + 1;
}

// --- Notifications ---

void CEditWidget::OnChildEvent(const char* eventName, CWidget* sender)
{
    CWidget::OnChildEvent(eventName, sender);
    // Only value changes from the box's own bars move the caret image, and without scrolling
    // again.
    if (!EqualsIgnoreCase(eventName, "value_changed") || sender == nullptr)
        return;
    if (sender == m_HorizontalBar.get() || sender == m_VerticalBar.get())
        SetCursorPos(m_Caret, false);
}

void CEditWidget::SetFocused(bool focused)
{
    CWidget::SetFocused(focused);
    // The caret image shows only while the box has focus.
    if (focused)
        m_CaretImage->RemoveFlags(WIDGET_HIDDEN);
    else
        m_CaretImage->AddFlags(WIDGET_HIDDEN);
    // Losing focus ends any drag and collapses the selection onto the caret.
    if (!focused)
    {
        m_Selecting = false;
        SetSelection(m_Caret, m_Caret);
    }
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent(focused ? "got_focus" : "lost_focus", this);
}

// --- Drawing ---

void CEditWidget::Render(graphics::CRenderer* renderer)
{
    if (m_Font == nullptr)
        return;
    const core::CPointF size = GetSize();
    // The background and the children are clipped to the whole widget; the text is then clipped to
    // the area inside the insets and the bars.
    renderer->SetClipRect(RectQuad(0.0f, 0.0f, size.x, size.y));
    CWidget::Render(renderer);
    const float barHeight = m_HorizontalBar ? m_HorizontalBar->GetSize().y : 0.0f;
    const float barWidth = m_VerticalBar ? m_VerticalBar->GetSize().x : 0.0f;
    renderer->SetClipRect(RectQuad(m_TextInsets.left, m_TextInsets.top,
                                   size.x - m_TextInsets.left - m_TextInsets.right - barWidth,
                                   size.y - m_TextInsets.top - m_TextInsets.bottom - barHeight));
    const core::CRect rect = GetTextRect();
    const core::CColor none(0u);
    // The selection is drawn only while the box has focus. Its end is passed as the last selected
    // index: for example, [2, 5) is drawn as 2 through 4.
    const bool selection = IsFocused() && HasSelection();
    renderer->DrawTextString(m_Font, m_Text, &rect, LayoutFlags(), 0, &m_Colors[COLOR_TEXT], &none,
                             selection ? &m_Colors[COLOR_SELECTED_TEXT] : &none,
                             selection ? &m_Colors[COLOR_SELECTION] : &none,
                             selection ? m_SelectionStart : -1, selection ? m_SelectionEnd - 1 : -1);
}

// --- Loading ---

void CEditWidget::RemoveParts()
{
    // Removes all four parts from the children and drops the bars; the background and caret
    // pointers stay until Load replaces them.
    RemoveChild(m_Background);
    RemoveChild(m_CaretImage);
    RemoveChild(m_HorizontalBar);
    RemoveChild(m_VerticalBar);
    PurgeClosedChildren();
    m_HorizontalBar.reset();
    m_VerticalBar.reset();
}

void CEditWidget::MakeScrollBars(const core::CSettingsGroup& node, const core::CSettingsGroup& look,
                                 const core::CSettingsGroup& templates)
{
    // The bars start from empty image sources and take their look from the named objects in the
    // template.
    std::unique_ptr<CImageSource> none = MakeImageSource("");
    auto make = [&](const char* objectName, uint32_t anchors)
    {
        boost::intrusive_ptr<CScrollWidget> bar(
            new CScrollWidget(*none, *none, *none, *none, true, core::CFixedString(), 0, 0));
        bar->Load(*look.GetNamedObject(objectName), templates);
        bar->SetValue(0.0f);
        bar->SetStep(kScrollStep);
        bar->SetAnchors(anchors);
        return bar;
    };
    // Each bar exists only when its attribute is exactly "true".
    if (node.GetAttribute("horz_scroll") == "true")
        m_HorizontalBar = make("horizontal_scroll", ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    if (node.GetAttribute("vert_scroll") == "true")
        m_VerticalBar = make("vertical_scroll", ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
}

void CEditWidget::ArrangeParts()
{
    const core::CPointF size = GetSize();
    // Re-adds the background and the caret, which RemoveParts took out.
    m_Background->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    m_Background->SetSize(size.x, size.y);
    m_Background->SetAnchors(kAllAnchors);
    AddChild(m_Background);
    AddChild(m_CaretImage);
    const core::CPointF horizontal = m_HorizontalBar ? m_HorizontalBar->GetSize() : core::CPointF();
    const core::CPointF vertical = m_VerticalBar ? m_VerticalBar->GetSize() : core::CPointF();
    if (m_HorizontalBar)
    {
        // The horizontal bar runs along the bottom, and the vertical bar runs down the right side;
        // each is shortened by the other's thickness. For example, in a 200 by 100 box with
        // 16-pixel bars, the horizontal bar sits at y 84 and is 184 wide, and the vertical bar
        // sits at x 184 and is 84 high.
        m_HorizontalBar->SetPosition(0.0f, size.y - horizontal.y);
        m_HorizontalBar->SetSize(size.x - vertical.x, horizontal.y);
        AddChild(m_HorizontalBar);
    }
    if (m_VerticalBar)
    {
        m_VerticalBar->SetPosition(size.x - vertical.x, 0.0f);
        m_VerticalBar->SetSize(vertical.x, size.y - horizontal.y);
        AddChild(m_VerticalBar);
    }
}

void CEditWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    // The base Load runs before the parts are rebuilt, so it sees none of the new parts.
    CWidget::Load(node, templates);
    RemoveParts();
    const core::SettingsGroupPtr look = FindTemplate(templates, "edit_template", node);
    m_Font = FindFont(look->GetAttribute("font"));
    // The text is cleared first, so a node without "text" loads an empty box.
    m_Text.clear();
    node.ReadWString("text", m_Text);
    node.ReadInt("max_chars", m_MaxChars);
    // The line mode changes only when the node has a "multiline" value.
    if (node.ReadBool("multiline", m_Multiline))
        m_LineMode = m_Multiline ? kMultiLine : kSingleLine;
    // An unknown or missing justification keeps the current one.
    const std::string& justification = look->GetAttribute("justification");
    if (justification == "left")
        m_Justification = kLeft;
    else if (justification == "right")
        m_Justification = kRight;
    else if (justification == "center")
        m_Justification = kCentre;
    m_Colors[COLOR_TEXT] = core::ReadColorAttribute(*look, "color_text");
    m_Colors[COLOR_SELECTED_TEXT] = core::ReadColorAttribute(*look, "color_selected_text");
    m_Colors[COLOR_SELECTION] = core::ReadColorAttribute(*look, "color_selection");
    const core::SettingsGroupPtr insets = look->GetNamedObject("insets");
    insets->ReadFloat("left", m_TextInsets.left);
    insets->ReadFloat("top", m_TextInsets.top);
    insets->ReadFloat("right", m_TextInsets.right);
    insets->ReadFloat("bottom", m_TextInsets.bottom);
    m_CaretImage = NewImage(look->GetAttribute("cursor_image"));
    m_Background = NewImage(look->GetAttribute("back_image"));
    MakeScrollBars(node, *look, templates);
    const core::CPointF current = GetSize();
    const core::CPointF back = m_Background->GetSize();
    // The size never shrinks below the current size or the background image, and it grows to fit
    // the text plus the insets.
    core::CPointF size(std::max(current.x, back.x), std::max(current.y, back.y));
    if (m_Font != nullptr)
        size = core::CPointF(std::max(size.x, static_cast<float>(m_Font->GetTextWidth(m_Text)) +
                                                  m_TextInsets.left + m_TextInsets.right),
                             std::max(size.y, static_cast<float>(m_Font->GetPixHeight()) + m_TextInsets.top +
                                                  m_TextInsets.bottom));
    SetSize(size.x, size.y);
    ArrangeParts();
    // The caret goes to the end of the loaded text and stays hidden until focus arrives.
    SetCursorPos(static_cast<int32_t>(m_Text.size()), true);
    m_CaretImage->AddFlags(WIDGET_HIDDEN);
}

// --- Typing ---

bool CEditWidget::TakesCharacter(char16_t character) const
{
    // Only letters, digits, space and line break pass this first test. Refused characters fail
    // next, then a break in a single-line box. When a font is set, the character also needs a
    // glyph.
    if (!plat::IsAlphanumeric(character) && character != u' ' && character != kLineBreak)
        return false;
    if (RefusedCharacters().find(character) != std::u16string::npos)
        return false;
    if (character == kLineBreak && !m_Multiline)
        return false;
    return m_Font == nullptr || m_Font->FindGlyph(character) != nullptr;
}

void CEditWidget::EraseSelection(std::u16string& text)
{
    // A caret at the end of the selection moves to its start, so after the erase it sits where the
    // selection began. The selection is left for the caller to collapse.
    if (m_Caret == m_SelectionEnd)
        SetCursorPos(m_SelectionStart, true);
    text.erase(static_cast<size_t>(m_SelectionStart), static_cast<size_t>(m_SelectionEnd - m_SelectionStart));
}

bool CEditWidget::OnChar(uint16_t character, uint32_t, uint32_t, bool)
{
    const auto unit = static_cast<char16_t>(character);
    if (!TakesCharacter(unit))
        return false;
    // The limit is tested on the text that would result, before anything changes.
    const size_t selected = HasSelection() ? static_cast<size_t>(m_SelectionEnd - m_SelectionStart) : 0;
    // For example, with a limit of 10, a full text of 10 and 3 characters selected, 7 remain, so
    // the character is accepted.
    if (m_MaxChars != 0 && m_Text.size() - selected >= m_MaxChars)
        return false;
    if (HasSelection())
        EraseSelection(m_Text);
    m_Text.insert(static_cast<size_t>(m_Caret), 1, unit);
    // The caret is at neither end of this empty selection, so SetSelection moves it one past the
    // inserted character.
    SetSelection(m_Caret + 1, m_Caret + 1);
    // Pushes a history snapshot and sends "text_changed"; the following call then scrolls the
    // caret into view.
    SetTextKeepCursor(m_Text);
    SetCursorPos(m_Caret, true);
    return true;
}

// --- Keys ---

bool CEditWidget::OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool)
{
    // Every Ctrl plus letter goes to CtrlKey, which decides whether the key is consumed.
    if ((modifiers & MODIFIER_CTRL) != 0 && keyCode >= 'A' && keyCode <= 'Z')
        return CtrlKey(keyCode);
    switch (keyCode)
    {
    case core::KEY_LEFT:
    case core::KEY_RIGHT:
    case core::KEY_UP:
    case core::KEY_DOWN:
    case core::KEY_PAGE_UP:
    case core::KEY_PAGE_DOWN:
    case core::KEY_HOME:
    case core::KEY_END:
        return MoveCaret(keyCode, modifiers);
    case core::KEY_BACKSPACE:
        // With Ctrl held, Backspace and Delete remove up to a word end.
        Backspace((modifiers & MODIFIER_CTRL) != 0);
        return true;
    case core::KEY_DELETE:
        Delete((modifiers & MODIFIER_CTRL) != 0);
        return true;
    case core::KEY_RETURN:
        // Return is always consumed: it inserts a line break in a multiline box and otherwise
        // calls SetFocusedWidget with this box.
        if (m_Multiline)
            OnChar(kLineBreak, modifiers, extra, false);
        else
            CWidget::SetFocusedWidget(this);
        return true;
    default:
        return false;
    }
}

int32_t CEditWidget::VerticalTarget(bool down) const
{
    core::CRect rect;
    bool after = false;
    // When the caret cannot be measured, Down goes to the end and Up to the start.
    if (!CaretRect(rect, after))
        return down ? static_cast<int32_t>(m_Text.size()) : 0;
    const int lineHeight = m_Font->GetPixHeight();
    const int gap = m_Font->GetLineGap();
    // The hit test uses the caret's horizontal middle and the vertical middle of the line above or
    // below.
    const int x = rect.x + rect.width / 2;
    if (!down)
        return CharIndexAt(x, rect.y - gap - lineHeight / 2);
    std::u16string text = m_Text;
    // As in CaretRect, a caret after a final break measures the empty last line on a copy that has
    // an extra break.
    if (text.back() == kLineBreak && static_cast<size_t>(m_Caret) == text.size())
        text += kLineBreak;
    core::CRect last;
    // When the last character is on the caret's line, Down goes to the end of the text.
    if (!CharRect(text, static_cast<uint32_t>(text.size() - 1), last) || last.y == rect.y)
        return static_cast<int32_t>(m_Text.size());
    return CharIndexAt(x, rect.y + lineHeight + gap + lineHeight / 2);
}

int32_t CEditWidget::CaretTarget(uint32_t keyCode) const
{
    const auto length = static_cast<int32_t>(m_Text.size());
    switch (keyCode)
    {
    case core::KEY_LEFT:
        // The result may fall outside the text; SetCursorPos clamps it.
        return m_Caret - 1;
    case core::KEY_RIGHT:
        return m_Caret + 1;
    case core::KEY_UP:
        return VerticalTarget(false);
    case core::KEY_DOWN:
        return VerticalTarget(true);
    // Page Up goes to the start; Page Down falls to the default and goes to the end.
    case core::KEY_PAGE_UP:
        return 0;
    case core::KEY_HOME:
    {
        // Searches backwards from the character before the caret: in "ab\ncd" with the caret at 4,
        // the break at 2 gives 3.
        const size_t lineBreak =
            m_Caret > 0 ? m_Text.rfind(kLineBreak, static_cast<size_t>(m_Caret) - 1) : std::u16string::npos;
        return lineBreak == std::u16string::npos ? 0 : static_cast<int32_t>(lineBreak) + 1;
    }
    case core::KEY_END:
    {
        // Finds the next break at or after the caret and stops before it, or at the end when there
        // is none.
        const size_t lineBreak = m_Text.find(kLineBreak, static_cast<size_t>(m_Caret));
        return lineBreak == std::u16string::npos ? length : static_cast<int32_t>(lineBreak);
    }
    default:
        return length;
    }
}

void CEditWidget::ExtendSelection(bool anchorAtStart, bool extend)
{
    // Without Shift the selection collapses onto the caret. With Shift, the end the caret did not
    // start from stays fixed: for example, [2, 5) with the caret at 5 moved to 7 becomes [2, 7).
    if (!extend)
        SetSelection(m_Caret, m_Caret);
    else if (anchorAtStart)
        SetSelection(m_Caret, m_SelectionEnd);
    else
        SetSelection(m_SelectionStart, m_Caret);
}

bool CEditWidget::MoveCaret(uint32_t keyCode, uint32_t modifiers)
{
    // Home and End on empty text are not consumed.
    if ((keyCode == core::KEY_HOME || keyCode == core::KEY_END) && m_Text.empty())
        return false;
    const bool anchorAtStart = m_Caret == m_SelectionStart;
    const bool arrow = keyCode >= core::KEY_LEFT && keyCode <= core::KEY_DOWN;
    // An arrow key with no selection first anchors an empty selection at the caret, so Shift
    // extends from there.
    if (arrow && !HasSelection())
    {
        m_SelectionStart = m_Caret;
        m_SelectionEnd = m_Caret;
    }
    SetCursorPos(CaretTarget(keyCode), true);
    ExtendSelection(anchorAtStart, (modifiers & MODIFIER_SHIFT) != 0);
    return true;
}

void CEditWidget::Backspace(bool word)
{
    // With a selection, only the selection is removed.
    if (HasSelection())
    {
        EraseSelection(m_Text);
        SetSelection(m_Caret, m_Caret);
        SetTextKeepCursor(m_Text);
        return;
    }
    if (m_Caret <= 0 || m_Text.empty())
        return;
    int32_t from = m_Caret - 1;
    if (word)
    {
        // Word mode steps back to a space, punctuation or index 0, and that character is removed
        // too. For example, "ab cd" with the caret at 5 erases [2, 5) and leaves "ab".
        while (from != 0 && !IsWordEnd(m_Text[static_cast<size_t>(from)]))
            --from;
    }
    m_Text.erase(static_cast<size_t>(from), static_cast<size_t>(m_Caret - from));
    // The caret is set directly, and SetTextKeepCursor then places the caret image.
    m_Caret = from;
    SetTextKeepCursor(m_Text);
}

void CEditWidget::Delete(bool word)
{
    if (HasSelection())
    {
        if (m_Caret == m_SelectionEnd)
            SetCursorPos(m_SelectionStart, true);
        // Deleting a selection also copies it to the clipboard while the clipboard is enabled.
        if (g_ClipboardEnabled)
            SetClipboardText(m_Text.substr(static_cast<size_t>(m_SelectionStart),
                                           static_cast<size_t>(m_SelectionEnd - m_SelectionStart)));
        EraseSelection(m_Text);
        SetSelection(m_Caret, m_Caret);
        SetTextKeepCursor(m_Text);
        return;
    }
    const auto length = static_cast<int32_t>(m_Text.size());
    if (m_Caret >= length)
        return;
    int32_t to = m_Caret + 1;
    if (word)
    {
        // Word mode stops before a space or punctuation mark. For example, "ab cd" with the caret
        // at 0 erases [0, 2) and leaves " cd".
        while (to < length && !IsWordEnd(m_Text[static_cast<size_t>(to)]))
            ++to;
    }
    m_Text.erase(static_cast<size_t>(m_Caret), static_cast<size_t>(to - m_Caret));
    SetTextKeepCursor(m_Text);
}

void CEditWidget::Paste()
{
    std::u16string pasted;
    if (!GetClipboardText(pasted))
        return;
    // A selection is replaced by the paste. With no selection, the paste is refused only when the
    // text is already at the limit; ApplyText cuts anything that goes over.
    if (HasSelection())
    {
        EraseSelection(m_Text);
    }
    else if (m_MaxChars != 0 && m_Text.size() >= m_MaxChars)
    {
        return;
    }
    m_Text.insert(static_cast<size_t>(m_Caret), pasted);
    // The caret is saved before the text is set, and afterwards it goes just past the pasted text.
    const int32_t caret = m_Caret;
    SetSelection(caret, caret);
    SetTextKeepCursor(m_Text);
    SetCursorPos(caret + static_cast<int32_t>(pasted.size()), true);
}

void CEditWidget::Cut()
{
    if (HasSelection())
    {
        if (m_Caret == m_SelectionEnd)
            SetCursorPos(m_SelectionStart, true);
        SetClipboardText(m_Text.substr(static_cast<size_t>(m_SelectionStart),
                                       static_cast<size_t>(m_SelectionEnd - m_SelectionStart)));
        EraseSelection(m_Text);
        SetSelection(m_Caret, m_Caret);
        SetTextKeepCursor(m_Text);
        return;
    }
    // With no selection, the whole text goes to the clipboard and the box is emptied.
    SetClipboardText(m_Text);
    m_Text.clear();
    m_Caret = 0;
    m_SelectionStart = 0;
    m_SelectionEnd = 0;
    SetTextKeepCursor(m_Text);
}

bool CEditWidget::CtrlKey(uint32_t keyCode)
{
    switch (keyCode)
    {
    case 'C':
        // The copy, paste and cut keys return false while the clipboard is off, so the key is not
        // consumed.
        if (g_ClipboardEnabled)
            SetClipboardText(HasSelection()
                                 ? m_Text.substr(static_cast<size_t>(m_SelectionStart),
                                                 static_cast<size_t>(m_SelectionEnd - m_SelectionStart))
                                 : m_Text);
        return g_ClipboardEnabled;
    case 'V':
        if (g_ClipboardEnabled)
            Paste();
        return g_ClipboardEnabled;
    case 'X':
        if (g_ClipboardEnabled)
            Cut();
        return g_ClipboardEnabled;
    case 'A':
        if (!m_Text.empty())
        {
            // Selects all the text, with the caret at the end.
            SetSelection(0, static_cast<int32_t>(m_Text.size()));
            SetCursorPos(static_cast<int32_t>(m_Text.size()), true);
        }
        return true;
    case 'Z':
        if (m_History.CanUndo())
            SetTextKeepCursor(std::u16string(m_History.Undo()));
        return true;
    case 'Y':
        if (m_History.CanRedo())
            SetTextKeepCursor(std::u16string(m_History.Redo()));
        return true;
    default:
        return false;
    }
}

// --- Mouse ---

bool CEditWidget::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    // When a child such as a scroll bar takes the click, the caret and selection stay as they are.
    if (CWidget::OnMouseDown(point, button, modifiers, pass))
        return true;
    if (!IsFocused())
        CWidget::SetFocusedWidget(this);
    // A drag selection lasts until mouse up or loss of focus.
    m_Selecting = true;
    if (!HasSelection())
    {
        m_SelectionStart = m_Caret;
        m_SelectionEnd = m_Caret;
    }
    const bool anchorAtStart = m_Caret == m_SelectionStart;
    // The click moves the caret to the nearest gap between characters, and Shift extends the
    // selection from its anchor.
    SetCursorPos(CharIndexAt(point.x, point.y), true);
    ExtendSelection(anchorAtStart, (modifiers & MODIFIER_SHIFT) != 0);
    return true;
}

bool CEditWidget::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    if (CWidget::OnMouseMove(point, modifiers, pass))
        return true;
    if (!pass)
    {
        // The text cursor is requested only on the hit-tested pass and only when a cursor service
        // is installed.
        if (CCursorService* cursor = GetCursorService())
            cursor->SetCursor(CURSOR_TEXT);
    }
    if (m_Selecting)
    {
        const bool anchorAtStart = m_Caret == m_SelectionStart;
        SetCursorPos(CharIndexAt(point.x, point.y), true);
        ExtendSelection(anchorAtStart, true);
    }
    // A move is never consumed here, so other widgets still see it.
    return false;
}

bool CEditWidget::OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    if (CWidget::OnMouseUp(point, button, modifiers, pass))
        return true;
    // The drag ends only when no child took the mouse up.
    m_Selecting = false;
    return false;
}

} // namespace mv::gui
