// Writes the save-game reader's seeds with the game's own writers, in the order the game window
// writes a snapshot: the header, the level's block (its scripts with the blocks' held places), the
// HUD's, the minigames' and the ambient sounds' blocks, the checksum and, for a game left while a
// line showed, the note of that line. The fuzz world's level is saved at rest, and left as the game
// leaves it while the yard's blocks are held mid-tree, so that the held places' paths are in the
// seeds. A change to any of these writers makes the seeds stale: run
//   cmake --build build/test --target save_game_reader_seeds
// and commit what it writes to tests/fuzz/seeds/save_game_reader_fuzz.
//   make_save_game_seeds <seeds folder>
#include "core/Checksum.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SaveGameFile.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "quest/scripts/LevelScripts.h"
#include "tests/fuzz/HogQuestWorld.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using game::CGameWindow;
using game::CSaveGameFile;
using qe::scripts::CCommandBase;
using qe::scripts::ECommandRole;

// Lines of the demo's string table, as a leave leaves them: the one half-read, then one that waited
// behind it.
const std::vector<uint32_t> kCutLines = {1201, 1202};

// The game's commands as the yard's blocks need them, with the roles the game gives them, without a
// game window: a take is done at once; a film the player must watch and the level's end (which asks
// for the next level, or waits while the game is left) keep their block running, since no time
// passes and no level follows here.
class CDoneCommand : public CCommandBase
{
public:
    CDoneCommand(const qe::SCommandNode&, qe::CScene* scene, void* host) : CCommandBase(scene, host)
    {
        Finish();
    }
    void Update() override {}
};

class CWaitingCommand : public CCommandBase
{
public:
    CWaitingCommand(const qe::SCommandNode&, qe::CScene* scene, void* host) : CCommandBase(scene, host) {}
    void Update() override {}
};

template <typename T>
std::unique_ptr<CCommandBase> Make(const qe::SCommandNode& node, qe::CScene* scene, void* host)
{
    return std::make_unique<T>(node, scene, host);
}

void RegisterYardCommands()
{
    qe::scripts::CCommandFactory& factory = qe::scripts::CCommandFactory::Instance();
    factory.Register("take", Make<CDoneCommand>);
    factory.Register("cut_scene", Make<CWaitingCommand>, ECommandRole::kHolds);
    factory.Register("complete_level", Make<CWaitingCommand>, ECommandRole::kCloses);
}

// The player uses `item` on the yard's object at `point`, the scripts run a few frames, and the game
// is left as the game window leaves it: the scripts run to rest while it is left.
bool UseAndLeave(fuzzworld::SHogWorld& world, const mv::core::CPoint& point, const char* item)
{
    qe::CLevel& level = *world.level;
    qe::CScene* yard = level.FindScene("yard");
    if (!yard || !yard->OnClick(point, item))
        return false;
    for (int frame = 0; frame < 3; ++frame)
        level.UpdateScripts();
    level.GetScripts()->BeginLeaving();
    level.RunScriptsToRest();
    return level.IsScriptBusy();
}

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

// The seeds of one play of the fuzz world: the play's save, and the same with the notes of the lines
// a leave cut. `item` used on the yard at `point` starts the play; none: the level at rest.
bool MakeSeeds(const std::string& path, const mv::core::CPoint& point, const char* item)
{
    fuzzworld::SHogWorld world;
    if (!world.level)
    {
        std::fprintf(stderr, "the fuzz world's level cannot be made\n");
        return false;
    }
    if (item && !UseAndLeave(world, point, item))
    {
        std::fprintf(stderr, "%s: the %s leaves no block of the yard held\n", path.c_str(), item);
        return false;
    }
    return MakeSeed(world, path + ".save", {}) && MakeSeed(world, path + "_line_notes.save", kCutLines);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seeds folder>\n", argv[0]);
        return 2;
    }
    RegisterYardCommands();
    const std::string folder = argv[1];
    const bool made = MakeSeeds(folder + "/held_places", {}, nullptr) &&
                      MakeSeeds(folder + "/held_in_a_parallel", {50, 50}, "key") &&
                      MakeSeeds(folder + "/held_in_a_set", {250, 50}, "crowbar");
    return made ? 0 : 1;
}
