/*
 * Writes one XML element to a shared CXmlWriter in stages: the constructor writes "<name ",
 * attributes go inside that open start tag, the first child ends the tag with ">" and a line
 * break, and Close picks "/>" or "</name>" by whether content began. A child built from its parent
 * ends the parent's tag before its own begins.
 */
#include "core/XmlElementWriter.h"

#include "core/TextConversion.h"
#include "core/XmlWriter.h"

namespace mv::core
{

CXmlElementWriter::CXmlElementWriter(CXmlWriter& writer, const char* name) : m_Writer(writer), m_Name(name)
{
    WriteOpen();
}

CXmlElementWriter::CXmlElementWriter(CXmlElementWriter& parent, const char* name)
    : m_Writer(parent.m_Writer), m_Name(name)
{
    parent.BeginContent();
    WriteOpen();
}

CXmlElementWriter::~CXmlElementWriter()
{
    Close();
}

void CXmlElementWriter::WriteOpen()
{
    m_Writer.Write("<");
    m_Writer.Write(m_Name);
    m_Writer.Write(" ");
}

void CXmlElementWriter::BeginContent()
{
    // A second child finds the start tag already ended and writes nothing.
    if (m_ContentBegun)
        return;
    m_Writer.Write(">\n");
    m_ContentBegun = true;
}

// Narrow values are escaped too: a quote or '<' in a name the player typed must not break the file.
void CXmlElementWriter::WriteAttribute(const char* name, const char* value)
{
    // Escaping runs before anything is written, and a null value becomes an empty attribute value.
    const std::string escaped = XmlEscape(value ? value : "");
    BeginAttribute(name);
    m_Writer.Write(escaped.data(), static_cast<ptrdiff_t>(escaped.size()));
    m_Writer.Write("\" ");
}

void CXmlElementWriter::WriteAttribute(const char* name, const char16_t* value)
{
    BeginAttribute(name);
    m_Writer.WriteEscaped(value);
    m_Writer.Write("\" ");
}

void CXmlElementWriter::BeginAttribute(const char* name)
{
    m_Writer.Write(name);
    m_Writer.Write("=\"");
}

void CXmlElementWriter::Close()
{
    if (m_Closed)
        return;
    m_Closed = true;
    if (m_ContentBegun)
    {
        m_Writer.Write("</");
        m_Writer.Write(m_Name);
        m_Writer.Write(">\n");
    }
    else
        m_Writer.Write("/>\n");
}

} // namespace mv::core
