#include "tests/game/DemoSave.h"

#include "core/Checksum.h"
#include "game/shell/SaveGameFile.h"
#include "quest/Guid.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace mvtest
{

namespace
{
constexpr size_t kLevelSizeField = 192;
constexpr size_t kHeaderSize = 212;
} // namespace

std::filesystem::path FindDemoSave(const std::filesystem::path& player)
{
    for (const auto& entry : std::filesystem::directory_iterator(player / "data/Miravolt/Clockmaker/saves"))
        if (entry.path().extension() == ".save")
            return entry.path();
    return {};
}

uint32_t SaveField(const std::string& save, size_t at)
{
    uint32_t value = 0;
    if (at + 4 <= save.size())
        std::memcpy(&value, save.data() + at, 4);
    return value;
}

size_t HudBlockOffset(const std::string& save)
{
    return kHeaderSize + SaveField(save, kLevelSizeField);
}

bool WriteEditedSave(const std::filesystem::path& path, std::string& save, size_t blocks,
                     const std::function<void(std::string&)>& change)
{
    // The checksum's place is found by the checksum itself, so before the edit.
    size_t end = 0;
    if (!game::CSaveGameFile::FindChecksumEnd(reinterpret_cast<const uint8_t*>(save.data()), save.size(),
                                              blocks, end))
        return false;
    change(save);
    const uint32_t crc = mv::core::Crc32(save.data(), end);
    std::memcpy(save.data() + end, &crc, 4);
    std::ofstream(path, std::ios::binary) << save;
    return true;
}

bool RenameBlockRecord(const std::filesystem::path& path, const char* guid, const char* other)
{
    std::ifstream in(path, std::ios::binary);
    std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const int64_t packed = qe::PackGuid(guid);
    const size_t at = save.find(std::string(reinterpret_cast<const char*>(&packed), 8), HudBlockOffset(save));
    if (at == std::string::npos)
        return false;
    return WriteEditedSave(path, save, HudBlockOffset(save),
                           [at, other](std::string& edited)
                           {
                               const int64_t renamed = qe::PackGuid(other);
                               std::memcpy(edited.data() + at, &renamed, 8);
                           });
}

} // namespace mvtest
