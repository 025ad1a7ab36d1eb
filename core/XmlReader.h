#pragma once

#include <cstddef>
#include <cstdint>

namespace mv::core
{

// One open element while a document is read; the records of all open elements form an array
// indexed by depth (the document element has depth 0), so a handler can look at its ancestors.
struct SXmlElement
{
    // The element's name, pointing into the input (not zero-terminated).
    const char* m_Name = nullptr;
    size_t m_NameLength = 0;
    // Free for the caller (for example the object it built for this element); zeroed at the start tag.
    void* m_User = nullptr;
    uintptr_t m_Spare[2] = {};
    // The element's text; set only while the text event runs.
    const char* m_Text = nullptr;
    size_t m_TextLength = 0;
};

// Event handlers of CXmlParser::Parse. `user` is the pointer given to Parse, `elements` the record
// array and `depth` the index of the element the event is about.
using XmlElementEvent = void (*)(void* user, SXmlElement* elements, int depth);
using XmlAttributeEvent = void (*)(void* user, SXmlElement* elements, int depth, const char* name,
                                   size_t nameLength, const char* value, size_t valueLength, bool utf8);
using XmlTextEvent = void (*)(void* user, SXmlElement* elements, int depth, bool utf8);

// Event-driven reader for the subset of XML the program's own files use. It builds no tree and
// copies nothing: raw names, values and texts point into the input; values and texts that hold
// entity references are decoded into a scratch buffer that is valid only during the event.
class CXmlParser
{
public:
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxDeclaration = 255;

    // Reads the document `data` of `size` bytes and runs the events (each may be null):
    // onStartElement after a start tag's name; onAttribute per attribute; onStartTagEnd after the
    // last attribute; onEndElement for '/>' and for an end tag; onText before onEndElement of an
    // element with neither child elements nor comments. Returns 1 when the document was read and 0
    // when it has no declaration or is broken (then the events already run stay run and a line is
    // logged). `openAtEnd`, when given, receives the number of elements still open where the input
    // ended ('</>' closes one without an event, so a caller cannot count them from the events).
    static int Parse(const char* data, size_t size, void* user, XmlElementEvent onStartElement,
                     XmlAttributeEvent onAttribute, XmlElementEvent onStartTagEnd,
                     XmlElementEvent onEndElement, XmlTextEvent onText, int* openAtEnd = nullptr);
};

// ASCII lower case, for element and attribute names.
char XmlLower(char c);
// Whole-name comparison of an element or attribute name without regard to case; `lower` is lowercase.
bool XmlNameIs(const char* name, size_t length, const char* lower);

} // namespace mv::core
