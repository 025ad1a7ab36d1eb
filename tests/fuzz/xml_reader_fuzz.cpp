#include "core/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using mv::core::SXmlElement;

// The handlers touch every byte they are given, so the sanitizer sees any name, value or text
// that reaches outside the input or the scratch buffer.
unsigned g_Sum = 0;

void Touch(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        g_Sum += static_cast<unsigned char>(text[i]);
}

void OnElement(void*, SXmlElement* elements, int depth)
{
    for (int i = 0; i <= depth; ++i)
        Touch(elements[i].m_Name, elements[i].m_NameLength);
}

void OnAttribute(void*, SXmlElement* elements, int depth, const char* name, size_t nameLength,
                 const char* value, size_t valueLength, bool)
{
    Touch(elements[depth].m_Name, elements[depth].m_NameLength);
    Touch(name, nameLength);
    Touch(value, valueLength);
}

void OnText(void*, SXmlElement* elements, int depth, bool)
{
    Touch(elements[depth].m_Text, elements[depth].m_TextLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy: a read one byte past the document is caught.
    std::vector<char> bytes(size);
    if (size > 0)
        memcpy(bytes.data(), data, size);
    mv::core::CXmlParser::Parse(bytes.data(), bytes.size(), nullptr, OnElement, OnAttribute, OnElement,
                                OnElement, OnText);
    return 0;
}
