/*
 * Loads any bytes as a texture catalogue dump and, where the loader accepts them, reads every
 * surface, group and texture record through the accessors the game uses, following each offset a
 * record holds to the surface or group it names. Everything read is added to a global sum so that
 * the reads stay in the program.
 */
#include "graphics/TextureCatalog.h"
#include "graphics/TextureInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using mv::graphics::CTextureCatalog;
using mv::graphics::TextureInfo;

unsigned g_Sum = 0;

// Reads every field a texture handle or the texture manager would read, so the sanitizer sees any
// record that an accepted dump lets reach outside the block.
void Walk(const CTextureCatalog& catalog)
{
    for (uint32_t i = 0; i < catalog.GetSurfaceCount(); ++i)
    {
        const auto* surface = catalog.GetSurface(i);
        g_Sum += static_cast<unsigned>(std::strlen(surface->GetName())) + surface->GetWidth() +
                 surface->GetFlags();
    }
    for (uint32_t i = 0; i < catalog.GetGroupCount(); ++i)
    {
        const auto* group = catalog.GetGroup(i);
        // The parent offset is resolved through GetGroupAt, which may give null; a group with no
        // parent adds nothing.
        const auto* parent = catalog.GetGroupAt(group->GetParentOffset());
        g_Sum += static_cast<unsigned>(std::strlen(group->GetName())) +
                 (parent != nullptr ? parent->GetFlags() : 0);
    }
    for (uint32_t i = 0; i < catalog.GetTextureCount(); ++i)
    {
        const auto* entry = catalog.GetEntry(i);
        const mv::core::CFixedString name(entry->GetName());
        g_Sum += static_cast<unsigned>(catalog.FindEntryIndex(name));
        const TextureInfo* info = catalog.GetInfo(*entry);
        g_Sum += static_cast<unsigned>(std::strlen(info->GetName()));
        // Negative, zero, small and very large times probe the frame lookup at and beyond its
        // range.
        for (int ms : {-1, 0, 17, 1000, 100000})
            g_Sum += static_cast<unsigned>(info->GetFrameAtTime(ms));
        // The loop runs to the frame map's length inclusive, so the start time one past the last
        // frame is read too.
        for (int p = 0; p <= info->GetFrameMapLength(); ++p)
            g_Sum += static_cast<unsigned>(info->GetFrameStartTime(p));
        for (int u = 0; u < info->GetUVCount(); ++u)
            g_Sum += static_cast<unsigned>(info->GetUV(u).m_Right > 0.5f);
        g_Sum += static_cast<unsigned>(catalog.GetSurfaceIndex(info->GetSurfaceOffset()));
        if (const auto* group = catalog.GetGroupAt(info->GetGroupOffset()))
            g_Sum += group->GetFlags();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy: a read one byte past the dump is caught.
    std::vector<uint8_t> bytes(data, data + size);
    CTextureCatalog catalog;
    if (catalog.LoadDump(bytes.data(), bytes.size()))
        Walk(catalog);
    return 0;
}
