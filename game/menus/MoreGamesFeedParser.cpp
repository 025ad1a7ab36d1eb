/*
 * Turns the feed file's bytes into titles, a picture path and link areas, using plain forward
 * string search on UTF-16 text. DecodeText normalises and caps the text. Parse pulls each key with
 * GetTagValue, then walks the links block with ParseNextLink, whose position argument advances
 * past each entry it consumes. Attribute numbers go through FindAttribute and ParseInteger, which
 * accept only bare decimal integers within the coordinate bound.
 */
#include "game/menus/MoreGamesFeedParser.h"

#include "core/TextConversion.h"


namespace game
{

namespace
{

constexpr char16_t kQuote = u'"';
constexpr std::u16string_view kLinkOpen = u"<URL";
constexpr std::u16string_view kLinkClose = u"</URL>";
// Larger coordinates than this mean nothing on a picture and would not survive the float.
constexpr long kMaxCoordinate = 1000000;

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A decimal integer, optionally negative, with nothing else around it.
bool ParseInteger(std::u16string_view text, float& value)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == u'-';
    if (negative)
        ++i;
    // Empty text and a lone "-" are both rejected here. A leading "+" or any space fails in the
    // loop below.
    if (i == text.size())
        return false;
    long number = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        number = number * 10 + (text[i] - u'0');
        // Checked after every digit, so number never exceeds 10 × 1000000 + 9 and the long cannot
        // overflow. For example, "1000001" fails on its last digit.
        if (number > kMaxCoordinate)
            return false;
    }
    value = static_cast<float>(negative ? -number : number);
    return true;
}

// The value of `name="..."` inside the tag text; the name must start the tag's text or follow a
// blank, so that "x" is not found inside another attribute's name.
bool FindAttribute(std::u16string_view tag, std::u16string_view name, float& value)
{
    std::u16string pattern(name);
    pattern += u'=';
    pattern += kQuote;
    for (size_t at = tag.find(pattern); at != std::u16string_view::npos; at = tag.find(pattern, at + 1))
    {
        // Example: in the tag text ` max="1" x="5"`, the search for `x="` first matches inside
        // max. That match follows 'a', so it is skipped, and the next match gives 5.
        if (at != 0 && !IsSpace(tag[at - 1]))
            continue;
        const size_t start = at + pattern.size();
        const size_t end = tag.find(kQuote, start);
        // An unclosed quote fails the attribute at once instead of trying later matches.
        if (end == std::u16string_view::npos)
            return false;
        // Only the first qualifying match is read. A bad value there fails the link even if a
        // later duplicate is valid.
        return ParseInteger(tag.substr(start, end - start), value);
    }
    return false;
}

} // namespace

std::u16string CMoreGamesFeedParser::DecodeText(const std::string& bytes)
{
    size_t start = 0;
    // A three-byte leading mark is skipped, so it never reaches the conversion.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    std::string text;
    text.reserve(bytes.size() - start);
    for (size_t i = start; i < bytes.size(); ++i)
    {
        // Only a CR directly followed by LF is dropped; a lone CR stays.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    std::u16string wide = mv::core::Utf8ToWide(text);
    // The cap is counted in UTF-16 units after conversion. If the cut leaves a high surrogate
    // without its partner, that half is removed too, leaving 8190 units.
    if (wide.size() > kMaxTextLength)
    {
        wide.resize(kMaxTextLength);
        if (IsHighSurrogate(wide.back()))
            wide.pop_back();
    }
    return wide;
}

std::u16string CMoreGamesFeedParser::GetTagValue(const std::u16string& text, const char16_t* key)
{
    // For the key "image" the tags are "<image>" and "</image>". An opening tag with attributes or
    // spaces does not match.
    const std::u16string open = std::u16string(u"<") + key + u">";
    const std::u16string close = std::u16string(u"</") + key + u">";
    const size_t openAt = text.find(open);
    if (openAt == std::u16string::npos)
        return std::u16string();
    const size_t start = openAt + open.size();
    // The closing tag is searched for only after the opening one. Nested tags of the same name
    // therefore end at the first close.
    const size_t closeAt = text.find(close, start);
    if (closeAt == std::u16string::npos)
        return std::u16string();
    return text.substr(start, closeAt - start);
}

bool CMoreGamesFeedParser::ParseNextLink(const std::u16string& links, size_t& pos, mv::core::CRectF& rect,
                                         std::u16string& url)
{
    url.clear();
    const size_t linkAt = links.find(kLinkOpen, pos);
    if (linkAt == std::u16string::npos)
        return false;
    const size_t tagStart = linkAt + kLinkOpen.size();
    // The tag ends at the first '>' after "<URL", even one inside an attribute value.
    const size_t tagEnd = links.find(u'>', tagStart);
    if (tagEnd == std::u16string::npos)
        return false;
    const std::u16string_view tag = std::u16string_view(links).substr(tagStart, tagEnd - tagStart);
    float values[4] = {};
    const char16_t* const names[4] = {u"x", u"y", u"width", u"height"};
    for (int i = 0; i < 4; ++i)
    {
        if (!FindAttribute(tag, names[i], values[i]))
            return false;
    }
    const size_t urlStart = tagEnd + 1;
    const size_t closeAt = links.find(kLinkClose, urlStart);
    // closeAt == urlStart rejects an empty URL, so each accepted link has some text.
    if (closeAt == std::u16string::npos || closeAt == urlStart)
        return false;
    url = links.substr(urlStart, closeAt - urlStart);
    rect = mv::core::CRectF(values[0], values[1], values[2], values[3]);
    // The next search begins just after this entry's "</URL>".
    pos = closeAt + kLinkClose.size();
    return true;
}

bool CMoreGamesFeedParser::Parse(const std::u16string& text, SMoreGamesFeedData& data)
{
    data = SMoreGamesFeedData();
    data.buttonTitle = GetTagValue(text, u"ButtonTitle");
    data.dialogTitle = GetTagValue(text, u"DialogTitle");
    data.image = GetTagValue(text, u"image");
    if (data.buttonTitle.empty() || data.dialogTitle.empty() || data.image.empty())
        return false;
    // The limit counts UTF-8 bytes: 100 characters of two bytes each count as 200.
    if (mv::core::WideToUtf8(data.image).size() > kMaxImagePathLength)
        return false;
    const std::u16string links = GetTagValue(text, u"links");
    if (links.empty())
        return false;
    CMoreGamesLinks& block = data.links;
    size_t pos = 0;
    // The loop stops at kMaxLinks or at the first malformed entry. Links after a bad one are
    // dropped, but the feed still passes if any came before it. The count is checked before
    // indexing, so the arrays are never indexed at kMaxLinks.
    while (block.count < CMoreGamesLinks::kMaxLinks &&
           ParseNextLink(links, pos, block.rects[block.count], block.urls[block.count]))
        ++block.count;
    return block.count > 0;
}

} // namespace game
