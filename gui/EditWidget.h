#pragma once

#include "core/Color.h"
#include "core/Rect.h"
#include "gui/EditHistory.h"
#include "gui/Insets.h"
#include "gui/Widget.h"

#include <string>

namespace mv::graphics
{
class CFont;
}

namespace mv::gui
{

class CImageSource;
class CImageWidget;
class CScrollWidget;

// The text-entry widget: a UTF-16 text with a caret and a selection, drawn with its selection
// colours over a background image, a caret image shown while focused, optional scroll bars that
// move the text inside its frame, and a bounded history for undo and redo. Typing, keys, the mouse
// and the clipboard keys work while it holds its window's focus. Tells the parent "text_changed",
// "got_focus" and "lost_focus".
class CEditWidget : public CWidget
{
public:
    enum EColor : int
    {
        COLOR_TEXT = 0,
        COLOR_SELECTED_TEXT = 1,
        COLOR_SELECTION = 2,
    };
    // Layout flags of the text.
    static constexpr uint32_t kLeft = 0x20;
    static constexpr uint32_t kCentre = 0x40;
    static constexpr uint32_t kRight = 0x80;
    static constexpr uint32_t kMultiLine = 0x100;
    static constexpr uint32_t kSingleLine = 0x200;

    // Insets in the order left, right, top, bottom.
    CEditWidget(const CImageSource& background, const CImageSource& caret, const std::u16string& text,
                const graphics::CFont* font, const CInsetsF& insets, const core::CFixedString& name,
                int32_t layer, uint32_t eventMask);
    ~CEditWidget() override;

    void OnChildEvent(const char* eventName, CWidget* sender) override;
    bool OnChar(uint16_t character, uint32_t modifiers, uint32_t extra, bool pass) override;
    bool OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass) override;
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer* renderer) override;
    void SetFocused(bool focused) override;
    // "text_changed" to the parent.
    virtual void FireEvent();

    // Class-wide: the clipboard keys work only when enabled (off by default).
    static void EnableClipboard(bool enable);
    static bool IsClipboardEnabled();
    // Class-wide characters that typing refuses; the text is copied.
    static void SetRefusedChars(const char16_t* characters);

    const std::u16string& GetText() const { return m_Text; }
    // Cut to the limit, recorded, caret at the end, then "text_changed".
    void SetText(const std::u16string& text);
    // The same with the caret keeping its index (clamped).
    void SetTextKeepCursor(const std::u16string& text);
    void SetMaxChars(uint32_t count) { m_MaxChars = count; }
    uint32_t GetMaxChars() const { return m_MaxChars; }
    void SetSelection(int32_t from, int32_t to);
    int32_t GetSelectionStart() const { return m_SelectionStart; }
    int32_t GetSelectionEnd() const { return m_SelectionEnd; }
    int32_t GetCursorPos() const { return m_Caret; }
    // -1 left, 0 centre, 1 right; other values are ignored.
    void SetJustification(int32_t justification);
    void SetPaletteColor(int index, const core::CColor& color);
    const core::CColor& GetPaletteColor(int index) const { return m_Colors[index]; }
    bool IsMultiLine() const { return m_Multiline; }

    core::CRect GetTextRect() const;
    void SetCursorPos(int32_t index, bool scroll);
    int32_t CharIndexAt(int32_t x, int32_t y) const;
    void NotifyTextChanged();

    const CEditHistory& GetHistory() const { return m_History; }
    CImageWidget* GetCaretImage() const { return m_CaretImage.get(); }
    CImageWidget* GetBackground() const { return m_Background.get(); }
    CScrollWidget* GetHorizontalBar() const { return m_HorizontalBar.get(); }
    CScrollWidget* GetVerticalBar() const { return m_VerticalBar.get(); }
    const graphics::CFont* GetFont() const { return m_Font; }

private:
    uint32_t LayoutFlags() const { return m_Justification | m_LineMode; }
    // The rectangle of the character the caret stands after (or at); false without a font or text.
    bool CaretRect(core::CRect& rect, bool& afterCharacter) const;
    bool CharRect(const std::u16string& text, uint32_t index, core::CRect& rect) const;
    void ScrollCaretIntoView(const core::CRect& rect);
    void PlaceCaretImage(float x, const core::CRect& rect);
    void ApplyText(const std::u16string& text);
    void MakeScrollBars(const core::CSettingsGroup& node, const core::CSettingsGroup& look,
                        const core::CSettingsGroup& templates);
    void ArrangeParts();
    void RemoveParts();

    // Input (typing, keys, clipboard).
    bool TakesCharacter(char16_t character) const;
    bool HasSelection() const { return m_SelectionStart < m_SelectionEnd; }
    // Caret to the selection's start, the selection erased from the text; the caret stays there.
    void EraseSelection(std::u16string& text);
    bool MoveCaret(uint32_t keyCode, uint32_t modifiers);
    int32_t CaretTarget(uint32_t keyCode) const;
    int32_t VerticalTarget(bool down) const;
    void ExtendSelection(bool anchorAtStart, bool extend);
    void Backspace(bool word);
    void Delete(bool word);
    bool CtrlKey(uint32_t keyCode);
    void Paste();
    void Cut();

    CEditHistory m_History;
    const graphics::CFont* m_Font;
    std::u16string m_Text;
    uint32_t m_Justification = kLeft;
    uint32_t m_LineMode = kSingleLine;
    CInsetsF m_TextInsets;
    uint32_t m_MaxChars = 0;
    core::CColor m_Colors[3];
    boost::intrusive_ptr<CImageWidget> m_Background;
    boost::intrusive_ptr<CImageWidget> m_CaretImage;
    boost::intrusive_ptr<CScrollWidget> m_HorizontalBar;
    boost::intrusive_ptr<CScrollWidget> m_VerticalBar;
    bool m_Multiline = false;
    int32_t m_Caret = 0;
    int32_t m_SelectionStart = 0;
    int32_t m_SelectionEnd = 0;
    bool m_Selecting = false;
};

} // namespace mv::gui
