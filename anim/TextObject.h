#pragma once

#include "anim/ClipObject.h"
#include "core/Color.h"
#include "core/RectF.h"
#include "core/TransformedRect.h"
#include "graphics/TextLines.h"

#include <string>

namespace mv::graphics
{
class CFont;
class CTexture;
struct TextureInfo;
} // namespace mv::graphics

namespace mv::misc::anim
{

// The clip object of type 5: a localized text laid out in a box with one of the game's fonts,
// optionally on a nine-slice background, placed by a transformed rectangle. A text longer than the
// box the clip was made around grows the quad (at every keypoint) about the anchor its flags name.
class CTextObject : public CClipObject
{
public:
    // Text flags: alignment inside the box, anchor of the quad on resize, word wrap.
    static constexpr uint32_t kDefaultFlags = 0x1492;
    static constexpr uint32_t kWordWrap = 0x1000;

    CTextObject() = default;
    CTextObject(const CTextObject& other) = default;

    static const char* GetStaticTypeName() { return "text"; }

    // The wide text with its string-table references resolved, laid out again.
    void SetTextId(const std::u16string& text);
    // A narrow text kept as the source, converted and resolved, laid out again.
    void SetSourceText(const std::string& text);
    const std::u16string& GetText() const { return m_Text; }
    const std::string& GetSourceText() const { return m_SourceText; }
    // A name the font manager lacks keeps the current font.
    void SetFontByName(const char* name);
    void SetFont(const mv::graphics::CFont* font) { m_Font = font; }
    const mv::graphics::CFont* GetFont() const { return m_Font; }
    const char* GetFontName() const;
    // None when the texture manager lacks the name.
    void SetBackgroundByName(const char* name);
    void SetBackground(const mv::graphics::CTexture* background) { m_Background = background; }
    const mv::graphics::CTexture* GetBackground() const { return m_Background; }
    const mv::graphics::TextureInfo* GetBackgroundInfo() const;
    void SetBackgroundColor(const mv::core::CColor& color) { m_BackgroundColor = color; }
    const mv::core::CColor& GetBackgroundColor() const { return m_BackgroundColor; }
    // Left, top, right, bottom.
    void SetInsets(const float insets[4]);
    const float* GetInsets() const { return m_Insets; }
    void SetTextFlags(uint32_t flags) { m_TextFlags = flags; }
    uint32_t GetTextFlags() const { return m_TextFlags; }
    void AddTextFlags(uint32_t bits) { m_TextFlags |= bits; }
    void RemoveTextFlags(uint32_t bits) { m_TextFlags &= ~bits; }
    // The text render's flags of the text flags.
    uint32_t GetRenderFlags() const;
    // With resize, the quad and every keypoint's quad follow the change of the box's size.
    void SetTextRect(const mv::core::CRectF& rect, bool resizeQuads);
    const mv::core::CRectF& GetTextRect() const { return m_TextRect; }

    void Draw(mv::graphics::CRenderer& renderer) override;
    mv::core::CPointF GetPosition() const override { return m_Transform.position; }
    void SetQuad(const mv::core::CQuad& quad) override { m_Transform.quad = quad; }
    mv::core::CQuad GetQuad() const override { return m_Transform.quad; }
    void ResetQuad() override;
    void SetRotation(float rotation) override { m_Transform.rotation = rotation; }
    float GetRotation() const override { return m_Transform.rotation; }
    void SetColor(const mv::core::CColor& color) override { m_TextColor = color; }
    mv::core::CColor GetColor() const override { return m_TextColor; }
    void SetAdditiveBlend(bool additive) override { m_Additive = additive; }
    bool IsAdditiveBlend() const override { return m_Additive; }
    uint32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(uint32_t flags) override { m_FlipFlags = flags; }
    uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(uint32_t) override {}
    mv::core::CTransformedRect GetTransform() const override { return m_Transform; }
    void LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return GetStaticTypeName(); }
    CClipObject* Clone() const override { return new CTextObject(*this); }
    void SetPosition(const mv::core::CPointF& point) override { m_Transform.position = point; }

private:
    void Layout();

    mv::core::CTransformedRect m_Transform;
    mv::core::CColor m_TextColor;
    bool m_Additive = false;
    uint32_t m_FlipFlags = 0;
    const mv::graphics::CFont* m_Font = nullptr;
    std::string m_SourceText;
    std::u16string m_Text;
    uint32_t m_TextFlags = kDefaultFlags;
    mv::core::CRectF m_TextRect;
    float m_Insets[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    const mv::graphics::CTexture* m_Background = nullptr;
    mv::core::CColor m_BackgroundColor;
    // The text's line breaks from its last draw.
    mv::graphics::CTextLines m_Lines;
};

} // namespace mv::misc::anim
