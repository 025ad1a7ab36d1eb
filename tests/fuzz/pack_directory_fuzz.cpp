// Pack files from disk: whatever the bytes, the mount checks stay inside the buffer, and a pack that
// passes them is read (lookups, the language range, enumeration) without leaving its mapping.
#include "core/PackFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

using mv::core::CPackFile;

namespace
{

void ReadEveryName(const char* name, void* user)
{
    const CPackFile* pack = static_cast<const CPackFile*>(user);
    const void* data = nullptr;
    uint32_t size = 0;
    if (pack->Read(name, data, size) && size > 0)
    {
        const volatile uint8_t* bytes = static_cast<const uint8_t*>(data);
        (void)bytes[0];
        (void)bytes[size - 1];
    }
}

std::string ScratchPath()
{
    return (std::filesystem::temp_directory_path() /
            ("pack_directory_fuzz." + std::to_string(std::random_device()())))
        .string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* reason = nullptr;
    if (!CPackFile::Validate(data, size, reason))
        return 0;
    static const std::string path = ScratchPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    {
        CPackFile pack(path, "de", true);
        pack.Enumerate("", ReadEveryName, &pack);
        pack.Enumerate("!langs/de/", ReadEveryName, &pack);
        uint32_t first = 0;
        uint32_t end = 0;
        pack.FindRange("a", first, end);
        ReadEveryName("x.xml", &pack);
        ReadEveryName("", &pack);
    }
    std::remove(path.c_str());
    return 0;
}
