#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mv::core
{
class CSettingsGroup;
}

namespace qe
{

// A compiled quest image kept for the whole run: read from its dump or, when there is none or it
// is damaged, compiled from the quest document. The bytes are copied and checked whole by the owner's reader
// before they are kept; the owner's records point into them.
class CCompiledImage
{
public:
    CCompiledImage(const CCompiledImage&) = delete;
    CCompiledImage& operator=(const CCompiledImage&) = delete;

    // Drops what was loaded, then reads the dump or, when there is none or it is damaged (logged),
    // the XML; false when neither can be used. A dump of another version is shown and leaves
    // nothing loaded without trying the XML.
    bool Load();
    // The image from a dump's bytes; a wrong version shows the version message, any other damage
    // is logged; either leaves nothing loaded.
    bool LoadImage(const uint8_t* data, size_t size);
    // Compiles the image from a quest document (built here).
    bool BuildFromXml(const mv::core::CSettingsGroup& document);
    void Release();

    // Writes an image built from XML to the dump file; false for a loaded dump or an unwritable file.
    bool Save() const;
    bool SaveTo(const std::string& path) const;

    const std::vector<uint8_t>& GetImage() const { return m_Image; }
    bool IsBuiltHere() const { return m_BuiltHere; }

protected:
    CCompiledImage(const char* dumpFile, const char* xmlFile, uint32_t magic);
    virtual ~CCompiledImage() = default;

    virtual void ClearRecords() = 0;
    virtual bool Compile(const mv::core::CSettingsGroup& document, std::vector<uint8_t>& image) const = 0;
    // The records from a whole image; false when it is damaged.
    virtual bool ReadRecords(const std::vector<uint8_t>& image) = 0;
    // The message for a dump whose first word is not the image's magic.
    virtual void ShowVersionMessage(uint32_t magic) const = 0;

private:
    bool Adopt(std::vector<uint8_t> image, bool builtHere);

    const char* m_DumpFile;
    const char* m_XmlFile;
    uint32_t m_Magic;
    std::vector<uint8_t> m_Image;
    bool m_BuiltHere = false;
};

} // namespace qe
