// Writes the save-game reader's seeds with the game's own writers, in the order the game window
// writes a snapshot: the header, the level's block (its scripts with the blocks' held places), the
// HUD's, the minigames' and the ambient sounds' blocks, the checksum and, for a game left while a
// line showed, the note of that line. A change to any of these writers makes the seeds stale: run
//   cmake --build build/test --target save_game_reader_seeds
// and commit what it writes to tests/fuzz/seeds/save_game_reader_fuzz.
//   make_save_game_seeds <seeds folder>
#include "core/Checksum.h"
#include "core/FixedString.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SaveGameFile.h"
#include "quest/StateBuffer.h"
#include "tests/fuzz/HogQuestWorld.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using game::CGameWindow;
using game::CSaveGameFile;

// Lines of the demo's string table, as a leave leaves them: the one half-read, then one that waited
// behind it.
const std::vector<uint32_t> kCutLines = {1201, 1202};

bool WriteSeed(fuzzworld::SHogWorld& world, const std::vector<uint32_t>& lines, qe::CStateBuffer& buffer)
{
    game::CGameHud hud;
    game::CBackgroundSounds ambient;
    qe::CLevel& level = *world.level;
    buffer.Allocate(static_cast<uint32_t>(CSaveGameFile::kHeaderSize) + level.GetStateSize() +
                    hud.GetSaveSize() + CGameWindow::kMinigameSaveSize + CGameWindow::kAmbientSaveSize +
                    static_cast<uint32_t>(CSaveGameFile::kChecksumSize));
    buffer.Rewind();
    buffer.WriteFixedString(level.GetName());
    buffer.WriteFixedString(mv::core::CFixedString("hog"));
    buffer.WriteU32(level.GetStateSize());
    buffer.WriteU32(hud.GetSaveSize());
    buffer.WriteU32(CGameWindow::kMinigameSaveSize);
    buffer.WriteU32(CGameWindow::kAmbientSaveSize);
    buffer.WriteU32(static_cast<uint32_t>(-1));
    if (!level.SaveState(buffer))
        return false;
    hud.Save(buffer);
    if (!world.minigames.Save(buffer))
        return false;
    ambient.SaveState(buffer);
    buffer.WriteU32(mv::core::Crc32(buffer.GetData(), buffer.GetPosition()));
    for (const uint32_t line : lines)
    {
        for (const uint8_t byte : CSaveGameFile::MakeLineNote(line))
            buffer.WriteU8(byte);
    }
    return !buffer.IsOverrun();
}

bool MakeSeed(fuzzworld::SHogWorld& world, const std::string& path, const std::vector<uint32_t>& lines)
{
    qe::CStateBuffer buffer;
    if (!WriteSeed(world, lines, buffer))
    {
        std::fprintf(stderr, "%s: the world's state could not be written\n", path.c_str());
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
    if (!file.flush())
    {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seeds folder>\n", argv[0]);
        return 2;
    }
    fuzzworld::SHogWorld world;
    if (!world.level)
    {
        std::fprintf(stderr, "the fuzz world's level cannot be made\n");
        return 1;
    }
    const std::string folder = argv[1];
    const bool made = MakeSeed(world, folder + "/held_places.save", {}) &&
                      MakeSeed(world, folder + "/held_places_line_note.save", kCutLines);
    return made ? 0 : 1;
}
