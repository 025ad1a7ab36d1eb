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

std::string ReadSave(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Packed(const char* guid)
{
    const int64_t packed = qe::PackGuid(guid);
    return std::string(reinterpret_cast<const char*>(&packed), 8);
}

void SetField(std::string& save, size_t at, uint32_t value)
{
    std::memcpy(save.data() + at, &value, 4);
}

// Cuts one record of `size` bytes at each place (all in the level's block, the highest first) out
// of the save, takes one from the record count at `countField`, fits the level's size and the
// checksum, and writes the save to `path`.
bool WriteCutSave(const std::filesystem::path& path, std::string save, size_t countField, size_t size,
                  std::initializer_list<size_t> places)
{
    // The checksum's place is found by the checksum itself, so before the edit.
    size_t end = 0;
    if (!game::CSaveGameFile::FindChecksumEnd(reinterpret_cast<const uint8_t*>(save.data()), save.size(),
                                              HudBlockOffset(save), end))
        return false;
    SetField(save, countField, SaveField(save, countField) - 1);
    for (size_t place : places)
        save.erase(place, size);
    const size_t cut = size * places.size();
    SetField(save, kLevelSizeField, SaveField(save, kLevelSizeField) - uint32_t(cut));
    end -= cut;
    SetField(save, end, mv::core::Crc32(save.data(), end));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << save;
    return true;
}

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

bool CutObjectRecord(const std::filesystem::path& path, const char* scene, const char* object)
{
    const std::string save = ReadSave(path);
    if (save.size() < kHeaderSize + 4)
        return false;
    // The scene's record comes first in the level's block: its guid, object count, visits, then the
    // list of guids and depths and the objects' states.
    const size_t at = save.find(Packed(scene), kHeaderSize + 4);
    if (at == std::string::npos || at + 16 > HudBlockOffset(save))
        return false;
    const uint32_t count = SaveField(save, at + 8);
    const size_t list = at + 16;
    const size_t entry = save.find(Packed(object), list);
    const size_t state = save.find(Packed(object), list + 12 * size_t(count));
    if (entry >= list + 12 * size_t(count) || (entry - list) % 12 != 0 || state == std::string::npos ||
        state + 12 > HudBlockOffset(save))
        return false;
    return WriteCutSave(path, save, at + 8, 12, {state, entry});
}

bool CutBlockRecord(const std::filesystem::path& path, const char* scene, const char* block)
{
    const std::string save = ReadSave(path);
    if (save.size() < kHeaderSize + 4)
        return false;
    // The scene's scripts come after every scene's record: the scene's guid, the block count, then
    // each block's guid and state byte.
    const size_t at = save.rfind(Packed(scene), HudBlockOffset(save) - 8);
    if (at == std::string::npos || at < kHeaderSize)
        return false;
    const uint32_t count = SaveField(save, at + 8);
    const size_t records = at + 12;
    const size_t record = save.find(Packed(block), records);
    if (record >= records + 9 * size_t(count) || (record - records) % 9 != 0)
        return false;
    return WriteCutSave(path, save, at + 8, 9, {record});
}

} // namespace mvtest
