/*
 * Builds and caches font data per properties file. A font's texture is found through
 * m_TextureFinder. Its data comes from the cache if present, else from a .bindump of the file,
 * else from the file compiled with CFontBuilder. Each accepted block is copied into memory held in
 * m_Blocks for the life of the manager, so the FontData pointers kept in m_Cache and given to
 * fonts stay valid. WriteDumps saves the blocks compiled from XML as dumps for a later ReadDump.
 */
#include "core/FontManager.h"

#include "core/FileSystem.h"
#include "core/Files.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "graphics/FontBuilder.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace mv::core
{

namespace
{

std::string DumpName(const std::string& file)
{
    return file + ".bindump";
}

} // namespace

CFontManager& CFontManager::Instance()
{
    // Allocated once and never deleted, so it stays usable during static destruction.
    static CFontManager* instance = new CFontManager;
    return *instance;
}

bool CFontManager::LoadResource(const FontDeclaration& declaration, graphics::CFont* font)
{
    font->SetName(declaration.m_Id.CStr());
    font->SetColor(declaration.m_Color);
    SFontTexture texture;
    if (!m_TextureFinder || !m_TextureFinder(declaration.m_Image, texture))
    {
        font->SetTexture(nullptr);
        CLog::Instance().Write("font", 3, "Cannot find '%s' font's texture '%s'", declaration.m_Id.CStr(),
                               declaration.m_Image.CStr());
        return false;
    }
    font->SetTexture(texture.m_Texture);

    // The conditions run left to right: a cached file skips both readers, and the XML is compiled
    // only when no usable dump was read. Either reader fills m_Cache when it succeeds.
    if (m_Cache.find(declaration.m_File) == m_Cache.end() && !ReadDump(declaration) &&
        !CompileProperties(declaration, *font, texture.m_Width, texture.m_Height))
        return false;
    // Declarations naming the same properties file share one cached block.
    font->SetData(m_Cache[declaration.m_File].m_Data);
    return true;
}

bool CFontManager::ReloadResource(const FontDeclaration& declaration, graphics::CFont* font, uintptr_t)
{
    LoadResource(declaration, font);
    return true;
}

const graphics::FontData* CFontManager::AdoptBlock(const void* bytes, size_t size, const std::string& source)
{
    if (size < graphics::FontData::kHeaderSize)
        return nullptr;
    // The bytes are copied before they are checked: the source is either a file block freed right
    // after this call or a vector that goes out of scope.
    std::unique_ptr<void, SBlockDeleter> block(::operator new(size));
    std::memcpy(block.get(), bytes, size);
    // On any rejection the unique_ptr frees the copy; only a block that passes both checks enters
    // m_Blocks.
    if (!graphics::IsFontDataValid(block.get(), size))
        return nullptr;
    // Text is laid out and framed with these metrics in int arithmetic; one beyond what a texture
    // can hold is damage, not a font.
    int32_t value = 0;
    if (const char* metric =
            graphics::FindMetricOutOfRange(*static_cast<const graphics::FontData*>(block.get()), value))
    {
        CLog::Instance().Write("font", 3, "'%s': font %s %d is out of range", source.c_str(), metric,
                               int(value));
        return nullptr;
    }
    m_Blocks.push_back(std::move(block));
    return static_cast<const graphics::FontData*>(m_Blocks.back().get());
}

// A dump is taken only for a property file without a localized version, so a translation always
// comes from its XML.
bool CFontManager::ReadDump(const FontDeclaration& declaration)
{
    CFileSystem& files = CFileSystem::Instance();
    const std::string dump = DumpName(declaration.m_File);
    if (!files.FileExists(dump.c_str()) || files.HasLocalizedFile(declaration.m_File.c_str()))
        return false;
    uint32_t size = 0;
    const void* image = files.ReadFile(dump.c_str(), size);
    if (!image)
        return false;
    // The tag is read from the raw bytes before AdoptBlock, so the message below can name the
    // right cause.
    const bool tagged = size >= 4 && std::memcmp(image, &graphics::FontData::kTag, 4) == 0;
    const graphics::FontData* data = AdoptBlock(image, size, dump);
    // Freed at once: AdoptBlock has already copied what it keeps.
    files.FreeFile(image);
    if (!data)
    {
        // A dump of the right version that fails its checks is damaged, not of another version.
        if (tagged)
            diag::ShowMessageBoxF("Error", "'%s' is damaged.", dump.c_str());
        else
            diag::ShowMessageBoxF("Error", "'%s' has wrong format version or is corrupted.", dump.c_str());
        return false;
    }
    // m_FromXml false keeps WriteDumps from writing a dump back over itself.
    m_Cache[declaration.m_File] = SCacheEntry{false, data};
    return true;
}

bool CFontManager::CompileProperties(const FontDeclaration& declaration, const graphics::CFont& font,
                                     int textureWidth, int textureHeight)
{
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    const void* image = files.ReadFile(declaration.m_File.c_str(), size);
    if (!image)
    {
        CLog::Instance().Write("font", 3, "Cannot find '%s' font's properties file '%s'",
                               font.GetName().CStr(), declaration.m_File.c_str());
        return false;
    }
    graphics::CFontBuilder builder(m_RememberedChars);
    builder.Parse(static_cast<const char*>(image), size);
    files.FreeFile(image);
    const std::vector<unsigned char> bytes = builder.Build(textureWidth, textureHeight);
    const graphics::FontData* data = AdoptBlock(bytes.data(), bytes.size(), declaration.m_File);
    if (!data)
    {
        CLog::Instance().Write("font", 3, "Font properties file '%s' gives no valid font data",
                               declaration.m_File.c_str());
        return false;
    }
    m_Cache[declaration.m_File] = SCacheEntry{true, data};
    return true;
}

void CFontManager::WriteDumps() const
{
    for (const auto& [file, entry] : m_Cache)
    {
        // Only compiled blocks are written. A dump of a localized file may be written too, but
        // ReadDump skips it while HasLocalizedFile reports the localized version.
        if (!entry.m_FromXml)
            continue;
        FILE* stream = OpenFile(DumpName(file).c_str(), "wb");
        if (!stream)
            continue;
        // The count written is the block's own m_Size field.
        std::fwrite(entry.m_Data, 1, entry.m_Data->m_Size, stream);
        std::fclose(stream);
    }
}

} // namespace mv::core
