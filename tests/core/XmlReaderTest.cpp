/*
 * Tests the callback XML reader. CXmlParser::Parse walks a buffer of given length, calls start,
 * attribute, tag-end, end and text callbacks with a record array indexed by depth, and returns 1
 * on success and 0 on failure. The recorder callbacks turn each event into a short word, so whole
 * sequences compare as strings. Cases cover event order, reference decoding, the UTF-8 flag,
 * per-element records, absent callbacks, elements left open, the depth limit and the log lines
 * broken input writes.
 */
#include "core/XmlReader.h"
#include "core/Log.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CXmlParser;
using mv::core::SXmlElement;

// Writes every event as a short word: "<name@depth" start, "name=value" attribute, ">" end of the
// start tag, "text@depth:..." text, "/name@depth" end.
struct SRecorder
{
    std::vector<std::string> events;
    // The flag passed with the latest attribute or text event.
    bool utf8 = false;
    // Set if an end event still sees the element's text; every sequence case expects it clear.
    bool textOutsideEvent = false;
};

std::string Name(const SXmlElement& element)
{
    // Only m_NameLength bytes belong to the name, so it is copied by length.
    return std::string(element.m_Name, element.m_NameLength);
}

void OnStart(void* user, SXmlElement* elements, int depth)
{
    // elements[depth] is the element being started; shallower indexes hold its open ancestors.
    static_cast<SRecorder*>(user)->events.push_back("<" + Name(elements[depth]) + "@" +
                                                    std::to_string(depth));
}

void OnAttribute(void* user, SXmlElement*, int, const char* name, size_t nameLength, const char* value,
                 size_t valueLength, bool utf8)
{
    auto* recorder = static_cast<SRecorder*>(user);
    recorder->events.push_back(std::string(name, nameLength) + "=" + std::string(value, valueLength));
    recorder->utf8 = utf8;
}

void OnTagEnd(void* user, SXmlElement*, int)
{
    static_cast<SRecorder*>(user)->events.push_back(">");
}

void OnEnd(void* user, SXmlElement* elements, int depth)
{
    auto* recorder = static_cast<SRecorder*>(user);
    recorder->events.push_back("/" + Name(elements[depth]) + "@" + std::to_string(depth));
    if (elements[depth].m_Text)
        recorder->textOutsideEvent = true;
}

void OnText(void* user, SXmlElement* elements, int depth, bool utf8)
{
    auto* recorder = static_cast<SRecorder*>(user);
    const SXmlElement& element = elements[depth];
    recorder->events.push_back("text@" + std::to_string(depth) + ":" +
                               std::string(element.m_Text, element.m_TextLength));
    recorder->utf8 = utf8;
}

struct SResult
{
    int result;
    std::string events;
    SRecorder recorder;
};

SResult Parse(const std::string& document)
{
    SResult out;
    // A copy of exactly the document's size, so the sanitizer sees any read past its end.
    std::vector<char> bytes(document.begin(), document.end());
    out.result = CXmlParser::Parse(bytes.data(), bytes.size(), &out.recorder, OnStart, OnAttribute, OnTagEnd,
                                   OnEnd, OnText);
    for (const auto& event : out.recorder.events)
        out.events += (out.events.empty() ? "" : " ") + event;
    return out;
}

const std::string kDecl = "<?xml version=\"1.0\"?>";
const std::string kUtf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

struct SCase
{
    std::string document;
    int result;
    std::string events;
};

