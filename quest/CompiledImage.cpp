/*
 * Keeps one quest image. Load tries the dump first, then the XML, and both paths end in Adopt.
 * Adopt lets the subclass read records from the bytes before keeping them, and marks whether the
 * image was compiled here, which is the only case Save writes.
 */
#include "quest/CompiledImage.h"

#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "quest/QuestFiles.h"

namespace qe
{

CCompiledImage::CCompiledImage(const char* dumpFile, const char* xmlFile, uint32_t magic)
    : m_DumpFile(dumpFile), m_XmlFile(xmlFile), m_Magic(magic)
{
}

void CCompiledImage::Release()
{
    m_Image.clear();
    ClearRecords();
    m_BuiltHere = false;
}

bool CCompiledImage::Load()
{
    Release();
    std::vector<uint8_t> dump;
    const bool hadDump = ReadDataFile(m_DumpFile, dump);
    // LoadImage has already shown the version message for a wrong magic.
    if (hadDump && LoadImage(dump.data(), dump.size()))
        return true;
    // A dump of another version is no damage: it belongs to other data than the XML beside it.
    if (hadDump && dump.size() >= 4 &&
        mv::core::bytes::IsOtherVersionOf(mv::core::bytes::ReadU32(dump.data()), m_Magic))
        return false;
    mv::core::CSettings document;
    if (!document.LoadXml(m_XmlFile))
    {
        mv::core::CLog::Instance().Write("quest", 3, "neither %s nor %s could be used", m_DumpFile,
                                         m_XmlFile);
        return false;
    }
    // The dump is only the XML made quick to read: the game goes on from the XML rather than
    // without its quest.
    if (hadDump)
        mv::core::CLog::Instance().Write("quest", 2, "%s refused, building from %s", m_DumpFile, m_XmlFile);
    return BuildFromXml(*document.GetFirstChildOrEmpty());
}

bool CCompiledImage::LoadImage(const uint8_t* data, size_t size)
{
    Release();
    // A dump shorter than 4 bytes is judged with magic 0.
    const uint32_t magic = size >= 4 ? mv::core::bytes::ReadU32(data) : 0;
    if (magic != m_Magic)
    {
        ShowVersionMessage(magic);
        return false;
    }
    // The bytes are copied, so the caller's buffer may be freed after this call.
    return Adopt(std::vector<uint8_t>(data, data + size), false);
}

bool CCompiledImage::BuildFromXml(const mv::core::CSettingsGroup& document)
{
    Release();
    std::vector<uint8_t> image;
    if (!Compile(document, image))
        return false;
    return Adopt(std::move(image), true);
}

bool CCompiledImage::Adopt(std::vector<uint8_t> image, bool builtHere)
{
    // Records are read before the image is kept, and Release ran first, so a damaged image leaves
    // nothing loaded.
    if (!ReadRecords(image))
        return false;
    m_Image = std::move(image);
    m_BuiltHere = builtHere;
    return true;
}

bool CCompiledImage::Save() const
{
    return SaveTo(m_DumpFile);
}

bool CCompiledImage::SaveTo(const std::string& path) const
{
    // A loaded dump is never written back.
    return m_BuiltHere && WriteImageFile(path, m_Image);
}

} // namespace qe
