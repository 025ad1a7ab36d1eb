// Feeds every input to the texture catalogue's XML build; a catalogue built from XML must pass the
// dump reader's checks, since the dump is the same block written to a file.
#include "graphics/TextureCatalog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The build reads surface sizes from image files; the inputs name none that exist.
    mv::graphics::CTextureCatalog catalog;
    if (!catalog.BuildFromXml(reinterpret_cast<const char*>(data), size))
        return 0;
    if (catalog.GetBlob() == nullptr)
        return 0;
    std::vector<uint8_t> copy(catalog.GetBlob(), catalog.GetBlob() + catalog.GetBlobSize());
    mv::graphics::CTextureCatalog reread;
    if (!reread.LoadDump(copy.data(), copy.size()) || reread.GetTextureCount() != catalog.GetTextureCount())
        std::abort();
    return 0;
}