TEST(XmlReader, EventSequences)
{
    // Text events come only for elements with no tag inside, comments included, and <a></a> gets
    // an empty text. A name stops at '-', so my-item reads as my with an attribute item. Both
    // '</>' and a mismatched end tag close the open element, '</>' with no end or text event.
    // After the declaration, '<?pi ...?>' opens an element that stays open.
    const SCase cases[] = {
        {kDecl + "<a/>", 1, "<a@0 > /a@0"},
        {kDecl + "\n<a>x<b/>y</a>", 1, "<a@0 > <b@1 > /b@1 /a@0"},
        {kDecl + "<a>x<!-- c -->y</a>", 1, "<a@0 > /a@0"},
        {kDecl + "<a><b>hi</b></a>", 1, "<a@0 > <b@1 > text@1:hi /b@1 /a@0"},
        {kDecl + "<a k=\"1\" m = '2'>t</a>", 1, "<a@0 k=1 m=2 > text@0:t /a@0"},
        {kDecl + "<a v='say \"hi\"' w=\"it's\"/>", 1, "<a@0 v=say \"hi\" w=it's > /a@0"},
        {kDecl + "<my-item x='1'/>", 1, "<my@0 item=1 > /my@0"},
        {kDecl + "<a><b>t</></a>", 1, "<a@0 > <b@1 > /a@0"},
        {kDecl + "<a></a>", 1, "<a@0 > text@0: /a@0"},
        {kDecl + "<a/><b/>", 1, "<a@0 > /a@0 <b@0 > /b@0"},
        {kDecl + "<a>x</wrong>", 1, "<a@0 > text@0:x /a@0"},
        {kDecl + "<!-- only --><a/>", 1, "<a@0 > /a@0"},
        {kDecl + "<?pi x='1'?><a/>", 1, "<pi@0 x=1 > <a@1 > /a@1"},
        {kDecl + "<a/x><b/>", 1, "<a@0 >"},
        {kDecl, 1, ""},
        // The first tag is the declaration, even when it is an element.
        {"<root xml='1'><a/>", 1, "<a@0 > /a@0"},
        {"<root><a/></root>", 0, ""},
        {"no tag at all", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases)
    {
        const SResult r = Parse(c.document);
        EXPECT_EQ(r.result, c.result) << c.document;
        EXPECT_EQ(r.events, c.events) << c.document;
        EXPECT_FALSE(r.recorder.textOutsideEvent) << c.document;
    }
}

TEST(XmlReader, DecodesReferencesInValuesAndTexts)
{
    // Decimal &#65; and hex &#x41; decode, but &#x4a; with lowercase hex digits stays as written;
    // the five named references decode in values and texts alike.
    const SCase cases[] = {
        {kDecl + "<a>&#65;&#x41;</a>", 1, "<a@0 > text@0:AA /a@0"},
        {kDecl + "<a>&#x4a;</a>", 1, "<a@0 > text@0:&#x4a; /a@0"},
        {kDecl + "<a v='&lt;&gt;&amp;&quot;&apos;'/>", 1, "<a@0 v=<>&\"' > /a@0"},
        {kDecl + "<a v='&#x0A;&#9;&#x7E;'/>", 1, "<a@0 v=\n\t~ > /a@0"},
        // Unknown forms stay as written.
        {kDecl + "<a v='&bogus; &#123; &#; &#x; & &lt'/>", 1, "<a@0 v=&bogus; &#123; &#; &#x; & &lt > /a@0"},
        {kDecl + "<a>a&amp;b</a>", 1, "<a@0 > text@0:a&b /a@0"},
        {kDecl + "<a>&amp;</a>", 1, "<a@0 > text@0:& /a@0"},
    };
    for (const auto& c : cases)
    {
        const SResult r = Parse(c.document);
        EXPECT_EQ(r.result, c.result) << c.document;
        EXPECT_EQ(r.events, c.events) << c.document;
    }
}

TEST(XmlReader, Utf8ModeKeepsSequencesWhole)
{
    // In UTF-8 mode the multi-byte value passes through whole and references still decode.
    const SResult r = Parse(kUtf8Decl + "<a v='\xE2\x82\xAC'>a&amp;b</a>");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.events, "<a@0 v=\xE2\x82\xAC > text@0:a&b /a@0");
    EXPECT_TRUE(r.recorder.utf8);

    EXPECT_FALSE(Parse(kDecl + "<a v='1'/>").recorder.utf8);
    // The encoding must read exactly UTF-8 or utf-8; the mixed-case Utf-8 leaves the flag off.
    EXPECT_TRUE(Parse("<?xml encoding='utf-8'?><a v='1'/>").recorder.utf8);
    EXPECT_FALSE(Parse("<?xml encoding='Utf-8'?><a v='1'/>").recorder.utf8);
}

TEST(XmlReader, DecodedTextIsZeroTerminatedAndRecordsKeepCallerWords)
{
    struct SState
    {
        bool terminated = false;
        size_t length = 0;
        int parentSeen = 0;
        int staleSeen = 0;
    } state;
    auto onStart = [](void* user, SXmlElement* elements, int depth)
    {
        auto* s = static_cast<SState*>(user);
        // A freshly started record must have m_User and both m_Spare words at zero, even at depth
        // 1, where a's record held 7 and 9 before b started.
        if (elements[depth].m_User || elements[depth].m_Spare[0] || elements[depth].m_Spare[1])
            ++s->staleSeen;
        // Counts starts whose parent record still holds what its own start stored: a and b under r
        // make 2, while s at depth 0 is not counted.
        if (depth > 0 && elements[depth - 1].m_User == s)
            ++s->parentSeen;
        elements[depth].m_User = s;
        elements[depth].m_Spare[0] = 7;
        elements[depth].m_Spare[1] = 9;
    };
    auto onText = [](void* user, SXmlElement* elements, int depth, bool)
    {
        auto* s = static_cast<SState*>(user);
        s->length = elements[depth].m_TextLength;
        // The decoded text x<y is 3 bytes and must be followed by a zero byte.
        s->terminated = elements[depth].m_Text[s->length] == '\0';
    };
    const std::string doc = kDecl + "<r><a>x&lt;y</a><b/></r><s/>";
    EXPECT_EQ(CXmlParser::Parse(doc.data(), doc.size(), &state, onStart, nullptr, nullptr, nullptr, onText),
              1);
    EXPECT_TRUE(state.terminated);
    EXPECT_EQ(state.length, 3u);
    EXPECT_EQ(state.parentSeen, 2);
    EXPECT_EQ(state.staleSeen, 0);
}

