/*
 * Reads an XML document in one forward pass and reports it through function-pointer events instead
 * of building a tree. Parse sets up a CReader, which checks the declaration, then jumps from one
 * '<' to the next and dispatches to an end tag, a comment or a start tag with its attributes. Open
 * elements live in fixed arrays indexed by depth: each one's record, where its text begins and
 * whether it may still get a text event. Text is never scanned on the way; it is taken as the span
 * between its start and end tags, with references decoded into one reused scratch buffer.
 */
#include "core/XmlReader.h"

#include "core/Log.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace mv::core
{

namespace
{

const char* const kChannel = "core";

// Name bytes are ASCII letters, digits and '_' only; any other byte ends a name.
bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Length of the UTF-8 sequence that begins with `lead`; stray bytes count as one.
size_t SequenceLength(char c)
{
    // Example: 0xC3 gives 2 and 0xE2 gives 3; continuation bytes (0x80 to 0xBF), 0xC0, 0xC1 and
    // 0xF5 upward give 1, so a broken sequence is passed one byte at a time.
    const auto lead = static_cast<unsigned char>(c);
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "&#65;" or "&#x41;": one or two digits, upper-case hexadecimal only.
bool MatchNumericReference(std::string_view text, char& byte, size_t& used)
{
    if (text.size() < 3 || text[1] != '#')
        return false;
    const bool hex = text[2] == 'x';
    size_t i = hex ? 3 : 2;
    int value = 0;
    int digits = 0;
    // At most two digits are read: "&#65;" gives 65 with used 5, "&#x41;" gives 65 with used 6,
    // and "&#123;" fails because the byte after two digits is not ';', so the decoder keeps it as
    // written.
    for (; i < text.size() && digits < 2; ++i, ++digits)
    {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + digit;
    }
    if (digits == 0 || i >= text.size() || text[i] != ';')
        return false;
    byte = static_cast<char>(value);
    used = i + 1;
    return true;
}

// `text` begins with '&'; gives the byte a reference stands for and how many bytes it spans.
bool MatchReference(std::string_view text, char& byte, size_t& used)
{
    static const struct
    {
        std::string_view written;
        char byte;
    } named[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& entry : named)
    {
        // substr clamps to the text's length, so a reference cut off by the end of the text simply
        // fails to match.
        if (text.substr(0, entry.written.size()) == entry.written)
        {
            byte = entry.byte;
            used = entry.written.size();
            return true;
        }
    }
    return MatchNumericReference(text, byte, used);
}

struct SHandlers
{
    XmlElementEvent onStartElement;
    XmlAttributeEvent onAttribute;
    XmlElementEvent onStartTagEnd;
    XmlElementEvent onEndElement;
    XmlTextEvent onText;
};

// Continue reads on, Done stops with success (Read returns 1) and Broken stops with failure (Read
// returns 0).
enum class EStep
{
    Continue,
    Done,
    Broken,
};

// The state of one Parse call.
class CReader
{
public:
    CReader(const char* data, size_t size, void* user, const SHandlers& handlers)
        : m_Data(data), m_Size(size), m_User(user), m_Handlers(handlers)
    {
    }

    int Read();
    int GetDepth() const { return m_Depth; }

private:
    bool ReadDeclaration();
    EStep ReadTag();
    EStep ReadEndTag();
    EStep SkipComment();
    EStep ReadStartTag();
    EStep EndStartTag();
    EStep ReadAttribute();
    void DeliverText(size_t begin, size_t end);
    std::string_view Decode(std::string_view raw);
    std::string_view DecodeIfNeeded(std::string_view raw);
    bool AtEnd() const { return m_Pos >= m_Size; }
    char Current() const { return m_Data[m_Pos]; }
    EStep Fail(const char* reason);

    const char* m_Data;
    size_t m_Size;
    void* m_User;
    SHandlers m_Handlers;
    size_t m_Pos = 0;
    int m_Depth = 0;
    // Set from the declaration; it makes values and texts step over UTF-8 sequences whole and is
    // passed on to the attribute and text events.
    bool m_Utf8 = false;
    SXmlElement m_Elements[CXmlParser::kMaxDepth] = {};
    // Where each open element's text begins, and whether it still has one (no child, no comment).
    size_t m_TextStart[CXmlParser::kMaxDepth] = {};
    bool m_HasText[CXmlParser::kMaxDepth] = {};
    // Holds the last decoded value or text; each decode overwrites it.
    std::vector<char> m_Scratch;
};

int CReader::Read()
{
    if (!ReadDeclaration())
        return 0;
    for (;;)
    {
        const void* open = memchr(m_Data + m_Pos, '<', m_Size - m_Pos);
        // Running out of '<' is a normal end even with elements still open; Parse reports how many
        // through openAtEnd.
        if (!open)
            return 1;
        m_Pos = static_cast<const char*>(open) - m_Data + 1;
        const EStep step = ReadTag();
        if (step == EStep::Done)
            return 1;
        if (step == EStep::Broken)
            return 0;
    }
}

bool CReader::ReadDeclaration()
{
    const void* close = memchr(m_Data, '>', m_Size);
    if (!close)
        return false;
    const size_t length = static_cast<const char*>(close) - m_Data + 1;
    // A first '>' more than 255 bytes in fails with a log line; a missing '>' or a declaration
    // without "xml" fails without one.
    if (length > CXmlParser::kMaxDeclaration)
    {
        CLog::Instance().Write(kChannel, 3, "XML declaration longer than %zu bytes",
                               CXmlParser::kMaxDeclaration);
        return false;
    }
    const std::string_view declaration(m_Data, length);
    if (declaration.find("xml") == std::string_view::npos)
        return false;
    // Example: '<?xml version="1.0" encoding="UTF-8"?>' spans 38 bytes and sets m_Utf8; any other
    // spelling of the encoding leaves it false.
    m_Utf8 = declaration.find("utf-8") != std::string_view::npos ||
             declaration.find("UTF-8") != std::string_view::npos;
    m_Pos = length;
    return true;
}

// m_Pos is just after a '<'.
EStep CReader::ReadTag()
{
    if (AtEnd())
        return Fail("the input ends inside a tag");
    if (Current() == '/')
    {
        ++m_Pos;
        return ReadEndTag();
    }
    // Elements with children or comments get no text event.
    if (m_Depth > 0)
        m_HasText[m_Depth - 1] = false;
    if (std::string_view(m_Data + m_Pos, m_Size - m_Pos).starts_with("!--"))
        return SkipComment();
    return ReadStartTag();
}

// m_Pos is just after "</". The name in the end tag is not compared with the start tag's.
EStep CReader::ReadEndTag()
{
    const void* close = memchr(m_Data + m_Pos, '>', m_Size - m_Pos);
    if (!close)
        return Fail("the input ends inside an end tag");
    if (m_Depth == 0)
        return Fail("an end tag closes no element");
    --m_Depth;
    // "</>" closes the element without events.
    if (Current() != '>')
    {
        if (m_HasText[m_Depth] && m_Handlers.onText)
            DeliverText(m_TextStart[m_Depth], m_Pos - 2);
        if (m_Handlers.onEndElement)
            m_Handlers.onEndElement(m_User, m_Elements, m_Depth);
    }
    m_Pos = static_cast<const char*>(close) - m_Data + 1;
    return EStep::Continue;
}

EStep CReader::SkipComment()
{
    const std::string_view rest(m_Data + m_Pos + 3, m_Size - m_Pos - 3);
    const size_t end = rest.find("-->");
    if (end == std::string_view::npos)
        return Fail("the input ends inside a comment");
    // Example: with m_Pos at the '!' of "<!--a-->", end is 1 and m_Pos moves 7 bytes to just past
    // the '>'.
    m_Pos += 3 + end + 3;
    return EStep::Continue;
}

// m_Pos is just after '<'. Bytes before the name ("?", "!", spaces) are skipped, so processing
// instructions and declarations read as elements named by their letters.
EStep CReader::ReadStartTag()
{
    // The check comes before anything is written to the depth-indexed arrays, which hold 64
    // entries.
    if (m_Depth >= CXmlParser::kMaxDepth)
        return Fail("elements nest deeper than 64");
    while (!AtEnd() && !IsNameChar(Current()))
        ++m_Pos;
    const size_t nameStart = m_Pos;
    while (!AtEnd() && IsNameChar(Current()))
        ++m_Pos;
    if (AtEnd())
        return Fail("the input ends inside a tag");
    SXmlElement& element = m_Elements[m_Depth];
    // Zeroing also clears m_User, so a new element never inherits the record of a closed sibling
    // at this depth.
    element = SXmlElement{};
    element.m_Name = m_Data + nameStart;
    element.m_NameLength = m_Pos - nameStart;
    // Stays false unless the start tag ends with '>', so a "/>" element gets no text event.
    m_HasText[m_Depth] = false;
    if (m_Handlers.onStartElement)
        m_Handlers.onStartElement(m_User, m_Elements, m_Depth);
    for (;;)
    {
        while (!AtEnd() && !IsNameChar(Current()) && Current() != '/' && Current() != '>')
            ++m_Pos;
        if (AtEnd())
            return Fail("the input ends inside a tag");
        if (Current() == '/' || Current() == '>')
            return EndStartTag();
        const EStep step = ReadAttribute();
        if (step != EStep::Continue)
            return step;
    }
}

// m_Pos is at the '/' or '>' after the last attribute.
EStep CReader::EndStartTag()
{
    if (m_Handlers.onStartTagEnd)
        m_Handlers.onStartTagEnd(m_User, m_Elements, m_Depth);
    if (Current() == '>')
    {
        ++m_Pos;
        m_TextStart[m_Depth] = m_Pos;
        m_HasText[m_Depth] = true;
        ++m_Depth;
        return EStep::Continue;
    }
    if (m_Pos + 1 >= m_Size)
        return Fail("the input ends inside a tag");
    if (m_Data[m_Pos + 1] != '>')
        return EStep::Done;
    // A "/>" element closes at once at its own depth, so m_Depth does not change.
    if (m_Handlers.onEndElement)
        m_Handlers.onEndElement(m_User, m_Elements, m_Depth);
    m_Pos += 2;
    return EStep::Continue;
}

// m_Pos is at the first byte of an attribute name. The '=' and spaces before the value are skipped
// with whatever else lies before the opening quote.
EStep CReader::ReadAttribute()
{
    const size_t nameStart = m_Pos;
    while (!AtEnd() && IsNameChar(Current()))
        ++m_Pos;
    const std::string_view name(m_Data + nameStart, m_Pos - nameStart);
    // Everything up to the first quote of either kind is skipped, so the '=' is never checked.
    while (!AtEnd() && Current() != '"' && Current() != '\'')
        ++m_Pos;
    if (AtEnd())
        return Fail("the input ends inside an attribute");
    // The value ends at the same quote it began with, so the other kind may appear inside it.
    const char quote = Current();
    const size_t valueStart = ++m_Pos;
    // A multi-byte UTF-8 sequence is stepped over whole.
    while (!AtEnd() && Current() != quote)
        m_Pos += m_Utf8 ? SequenceLength(Current()) : 1;
    if (AtEnd())
        return Fail("the input ends inside an attribute value");
    // Without '&' the value points into the input and is not zero-terminated; with one, it points
    // into the scratch buffer until the next decode.
    const std::string_view value = DecodeIfNeeded(std::string_view(m_Data + valueStart, m_Pos - valueStart));
    ++m_Pos;
    if (m_Handlers.onAttribute)
        m_Handlers.onAttribute(m_User, m_Elements, m_Depth, name.data(), name.size(), value.data(),
                               value.size(), m_Utf8);
    return EStep::Continue;
}

void CReader::DeliverText(size_t begin, size_t end)
{
    SXmlElement& element = m_Elements[m_Depth];
    const std::string_view text = DecodeIfNeeded(std::string_view(m_Data + begin, end - begin));
    element.m_Text = text.data();
    element.m_TextLength = text.size();
    m_Handlers.onText(m_User, m_Elements, m_Depth, m_Utf8);
    element.m_Text = nullptr;
    element.m_TextLength = 0;
}

std::string_view CReader::DecodeIfNeeded(std::string_view raw)
{
    if (raw.find('&') == std::string_view::npos)
        return raw;
    return Decode(raw);
}

// Decodes the references of `raw` into the scratch buffer, followed by a zero byte. The result is
// never longer than the input; an '&' that begins no known reference is kept as it is.
std::string_view CReader::Decode(std::string_view raw)
{
    // The buffer grows to at least 128 bytes and never shrinks, so later short decodes reuse it.
    if (m_Scratch.size() < raw.size() + 1)
        m_Scratch.resize(std::max<size_t>(raw.size() + 1, 128));
    char* out = m_Scratch.data();
    size_t length = 0;
    for (size_t i = 0; i < raw.size();)
    {
        char byte = 0;
        size_t used = 0;
        // Each reference spans at least 4 bytes ("&lt;", "&#1;") and yields one, which keeps the
        // output within the input's length; the extra byte of the buffer takes the zero.
        if (raw[i] == '&' && MatchReference(raw.substr(i), byte, used))
        {
            out[length++] = byte;
            i += used;
            continue;
        }
        // The copy is clamped to the bytes left, so a sequence cut off by the end is copied short
        // instead of read past the view.
        const size_t n = m_Utf8 ? std::min(SequenceLength(raw[i]), raw.size() - i) : 1;
        memcpy(out + length, raw.data() + i, n);
        length += n;
        i += n;
    }
    out[length] = '\0';
    return std::string_view(out, length);
}

EStep CReader::Fail(const char* reason)
{
    CLog::Instance().Write(kChannel, 3, "XML reading stopped at byte %zu: %s", m_Pos, reason);
    return EStep::Broken;
}

} // namespace

int CXmlParser::Parse(const char* data, size_t size, void* user, XmlElementEvent onStartElement,
                      XmlAttributeEvent onAttribute, XmlElementEvent onStartTagEnd,
                      XmlElementEvent onEndElement, XmlTextEvent onText, int* openAtEnd)
{
    // openAtEnd is zeroed first, so it reads 0 when null or empty input returns 0 without a log
    // line.
    if (openAtEnd)
        *openAtEnd = 0;
    if (!data || size == 0)
        return 0;
    CReader reader(data, size, user, {onStartElement, onAttribute, onStartTagEnd, onEndElement, onText});
    const int result = reader.Read();
    if (openAtEnd)
        *openAtEnd = reader.GetDepth();
    return result;
}

char XmlLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool XmlNameIs(const char* name, size_t length, const char* lower)
{
    // The length check first keeps the loop inside both strings; example: "Profile" with length 7
    // matches "profile", while "Profiles" does not.
    if (length != std::strlen(lower))
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (XmlLower(name[i]) != lower[i])
            return false;
    }
    return true;
}

} // namespace mv::core
