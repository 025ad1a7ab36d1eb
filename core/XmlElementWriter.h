#pragma once

namespace mv::core
{

class CXmlWriter;

// One element being written: "<name " then attributes, closed by Close or the destructor.
// The name is not copied and must stay valid until the element is closed.
class CXmlElementWriter
{
public:
    CXmlElementWriter(CXmlWriter& writer, const char* name);
    // A child element: ends the parent's start tag first when it has no content yet.
    CXmlElementWriter(CXmlElementWriter& parent, const char* name);
    ~CXmlElementWriter();
    CXmlElementWriter(const CXmlElementWriter&) = delete;
    CXmlElementWriter& operator=(const CXmlElementWriter&) = delete;

    // Writes name="value" and a space; both forms escape the value, the wide one after
    // converting it to UTF-8.
    void WriteAttribute(const char* name, const char* value);
    void WriteAttribute(const char* name, const char16_t* value);

    // Writes the end of the element ("/>" or "</name>" with a line break); later calls do nothing.
    void Close();

private:
    void WriteOpen();
    void BeginContent();
    void BeginAttribute(const char* name);

    CXmlWriter& m_Writer;
    const char* m_Name;
    bool m_ContentBegun = false;
    bool m_Closed = false;
};

} // namespace mv::core
