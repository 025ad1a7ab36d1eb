// make_texture_dump <data folder>: builds the texture catalogue of a game's data folder from
// "properties/resources.xml" and writes its dump "properties/resources.bindump" there, so that the
// game reads the catalogue in place instead of parsing the XML at every start.
#include "core/FileSystem.h"
#include "graphics/TextureCatalog.h"
#include "platform/FileOps.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_texture_dump <data folder>\n");
        return 2;
    }
    if (!plat::SetCurrentFolder(argv[1]))
    {
        std::fprintf(stderr, "make_texture_dump: cannot enter '%s'\n", argv[1]);
        return 1;
    }
    using mv::graphics::CTextureCatalog;
    // Read straight from the XML: a dump already there would be copied, whatever the XML says now.
    mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
    uint32_t size = 0;
    const void* xml = files.ReadFile(CTextureCatalog::kXmlName, size);
    if (xml == nullptr)
    {
        std::fprintf(stderr, "make_texture_dump: cannot read '%s/%s'\n", argv[1], CTextureCatalog::kXmlName);
        return 1;
    }
    CTextureCatalog catalogue;
    const bool built = catalogue.BuildFromXml(static_cast<const char*>(xml), size);
    files.FreeFile(xml);
    if (!built)
    {
        std::fprintf(stderr, "make_texture_dump: no catalogue can be built from '%s/%s'\n", argv[1],
                     CTextureCatalog::kXmlName);
        return 1;
    }
    if (!catalogue.SaveDump())
    {
        std::fprintf(stderr, "make_texture_dump: cannot write '%s/%s'\n", argv[1],
                     CTextureCatalog::kDumpName);
        return 1;
    }
    std::printf("%s: %u textures in %u surfaces\n", CTextureCatalog::kDumpName, catalogue.GetTextureCount(),
                catalogue.GetSurfaceCount());
    return 0;
}
