/*
 * Times name lookups in a texture catalogue of 10,000 entries built once from generated XML, both
 * for names it holds and for one it does not.
 */
#include "graphics/TextureCatalog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using mv::core::CFixedString;
using mv::graphics::CTextureCatalog;

constexpr int kTextures = 10000;

std::string TextureName(int i)
{
    char name[32];
    // For example, i = 123 gives "scene026/object_00123", since 123 % 97 = 26.
    std::snprintf(name, sizeof(name), "scene%03d/object_%05d", i % 97, i);
    return name;
}

// A catalogue of 10,000 textures built from XML, as the game's catalogue is made before its dump.
const CTextureCatalog& Catalog()
{
    static CTextureCatalog* s_Catalog = []
    {
        std::string xml =
            "<?xml version=\"1.0\"?>\n<resources><surfaces>"
            "<surface path=\"atlas.png\" width=\"1024\" height=\"1024\"/></surfaces><group id=\"all\">";
        // Every image points at the same atlas and the same 16 x 16 rectangle; only the names
        // differ.
        for (int i = 0; i < kTextures; ++i)
            xml +=
                "<image id=\"" + TextureName(i) +
                "\" path=\"atlas.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"16\" rect_h=\"16\"/></image>";
        xml += "</group></resources>";
        auto* catalog = new CTextureCatalog();
        catalog->BuildFromXml(xml.data(), xml.size());
        return catalog;
    }();
    return *s_Catalog;
}

void BM_FindTextureByName(benchmark::State& state)
{
    const CTextureCatalog& catalog = Catalog();
    std::vector<CFixedString> names;
    // Every seventh name, 1,429 of them, is looked up in turn, wrapping back to the first.
    for (int i = 0; i < kTextures; i += 7)
        names.emplace_back(TextureName(i).c_str());
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(catalog.FindEntry(names[next]));
        next = next + 1 < names.size() ? next + 1 : 0;
    }
}
BENCHMARK(BM_FindTextureByName);

void BM_FindMissingTexture(benchmark::State& state)
{
    const CTextureCatalog& catalog = Catalog();
    // Index 99999 lies beyond the 10,000 built, so this lookup always misses.
    const CFixedString name("scene050/object_99999");
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog.FindEntry(name));
}
BENCHMARK(BM_FindMissingTexture);

} // namespace
