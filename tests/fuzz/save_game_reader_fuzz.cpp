// A save game over any bytes, read the way the game window reads it: the header and its sizes, then the
// level's block (its scripts' held places with it), the HUD's, the minigames' and the ambient sounds'
// in one stream, in a level whose hidden-object scene is live, and the note of the line being read
// that may follow the checksum. A checksum is no guard against a crafted file, so the target refits
// it where the parts end: every block is reached, and each must refuse or read without overrunning.
// The checksum's search must then find the refitted checksum. The seeds are written by the game's
// own writers (tests/fuzz/seedmakers).
#include "core/Checksum.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SaveGameFile.h"
#include "quest/Level.h"
#include "quest/StateReader.h"
#include "tests/fuzz/HogQuestWorld.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace
{

using game::CSaveGameFile;

// The checksum over the raw bytes: where the search finds one, it is one.
void CheckChecksumSearch(const uint8_t* data, size_t size, size_t start)
{
    size_t end = 0;
    if (CSaveGameFile::FindChecksumEnd(data, size, start, end) &&
        !CSaveGameFile::HasChecksumAt(data, size, end))
        __builtin_trap();
}

// The notes that may follow the checksum ending at `end`, read as a load reads them: each note found is
// exactly the bytes the game writes for its line, one after another.
void CheckLineNotes(const std::vector<uint8_t>& bytes, size_t end)
{
    const std::vector<uint32_t> lines = CSaveGameFile::ReadLineNotes(bytes.data(), bytes.size(), end);
    size_t at = end + CSaveGameFile::kChecksumSize;
    for (const uint32_t line : lines)
    {
        const auto note = CSaveGameFile::MakeLineNote(line);
        if (at + note.size() > bytes.size() ||
            !std::equal(note.begin(), note.end(), bytes.begin() + std::ptrdiff_t(at)))
            __builtin_trap();
        at += note.size();
    }
}

// Reads the blocks after the level's, as the game window does; false where one refuses.
bool ReadParts(qe::CStateReader& parts, fuzzworld::SHogWorld& world)
{
    game::CGameHud hud;
    game::CBackgroundSounds ambient;
    return hud.Load(parts, world.level.get()) && !parts.IsFailed() && world.minigames.Load(parts) &&
           ambient.LoadState(parts) && !parts.IsFailed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto* world = new fuzzworld::SHogWorld();
    game::SSaveGameHeader header;
    if (!CSaveGameFile::ReadHeader(data, size, header))
    {
        CheckChecksumSearch(data, size, 0);
        return 0;
    }
    const size_t partsStart = CSaveGameFile::kHeaderSize + header.levelSize;
    CheckChecksumSearch(data, size, partsStart);
    qe::CLevel* level = world->level.get();
    if (header.hudSize != game::CGameHud::kSaveSize ||
        header.minigameSize != game::CGameWindow::kMinigameSaveSize ||
        header.ambientSize != game::CGameWindow::kAmbientSaveSize || !level ||
        header.level.Compare("L") != 0 || !level->FindScene(header.scene.CStr()) ||
        !level->LoadState(data + CSaveGameFile::kHeaderSize, header.levelSize))
        return 0;
    qe::CStateReader parts(data + partsStart, static_cast<uint32_t>(size - partsStart));
    if (!ReadParts(parts, *world))
        return 0;
    // Parts that leave no room for the checksum make a save that the game refuses.
    const size_t end = partsStart + parts.GetPosition();
    if (end + CSaveGameFile::kChecksumSize > size)
        return 0;
    // Only the rare input read to its end is copied to be refitted: copying every input took about a
    // sixth of the time spent in this function.
    std::vector<uint8_t> bytes(data, data + size);
    const uint32_t checksum = mv::core::Crc32(bytes.data(), end);
    for (size_t i = 0; i < CSaveGameFile::kChecksumSize; ++i)
        bytes[end + i] = static_cast<uint8_t>(checksum >> (8 * i));
    size_t found = 0;
    if (!CSaveGameFile::FindChecksumEnd(bytes.data(), bytes.size(), partsStart, found) || found > end ||
        !CSaveGameFile::HasChecksumAt(bytes.data(), bytes.size(), end))
        __builtin_trap();
    CheckLineNotes(bytes, end);
    return 0;
}
