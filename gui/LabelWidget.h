#pragma once

#include "core/LocalizedString.h"
#include "core/Rect.h"
#include "gui/Widget.h"

#include <string>

namespace mv::graphics
{
class CFont;
}

namespace mv::gui
{

// One text in a font, single-line or wrapped, justified inside its box, optionally underlined and
// framed, over a background colour and scaled by a font scale. The text may hold string-table
// references, resolved when it is set. Without a font it draws nothing and prefers 0 x 0.
class CLabelWidget : public CWidget
{
public:
    // Text-layout flags of the justification.
    static constexpr uint32_t kLeft = 0x20;
    static constexpr uint32_t kCentre = 0x40;
    static constexpr uint32_t kRight = 0x80;
    static constexpr uint32_t kTop = 0x100;
    static constexpr uint32_t kMiddle = 0x200;
    static constexpr uint32_t kBottom = 0x400;

    CLabelWidget();
    CLabelWidget(const graphics::CFont* font, const std::u16string& text, const core::CFixedString& name,
                 int32_t layer, uint32_t eventMask);
    ~CLabelWidget() override;

    core::CPointF GetPreferredSize() const override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer* renderer) override;
    // The transform becomes the font scale.
    void OnUpdate() override;

    // Resolves string-table references; none of the text setters changes the size.
    void SetText(const std::u16string& text);
    void SetRawText(const std::u16string& text);
    std::u16string GetText() const { return m_Text.CStr(); }
    // -1 left or top, 0 centre, 1 right or bottom; other values add no flag.
    void SetJustification(int32_t horizontal, int32_t vertical);
    uint32_t GetTextFlags() const { return m_TextFlags; }
    void SetMultiLine(bool multiLine) { m_MultiLine = multiLine; }
    bool IsMultiLine() const { return m_MultiLine; }
    void SetFrame(bool frame) { m_Frame = frame; }
    void SetUnderline(bool underline) { m_Underline = underline; }
    void SetBackgroundColor(const core::CColor& color) { m_BackgroundColor = color; }
    const core::CColor& GetBackgroundColor() const { return m_BackgroundColor; }
    // Held in [0.1, 100].
    void SetFontScale(float scale);
    float GetFontScale() const { return m_FontScale; }
    void SetFont(const graphics::CFont* font) { m_Font = font; }
    const graphics::CFont* GetFont() const { return m_Font; }
    // The text area inside the insets, in the label's scaled space.
    core::CRect GetTextRect() const;
    // Sizes the label to its text; without `exact` it only grows.
    void AdjustSize(bool exact);

private:
    uint32_t RenderFlags() const;

    core::CLocalizedString m_Text;
    const graphics::CFont* m_Font = nullptr;
    core::CColor m_BackgroundColor{0u};
    uint32_t m_TextFlags = 0;
    float m_FontScale = 1.0f;
    bool m_MultiLine = false;
    bool m_Frame = false;
    bool m_Underline = false;
};

} // namespace mv::gui
