#pragma once

#include <cstdint>
#include <memory>

namespace mv::core
{
class CColor;
class CPoint;
class CRect;
} // namespace mv::core

namespace mv::graphics
{

class CDrawContext;
class CFont;
class CRenderer;
class CTextLines;
struct FontGlyph;

// Lays out one UTF-16 text (one unit, one character) in one font inside one rectangle and walks it
// line by line and character by character, handing every step to the active walk modules: they
// draw glyphs, selection bands, underlines and strike-through lines, or find a character's
// rectangle, the character under a point or the size of the text. Main thread only; one call at a
// time, and a module never calls back into the text render that walks.
class CTextRender
{
public:
    // Text flags, shared by every caller.
    static constexpr uint32_t kFlagMeasure = 0x0001;
    static constexpr uint32_t kFlagNoWrap = 0x0002;
    static constexpr uint32_t kFlagNoWrapOther = 0x0004;
    static constexpr uint32_t kFlagWordWrap = 0x0008;
    static constexpr uint32_t kFlagLeft = 0x0020;
    static constexpr uint32_t kFlagCentre = 0x0040;
    static constexpr uint32_t kFlagRight = 0x0080;
    static constexpr uint32_t kFlagTop = 0x0100;
    static constexpr uint32_t kFlagMiddle = 0x0200;
    static constexpr uint32_t kFlagBottom = 0x0400;
    static constexpr uint32_t kFlagJustify = 0x0800;
    static constexpr uint32_t kFlagUnderline = 0x1000;
    static constexpr uint32_t kFlagStrikethrough = 0x2000;

    // BreakLine results.
    static constexpr int kLineBroken = 1;
    static constexpr int kTextEnd = 2;

    static constexpr uint32_t kMaxModules = 8;

    // The state of one call, rewritten by every entry point.
    struct Params
    {
        const CFont* font = nullptr;
        const char16_t* text = nullptr;
        uint32_t length = 0;
        const core::CRect* rect = nullptr;
        uint32_t flags = 0;
        // Null colours mean white text, no background band, selected text like the rest and no
        // selection band.
        const core::CColor* textColour = nullptr;
        const core::CColor* backgroundColour = nullptr;
        const core::CColor* selectedTextColour = nullptr;
        const core::CColor* selectionColour = nullptr;
        // Inclusive; -1 and -1 for none.
        int32_t selectionStart = 0;
        int32_t selectionEnd = 0;
        // The font's pixHeight with its top and bottom padding; set when a walk begins.
        float cellHeight = 0.0f;
    };

    // One character as the modules see it. x and y are from the rectangle's top-left corner: x is
    // the pen position after the kerning with the previous character, y the top of the line.
    struct CharInfo
    {
        uint16_t code = 0;
        uint32_t index = 0;
        int32_t x = 0;
        int32_t y = 0;
        const FontGlyph* glyph = nullptr;
    };

    // A step of the walk; false from any operation but OnEnd stops the walk (OnEnd still runs).
    class WalkModule
    {
    public:
        virtual ~WalkModule() = default;
        virtual bool OnBegin(Params&) { return true; }
        virtual bool OnLineStart(Params&, uint32_t /*line*/, int32_t /*y*/) { return true; }
        // x: where the line starts after alignment; width: the line's width.
        virtual bool OnLine(Params&, uint32_t /*line*/, int32_t /*y*/, int32_t /*x*/, int32_t /*width*/)
        {
            return true;
        }
        virtual bool OnChar(Params&, const CharInfo&) { return true; }
        virtual bool OnEnd(Params&) { return true; }
    };

    class WalkModuleNormalRender;
    class WalkModuleSelectionRender;
    class WalkModuleCharPosCalculator;
    class WalkModuleHitTester;
    class WalkModuleTextSizeCalculator;
    class WalkModuleRuleRender;
    class WalkModuleUnderlineRender;
    class WalkModuleStrikethroughRender;

    CTextRender();
    ~CTextRender();
    CTextRender(const CTextRender&) = delete;
    CTextRender& operator=(const CTextRender&) = delete;

