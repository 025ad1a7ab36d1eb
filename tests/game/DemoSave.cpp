#include "tests/game/DemoSave.h"

#include "core/Checksum.h"
#include "game/minigames/MinigameManager.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SaveGameFile.h"
#include "quest/Guid.h"
#include "quest/StateReader.h"
#include "tests/support/TempDir.h"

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

// One record to cut out of a save: where it starts and its size.
struct SCut
{
    size_t place;
    size_t size;
};

// Cuts the records (all in the level's block, the highest first) out of the save at `path`, whose
// bytes are `save`, takes one from each record count at `countFields`, fits the level's size and the
// checksum, and writes the save back.
bool WriteCutSave(const std::filesystem::path& path, std::string save,
                  std::initializer_list<size_t> countFields, std::initializer_list<SCut> cuts)
{
    size_t end = 0;
    if (!FindDataEnd(path, end))
        return false;
    for (size_t countField : countFields)
        SetField(save, countField, SaveField(save, countField) - 1);
    size_t cut = 0;
    for (const SCut& record : cuts)
    {
        save.erase(record.place, record.size);
        cut += record.size;
    }
    SetField(save, kLevelSizeField, SaveField(save, kLevelSizeField) - uint32_t(cut));
    end -= cut;
    SetField(save, end, mv::core::Crc32(save.data(), end));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << save;
    return true;
}

// Where an object's record lies in a save: its scene's object count, its entry in the scene's list
// and its state.
struct SObjectRecordAt
{
    size_t countField = 0;
    size_t entry = 0;
    size_t state = 0;
};

bool FindObjectRecord(const std::string& save, const char* scene, const char* object, SObjectRecordAt& found)
{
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
    found = {at + 8, entry, state};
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

bool IsStoryFinishedOnDisk(const std::filesystem::path& player)
{
    for (const auto& entry : std::filesystem::directory_iterator(player / "data/Miravolt/Clockmaker/saves"))
        if (entry.path().extension() == ".prf")
            return ReadFileBytes(entry.path().string()).find("standart=\"true\"") != std::string::npos;
    return false;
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

bool FindDataEnd(const std::filesystem::path& path, size_t& end)
{
    const std::string save = ReadSave(path);
    game::SSaveGameHeader header;
    const boost::intrusive_ptr<game::CGameWindow> window(new game::CGameWindow());
    if (!game::CSaveGameFile::ReadHeader(reinterpret_cast<const uint8_t*>(save.data()), save.size(),
                                         header) ||
        window->LoadLevel(path.u16string()) != 2)
        return false;
    const size_t start = kHeaderSize + header.levelSize;
    qe::CStateReader parts(reinterpret_cast<const uint8_t*>(save.data()) + start,
                           static_cast<uint32_t>(save.size() - start));
    // The blocks are read in the game's order into parts of their own, but for the minigames: their
    // records are read by the minigames the loaded level made.
    game::CGameHud hud;
    game::CBackgroundSounds ambient;
    if (!hud.Load(parts, window->GetLevel()) || !window->GetMinigames().Load(parts) ||
        !ambient.LoadState(parts) || parts.IsFailed())
        return false;
    end = start + parts.GetPosition();
    return true;
}

bool WriteEditedSave(const std::filesystem::path& path, std::string& save,
                     const std::function<void(std::string&)>& change)
{
    size_t end = 0;
    if (!FindDataEnd(path, end))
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
    return WriteEditedSave(path, save,
                           [at, other](std::string& edited)
                           {
                               const int64_t renamed = qe::PackGuid(other);
                               std::memcpy(edited.data() + at, &renamed, 8);
                           });
}

bool CutObjectRecord(const std::filesystem::path& path, const char* scene, const char* object)
{
    const std::string save = ReadSave(path);
    SObjectRecordAt record;
    if (!FindObjectRecord(save, scene, object, record))
        return false;
    return WriteCutSave(path, save, {record.countField}, {{record.state, 12}, {record.entry, 12}});
}

bool HideObjectRecordAs(const std::filesystem::path& path, const char* scene, const char* object,
                        const char* other)
{
    std::string save = ReadSave(path);
    SObjectRecordAt record;
    if (!FindObjectRecord(save, scene, object, record))
        return false;
    return WriteEditedSave(path, save,
                           [&record, other](std::string& edited)
                           {
                               edited.replace(record.entry, 8, Packed(other));
                               edited.replace(record.state, 8, Packed(other));
                               // The flags follow the state's guid.
                               SetField(edited, record.state + 8, SaveField(edited, record.state + 8) | 2u);
                           });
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
    // The blocks' held places end the level's block: a tag, the block count, then each block's guid,
    // held place word and the length and bytes of the rest of its place.
    const size_t levelEnd = HudBlockOffset(save);
    const size_t places = save.rfind("HLD2", levelEnd);
    if (places == std::string::npos || places < record)
        return false;
    size_t place = std::string::npos;
    size_t placeSize = 0;
    size_t next = places + 8;
    for (uint32_t left = SaveField(save, places + 4); left > 0; --left)
    {
        if (next + 16 > levelEnd)
            return false;
        const size_t size = 16 + size_t(SaveField(save, next + 12));
        if (save.compare(next, 8, Packed(block)) == 0)
        {
            place = next;
            placeSize = size;
        }
        next += size;
    }
    if (next != levelEnd || place == std::string::npos)
        return false;
    return WriteCutSave(path, save, {at + 8, places + 4}, {{place, placeSize}, {record, 9}});
}

} // namespace mvtest