TEST(XmlReader, AbsentEventsAreSkipped)
{
    const std::string doc = kDecl + "<a x='1'>t&amp;</a><b/>";
    // A null user pointer and no callbacks at all still read the document to its end with result
    // 1.
    EXPECT_EQ(CXmlParser::Parse(doc.data(), doc.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              1);
}

// What is still open where the input ends tells a document cut short between tags, also when
// '</>' closed an element without an event.
TEST(XmlReader, ElementsStillOpenAtTheEndAreCounted)
{
    const struct
    {
        std::string document;
        int open;
    } cases[] = {
        {kDecl + "<a><b/></a>", 0},    {kDecl + "<a><b>t</></a>", 0},
        {kDecl + "<a><b>t</b></>", 0}, {kDecl + "<a><b>t</b>", 1},
        {kDecl + "<a><b>t</>", 1},     {kDecl + "<a><b>", 2},
        {kDecl + "<a></a><b><c/>", 1}, {kDecl, 0},
    };
    for (const auto& c : cases)
    {
        int open = -1;
        // The ninth argument receives how many elements are still open where the input ends:
        // <a><b>t</> leaves a open for 1, and after a closed a, <b><c/> leaves b open.
        EXPECT_EQ(CXmlParser::Parse(c.document.data(), c.document.size(), nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, &open),
                  1)
            << c.document;
        EXPECT_EQ(open, c.open) << c.document;
    }
}

std::string Nested(int depth)
{
    std::string doc = kDecl;
    for (int i = 0; i < depth; ++i)
        doc += "<e>";
    for (int i = 0; i < depth; ++i)
        doc += "</e>";
    return doc;
}

TEST(XmlReader, SixtyFourLevelsAreRead)
{
    // kMaxDepth levels nest fine; the innermost sits at depth 63 and, holding no tag, gets an
    // empty text event.
    const SResult r = Parse(Nested(CXmlParser::kMaxDepth));
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(r.events.find("<e@63 > text@63: /e@63"), std::string::npos);
}

// Profiles and settings are files the player can edit: broken input stops the reading with a log
// line and result 0, and the events read before it stay.
TEST(XmlReader, BrokenInputStopsWithALogLine)
{
    // One level past kMaxDepth, an end tag that closes nothing, a declaration over 255 bytes,
    // input ending inside a tag, attribute, comment or end tag, and a UTF-8 sequence cut short
    // each end the reading with 0.
    const SCase cases[] = {
        {Nested(CXmlParser::kMaxDepth + 1), 0, ""},
        {kDecl + "<a/></a>", 0, "<a@0 > /a@0"},
        {kDecl + "</>", 0, ""},
        {"<?xml" + std::string(300, ' ') + "?><a/>", 0, ""},
        {kDecl + "<a", 0, ""},
        {kDecl + "<", 0, ""},
        {kDecl + "< ", 0, ""},
        {kDecl + "<a x", 0, "<a@0"},
        {kDecl + "<a x='1", 0, "<a@0"},
        {kDecl + "<a x='1'", 0, "<a@0 x=1"},
        {kDecl + "<a/", 0, "<a@0 >"},
        {kDecl + "<!-- c", 0, ""},
        {kDecl + "<!--->", 0, ""},
        {kDecl + "<a>t</a", 0, "<a@0 >"},
        {kUtf8Decl + "<a x='\xE2\x82'/>", 0, "<a@0"},
    };
    mvtest::CTempDir dir;
    const std::string logPath = dir.File("log.mvlog");
    auto& log = mv::core::CLog::Instance();
    // The log goes to a temporary file so its lines can be read back after Close.
    log.Open(logPath);
    for (const auto& c : cases)
    {
        const SResult r = Parse(c.document);
        EXPECT_EQ(r.result, c.result) << c.document;
        // Only the events up to the stop are compared, as a prefix of what was recorded.
        EXPECT_EQ(r.events.substr(0, c.events.size()), c.events) << c.document;
    }
    log.Close();
    const std::string text = mvtest::ReadFileBytes(logPath);
    // Each check looks for a substring, so one matching line per message is enough.
    EXPECT_NE(text.find("[core][3]: XML reading stopped at byte"), std::string::npos);
    EXPECT_NE(text.find("elements nest deeper than 64"), std::string::npos);
    EXPECT_NE(text.find("an end tag closes no element"), std::string::npos);
    EXPECT_NE(text.find("XML declaration longer than 255 bytes"), std::string::npos);
    EXPECT_NE(text.find("the input ends inside a comment"), std::string::npos);
}

} // namespace