    // Draws the text with the renderer: selection bands, line backgrounds, underline and
    // strike-through lines, then the glyphs over them. length 0 takes the text up to its zero. With
    // `lines`, the line breaks come from there, measured again only when they were made for another
    // text, font, flags or width.
    bool RenderText(CRenderer& renderer, CDrawContext& context, const CFont* font, const char16_t* text,
                    const core::CRect* rect, uint32_t flags, uint32_t length, const core::CColor* textColour,
                    const core::CColor* backgroundColour, const core::CColor* selectedTextColour,
                    const core::CColor* selectionColour, int32_t selectionStart, int32_t selectionEnd,
                    CTextLines* lines = nullptr);
    // The rectangle of character `index` in design units (rect.x, rect.y, 0, 0 for an empty text);
    // false for an index past the text or when no character could be placed.
    bool GetCharRect(const CFont* font, const char16_t* text, const core::CRect* rect, uint32_t flags,
                     uint32_t length, uint32_t index, core::CRect& charRect);
    // The character under `point` (from the rectangle's top-left corner): exactly under it, or the
    // nearest one of the line under it. index stays -1 when none qualifies.
    bool HitTest(const CFont* font, const char16_t* text, const core::CRect* rect, uint32_t flags,
                 uint32_t length, const core::CPoint& point, bool exact, int32_t& index, bool& leftHalf,
                 bool& upperHalf);
    // Width and height of the text broken at its line feeds only (no wrapping, no alignment).
    bool MeasureText(const CFont* font, const char16_t* text, const core::CRect* rect, uint32_t flags,
                     uint32_t length, core::CPoint& size);

    // The engine's white space: the same on every platform and locale.
    static bool IsWhiteSpace(char16_t code);
    // The font's glyph of `code`, else a shared all-zero glyph.
    static const FontGlyph& GetGlyphOrEmpty(const CFont& font, uint16_t code);

    // One line from `start` of the current text: its width, its length in characters (at least
    // one unless the text is over) and its white-space count plus one. kLineBroken when the line
    // ended at a line feed or by wrapping, kTextEnd at the end of the text.
    int BreakLine(const char16_t* start, const char16_t* end, int32_t& width, uint32_t& length,
                  uint32_t& spaces) const;

    void AddModule(WalkModule* module);
    void ClearModules() { m_ModuleCount = 0; }

private:
    bool ValidateParams(const char16_t* text, const CFont* font, const core::CRect* rect, uint32_t& flags,
                        uint32_t& length) const;
    bool ValidateAlignment(uint32_t& flags) const;
    bool ValidateWrapping(uint32_t& flags) const;
    bool Prepare(const CFont* font, const char16_t* text, const core::CRect* rect, uint32_t flags,
                 uint32_t length);
    int MeasureLine(const char16_t* start, const char16_t* end, bool wrap, int32_t& width, uint32_t& length,
                    uint32_t& spaces) const;
    // The walk's lines from `lines`, made again first when they were made for another text.
    void UseLines(CTextLines& lines);
    uint32_t CountLines() const;
    int32_t VerticalOffset() const;
    void Walk();
    bool WalkLine(uint32_t line, int32_t y, uint32_t& consumed);

    Params m_Params;
    // The current call's kept lines; null when every line is measured.
    const CTextLines* m_Lines = nullptr;
    std::unique_ptr<WalkModuleNormalRender> m_NormalRender;
    std::unique_ptr<WalkModuleSelectionRender> m_SelectionRender;
    std::unique_ptr<WalkModuleCharPosCalculator> m_CharPosCalculator;
    std::unique_ptr<WalkModuleHitTester> m_HitTester;
    std::unique_ptr<WalkModuleTextSizeCalculator> m_TextSizeCalculator;
    std::unique_ptr<WalkModuleUnderlineRender> m_UnderlineRender;
    std::unique_ptr<WalkModuleStrikethroughRender> m_StrikethroughRender;
    WalkModule* m_Modules[kMaxModules] = {};
    uint32_t m_ModuleCount = 0;
};

} // namespace mv::graphics
