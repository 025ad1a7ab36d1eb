/*
 * Lays out text line by line and hands each line and character to a short list of walk modules,
 * which draw, measure, hit-test or locate characters. Each public call runs Prepare, which clears
 * the modules, validates and normalises the flags and stores the parameters. The call then adds
 * modules in the order they should see events, and Walk runs. Walk breaks lines by measuring or
 * from a caller's CTextLines cache, places them by alignment and justification, and calls each
 * module's hooks in turn. A module returning false stops the walk.
 */
#include "graphics/TextRender.h"

#include "core/Color.h"
#include "core/Log.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "core/Scalar.h"
#include "graphics/Font.h"
#include "graphics/TextLines.h"
#include "graphics/textwalk/WalkModuleCharPosCalculator.h"
#include "graphics/textwalk/WalkModuleHitTester.h"
#include "graphics/textwalk/WalkModuleNormalRender.h"
#include "graphics/textwalk/WalkModuleSelectionRender.h"
#include "graphics/textwalk/WalkModuleStrikethroughRender.h"
#include "graphics/textwalk/WalkModuleTextSizeCalculator.h"
#include "graphics/textwalk/WalkModuleUnderlineRender.h"

#include <algorithm>
#include <bit>

namespace mv::graphics
{

namespace
{

// At most one bit of each group may be set; ValidateAlignment adds left or top when none is.
constexpr uint32_t kHorizontalBits =
    CTextRender::kFlagLeft | CTextRender::kFlagCentre | CTextRender::kFlagRight | CTextRender::kFlagJustify;
constexpr uint32_t kVerticalBits =
    CTextRender::kFlagTop | CTextRender::kFlagMiddle | CTextRender::kFlagBottom;
// Cleared when measuring, so that left and top apply.
constexpr uint32_t kAlignmentBits = 0x0FE0;
constexpr char16_t kLineFeed = 10;

const char* const kChannel = "graphics";

// Positions are 32-bit integers, but a font's metrics may be any 32-bit values: every step is taken
// in 64 bits and saturates, so a damaged font lays text out far away instead of overflowing.
int32_t Advanced(int32_t position, int64_t step)
{
    return core::ClampToInt(int64_t(position) + step);
}

// From one line's top to the next.
int32_t LineAdvance(const CFont& font)
{
    return Advanced(font.GetPixHeight(), font.GetLineGap());
}

} // namespace

// Each module is made once here and set up again by every call that uses it.
CTextRender::CTextRender()
    : m_NormalRender(std::make_unique<WalkModuleNormalRender>()),
      m_SelectionRender(std::make_unique<WalkModuleSelectionRender>()),
      m_CharPosCalculator(std::make_unique<WalkModuleCharPosCalculator>()),
      m_HitTester(std::make_unique<WalkModuleHitTester>()),
      m_TextSizeCalculator(std::make_unique<WalkModuleTextSizeCalculator>()),
      m_UnderlineRender(std::make_unique<WalkModuleUnderlineRender>()),
      m_StrikethroughRender(std::make_unique<WalkModuleStrikethroughRender>())
{
}

CTextRender::~CTextRender() = default;

bool CTextRender::RenderText(CRenderer& renderer, CDrawContext& context, const CFont* font,
                             const char16_t* text, const core::CRect* rect, uint32_t flags, uint32_t length,
                             const core::CColor* textColour, const core::CColor* backgroundColour,
                             const core::CColor* selectedTextColour, const core::CColor* selectionColour,
                             int32_t selectionStart, int32_t selectionEnd, CTextLines* lines)
{
    // Prepare must run first: it clears the modules and the lines of an earlier call.
    if (!Prepare(font, text, rect, flags, length))
        return false;
    // Cached lines are checked against the prepared font, text, flags and width, and rebuilt when
    // they differ.
    if (lines != nullptr)
        UseLines(*lines);
    m_Params.textColour = textColour;
    m_Params.backgroundColour = backgroundColour;
    m_Params.selectedTextColour = selectedTextColour;
    m_Params.selectionColour = selectionColour;
    m_Params.selectionStart = selectionStart;
    m_Params.selectionEnd = selectionEnd;
    // Selection is added before the normal render, so it sees each line and character first. A
    // null or all-zero selection colour adds nothing.
    if (selectionColour != nullptr && selectionColour->ToARGB() != 0)
    {
        m_SelectionRender->Setup(renderer);
        AddModule(m_SelectionRender.get());
    }
    m_NormalRender->Setup(renderer, context);
    AddModule(m_NormalRender.get());
    if (m_Params.flags & kFlagUnderline)
    {
        m_UnderlineRender->Setup(renderer);
        AddModule(m_UnderlineRender.get());
    }
    if (m_Params.flags & kFlagStrikethrough)
    {
        m_StrikethroughRender->Setup(renderer);
        AddModule(m_StrikethroughRender.get());
    }
    Walk();
    // The lines belong to the caller: no later call may read them.
    m_Lines = nullptr;
    return true;
}

bool CTextRender::GetCharRect(const CFont* font, const char16_t* text, const core::CRect* rect,
                              uint32_t flags, uint32_t length, uint32_t index, core::CRect& charRect)
{
    if (!Prepare(font, text, rect, flags, length))
        return false;
    // Empty text has no character to place, and the index is not checked: the result is an empty
    // rectangle at the area's origin.
    if (m_Params.length == 0)
    {
        charRect = core::CRect(rect->x, rect->y, 0, 0);
        return true;
    }
    if (index >= m_Params.length)
        return false;
    charRect = core::CRect();
    m_CharPosCalculator->Setup(&charRect, index);
    AddModule(m_CharPosCalculator.get());
    Walk();
    // A rectangle left empty means the walk never reached the character, for instance one without
    // a glyph, and reports failure.
    return !(charRect == core::CRect());
}

bool CTextRender::HitTest(const CFont* font, const char16_t* text, const core::CRect* rect, uint32_t flags,
                          uint32_t length, const core::CPoint& point, bool exact, int32_t& index,
                          bool& leftHalf, bool& upperHalf)
{
    if (!Prepare(font, text, rect, flags, length))
        return false;
    // -1 remains when no character is hit.
    index = -1;
    m_HitTester->Setup(&point, exact, &index, &leftHalf, &upperHalf);
    AddModule(m_HitTester.get());
    Walk();
    return true;
}

bool CTextRender::MeasureText(const CFont* font, const char16_t* text, const core::CRect* rect,
                              uint32_t flags, uint32_t length, core::CPoint& size)
{
    // The measure flag makes the validators drop alignment and word wrap, so the size is that of
    // unwrapped, left- and top-aligned text.
    if (!Prepare(font, text, rect, flags | kFlagMeasure, length))
        return false;
    size = core::CPoint();
    m_TextSizeCalculator->Setup(&size);
    AddModule(m_TextSizeCalculator.get());
    Walk();
    return true;
}

// Besides ASCII space and the control spaces, the Unicode spaces below count, so word wrap and
// justification treat them alike.
bool CTextRender::IsWhiteSpace(char16_t code)
{
    switch (code)
    {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u' ':
    case u'\u0085': // next line
    case u'\u00A0': // no-break space
    case u'\u2028': // line separator
    case u'\u2029': // paragraph separator
    case u'\u202F': // narrow no-break space
    case u'\u205F': // medium mathematical space
    case u'\u3000': // ideographic space
        return true;
    default:
        // En quad to hair space.
        return code >= u'\u2000' && code <= u'\u200A';
    }
}

const FontGlyph& CTextRender::GetGlyphOrEmpty(const CFont& font, uint16_t code)
{
    // A static empty glyph lets a line feed missing from the font still reach the modules.
    static const FontGlyph kEmpty;
    const FontGlyph* glyph = font.FindGlyph(code);
    return glyph ? *glyph : kEmpty;
}

int CTextRender::BreakLine(const char16_t* start, const char16_t* end, int32_t& width, uint32_t& length,
                           uint32_t& spaces) const
{
    const CTextLines::SLine* line = nullptr;
    // Cached lines were measured to the text's end, so they are used only for that end and for a
    // line starting exactly at `start`; any other range is measured.
    if (m_Lines != nullptr && end == m_Params.text + m_Params.length)
        line = m_Lines->Find(uint32_t(start - m_Params.text));
    if (line != nullptr)
    {
        width = line->width;
        length = line->length;
        spaces = line->spaces;
        return line->result;
    }
    return MeasureLine(start, end, (m_Params.flags & kFlagWordWrap) != 0, width, length, spaces);
}

void CTextRender::AddModule(WalkModule* module)
{
    // Modules beyond kMaxModules are dropped without notice.
    if (m_ModuleCount < kMaxModules)
        m_Modules[m_ModuleCount++] = module;
}

bool CTextRender::ValidateParams(const char16_t* text, const CFont* font, const core::CRect* rect,
                                 uint32_t& flags, uint32_t& length) const
{
    if (text == nullptr)
    {
        core::CLog::Instance().Write(kChannel, 3, "CTextRender::RenderText - invalid string pointer");
        return false;
    }
    // Without them the walk has nothing to measure with or place into.
    if (font == nullptr || rect == nullptr)
    {
        core::CLog::Instance().Write(kChannel, 3,
                                     "CTextRender::RenderText - invalid font or rectangle pointer");
        return false;
    }
    if (!ValidateAlignment(flags) || !ValidateWrapping(flags))
        return false;
    // Zero length means the text runs to its first null character.
    if (length == 0)
    {
        while (text[length] != 0)
            ++length;
    }
    return true;
}

bool CTextRender::ValidateAlignment(uint32_t& flags) const
{
    // With kFlagCentre | kFlagRight, two horizontal bits are set and the call fails; with neither,
    // kFlagLeft is added.
    if (flags & kFlagMeasure)
        flags &= ~kAlignmentBits;
    const int horizontal = std::popcount(flags & kHorizontalBits);
    if (horizontal > 1)
    {
        core::CLog::Instance().Write(kChannel, 2, "Invalid horizontal text alignment");
        return false;
    }
    if (horizontal == 0)
        flags |= kFlagLeft;
    const int vertical = std::popcount(flags & kVerticalBits);
    if (vertical > 1)
    {
        core::CLog::Instance().Write(kChannel, 2, "Invalid vertical text alignment");
        return false;
    }
    if (vertical == 0)
        flags |= kFlagTop;
    return true;
}

bool CTextRender::ValidateWrapping(uint32_t& flags) const
{
    if ((flags & kFlagWordWrap) && (flags & (kFlagNoWrap | kFlagNoWrapOther)))
    {
        core::CLog::Instance().Write(kChannel, 2, "Invalid text wrapping flags");
        return false;
    }
    // No-wrap is forced after the conflict check, so a measure asking for word wrap is accepted
    // and then measured unwrapped.
    if (flags & kFlagMeasure)
        flags = (flags | kFlagNoWrap) & ~kFlagWordWrap;
    return true;
}

bool CTextRender::Prepare(const CFont* font, const char16_t* text, const core::CRect* rect, uint32_t flags,
                          uint32_t length)
{
    // Modules and lines are cleared before validation, so a rejected call leaves nothing of an
    // earlier one to walk.
    ClearModules();
    m_Lines = nullptr;
    if (!ValidateParams(text, font, rect, flags, length))
        return false;
    // Parameters are reset so that colours and selection from a render never carry into a measure
    // or hit test.
    m_Params = Params();
    m_Params.font = font;
    m_Params.text = text;
    m_Params.length = length;
    m_Params.rect = rect;
    m_Params.flags = flags;
    return true;
}

// Returns kTextEnd at `end`, and kLineBroken at a line feed or at wrapping; a line feed is
// included in the length. `spaces` counts white space, plus one when the text or a line feed ends
// the line. Characters without a glyph add neither width nor spaces.
int CTextRender::MeasureLine(const char16_t* start, const char16_t* end, bool wrap, int32_t& width,
                             uint32_t& length, uint32_t& spaces) const
{
    const CFont& font = *m_Params.font;
    width = 0;
    spaces = 0;
    char16_t previous = 0;
    for (const char16_t* position = start;; ++position)
    {
        if (position == end)
        {
            ++spaces;
            length = uint32_t(position - start);
            return kTextEnd;
        }
        const char16_t code = *position;
        if (code == kLineFeed)
        {
            ++spaces;
            length = uint32_t(position - start + 1);
            return kLineBroken;
        }
        if (const FontGlyph* glyph = font.FindGlyph(code))
        {
            width = Advanced(width, int64_t(font.GetKerning(*glyph, previous)) + glyph->m_Advance +
                                        font.GetSymbolGap());
            if (IsWhiteSpace(code))
                ++spaces;
            // Unsigned, so that a negative width never wraps.
            if (wrap && uint32_t(width) >= uint32_t(m_Params.rect->width))
            {
                const uint32_t overflowSpaces = spaces;
                const char16_t* breakAt = position;
                // The scan starts at the overflowing character itself. With advances of 10 and
                // width 50 in "ab cdef", d reaches 50 and the space at index 2 is found. "ab" is
                // remeasured at width 20 and length 2, and the space makes the length 3.
                while (breakAt > start && !IsWhiteSpace(*breakAt))
                    --breakAt;
                uint32_t ignored = 0;
                // With the same widths, "abcdef" reaches 50 at e with no space before it, so the
                // line is "abcde" of width 50.
                if (breakAt == start)
                {
                    // One word wider than the rectangle: the character that reached the width stays.
                    MeasureLine(start, position + 1, false, width, length, ignored);
                }
                else
                {
                    // The white space ends the line without counting in its width.
                    MeasureLine(start, breakAt, false, width, length, ignored);
                    ++length;
                }
                // The white-space count is the one reached at the overflow, not the remeasured
                // one.
                spaces = overflowSpaces;
                return kLineBroken;
            }
        }
        previous = code;
    }
}

void CTextRender::UseLines(CTextLines& lines)
{
    const CFont& font = *m_Params.font;
    const char16_t* text = m_Params.text;
    const uint32_t length = m_Params.length;
    if (!lines.IsFor(font, text, length, m_Params.flags, m_Params.rect->width))
    {
        lines.Restart(font, text, length, m_Params.flags, m_Params.rect->width);
        const bool wrap = (m_Params.flags & kFlagWordWrap) != 0;
        CTextLines::SLine line;
        do
        {
            // Each line starts where the previous one ended; the first starts at 0 from the zeroed
            // record. Measuring stops after the line that reaches the text's end.
            line.start += line.length;
            line.result =
                MeasureLine(text + line.start, text + length, wrap, line.width, line.length, line.spaces);
            lines.Add(line);
        } while (line.result != kTextEnd);
    }
    m_Lines = &lines;
}

uint32_t CTextRender::CountLines() const
{
    const char16_t* position = m_Params.text;
    const char16_t* end = m_Params.text + m_Params.length;
    // Every text has at least one line, and each break adds one, so "a\nb" and "a\n" both count 2.
    uint32_t lines = 1;
    int32_t width = 0;
    uint32_t length = 0;
    uint32_t spaces = 0;
    while (BreakLine(position, end, width, length, spaces) != kTextEnd)
    {
        ++lines;
        position += length;
    }
    return lines;
}

int32_t CTextRender::VerticalOffset() const
{
    if ((m_Params.flags & (kFlagMiddle | kFlagBottom)) == 0)
        return 0;
    const int32_t total = core::ClampToInt(int64_t(LineAdvance(*m_Params.font)) * CountLines());
    const int64_t space = int64_t(m_Params.rect->height) - total;
    const int64_t offset = (m_Params.flags & kFlagMiddle) ? space / 2 : space;
    // With height 100, line advance 20 and 3 lines, 40 pixels are left: middle gives 20 and bottom
    // 40. Text taller than the rectangle starts at its top.
    return offset > 0 ? core::ClampToInt(offset) : 0;
}

void CTextRender::Walk()
{
    const CFont& font = *m_Params.font;
    m_Params.cellHeight =
        float(int64_t(font.GetPixHeight()) + font.GetPaddingTop() + font.GetPaddingBottom());
    bool going = true;
    for (uint32_t i = 0; i < m_ModuleCount && going; ++i)
        going = m_Modules[i]->OnBegin(m_Params);
    int32_t y = VerticalOffset();
    uint32_t consumed = 0;
    // Lines are walked until every character is consumed or a module stops; empty text walks no
    // line.
    for (uint32_t line = 0; going && consumed < m_Params.length; ++line)
    {
        going = WalkLine(line, y, consumed);
        y = Advanced(y, LineAdvance(font));
    }
    // Every module gets OnEnd, even after one stopped the walk.
    for (uint32_t i = 0; i < m_ModuleCount; ++i)
        m_Modules[i]->OnEnd(m_Params);
}

bool CTextRender::WalkLine(uint32_t line, int32_t y, uint32_t& consumed)
{
    for (uint32_t i = 0; i < m_ModuleCount; ++i)
    {
        if (!m_Modules[i]->OnLineStart(m_Params, line, y))
            return false;
    }
    const CFont& font = *m_Params.font;
    const char16_t* start = m_Params.text + consumed;
    int32_t width = 0;
    uint32_t length = 0;
    uint32_t spaces = 0;
    BreakLine(start, m_Params.text + m_Params.length, width, length, spaces);
    const int64_t room = int64_t(m_Params.rect->width) - width;
    int32_t extra = 0;
    if ((m_Params.flags & kFlagJustify) && spaces > 2)
        extra = core::ClampToInt(std::max<int64_t>(room / (int64_t(spaces) - 1), 0));
    // Centre takes half the room and right all of it; a negative room, from a line wider than the
    // rectangle, places the line at 0.
    const int64_t offset = (m_Params.flags & kFlagCentre)  ? room / 2
                           : (m_Params.flags & kFlagRight) ? room
                                                           : 0;
    int32_t x = offset > 0 ? core::ClampToInt(offset) : 0;
    for (uint32_t i = 0; i < m_ModuleCount; ++i)
    {
        if (!m_Modules[i]->OnLine(m_Params, line, y, x, width))
            return false;
    }
    char16_t previous = 0;
    for (uint32_t i = 0; i < length; ++i)
    {
        CharInfo info;
        info.code = start[i];
        info.index = consumed + i;
        info.y = y;
        // A line feed reaches the modules with its glyph or an empty one but never advances. Other
        // characters without a glyph are not shown to the modules and advance nothing.
        if (info.code == kLineFeed)
            info.glyph = &GetGlyphOrEmpty(font, kLineFeed);
        else if ((info.glyph = font.FindGlyph(info.code)) != nullptr)
            x = Advanced(x, font.GetKerning(*info.glyph, previous));
        // x is taken after kerning, so the modules see where the glyph is drawn.
        info.x = x;
        if (info.glyph != nullptr)
        {
            for (uint32_t m = 0; m < m_ModuleCount; ++m)
            {
                if (!m_Modules[m]->OnChar(m_Params, info))
                    return false;
            }
        }
        if (info.glyph != nullptr && info.code != kLineFeed)
            x = Advanced(x, int64_t(info.glyph->m_Advance) + font.GetSymbolGap());
        if ((m_Params.flags & kFlagJustify) && info.code != kLineFeed && IsWhiteSpace(info.code))
            x = Advanced(x, extra);
        previous = info.code;
    }
    // Only a completed line advances the count; a module that stops ends the walk anyway.
    consumed += length;
    return true;
}

} // namespace mv::graphics
