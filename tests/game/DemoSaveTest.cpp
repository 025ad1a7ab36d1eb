// The whole-game tests' save helpers on a save of the demo game.

#include "tests/game/DemoSave.h"
#include "tests/game/DemoGame.h"

#include "core/Checksum.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SaveGameFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{

void SetField(std::string& save, size_t at, uint32_t value)
{
    std::memcpy(save.data() + at, &value, 4);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The birds' ambient sound as the game plays on from the save: on or off; nothing when the game
// refuses the save.
std::optional<bool> BirdsOn(const std::filesystem::path& path)
{
    const boost::intrusive_ptr<game::CGameWindow> window(new game::CGameWindow());
    if (window->LoadLevel(path.u16string()) != 2)
        return std::nullopt;
    for (const game::CBackgroundSound& sound : window->GetAmbientSounds().GetSounds())
    {
        if (sound.id.Compare("amb_birds") == 0)
            return sound.enabled;
    }
    return std::nullopt;
}

// An edit is refitted where the game finds the end of the save's data. About one save in 256 has a
// checksum whose top byte is 0, and the data always ends in a zero byte (the ambient sounds' last
// switch): the search for the checksum then finds it one byte early, and a checksum refitted there,
// as the helpers once did, takes the place of the data's last byte. The game still plays on, with
// that switch (or, after a cut, the count of the ambient sounds) not as the edit left it.
TEST(DemoSaveTest, AnEditIsRefittedWhereTheGameFindsTheChecksum)
{
    mvtest::CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();
    game.Window()->ReturnToMainMenu();
    game.StepFor(200);
    const std::filesystem::path path = mvtest::FindDemoSave(game.PlayerFolder());
    ASSERT_FALSE(path.empty());
    size_t end = 0;
    ASSERT_TRUE(mvtest::FindDataEnd(path, end));
    std::string save = mvtest::ReadFileBytes(path.string());
    // The last switch is the birds': on. Any number but 0 reads as on; one below 2^24 keeps the last
    // byte 0 and here gives the checksum a top byte of 0.
    ASSERT_EQ(mvtest::SaveField(save, end - 4), 1u);
    for (uint32_t on = 2; mv::core::Crc32(save.data(), end) >> 24 != 0; ++on)
        SetField(save, end - 4, on);
    SetField(save, end, mv::core::Crc32(save.data(), end));
    WriteFile(path, save);
    ASSERT_EQ(BirdsOn(path), std::optional<bool>(true));
    size_t searched = 0;
    ASSERT_TRUE(game::CSaveGameFile::FindChecksumEnd(reinterpret_cast<const uint8_t*>(save.data()),
                                                     save.size(), mvtest::HudBlockOffset(save), searched));
    ASSERT_LT(searched, end) << "the search stops short";
    size_t found = 0;
    ASSERT_TRUE(mvtest::FindDataEnd(path, found));
    EXPECT_EQ(found, end);

    // The birds switched off, refitted at the search's find: they are still on.
    const auto switchOff = [end](std::string& bytes) { SetField(bytes, end - 4, 0); };
    std::string refitted = save;
    switchOff(refitted);
    SetField(refitted, searched, mv::core::Crc32(refitted.data(), searched));
    WriteFile(path, refitted);
    EXPECT_EQ(BirdsOn(path), std::optional<bool>(true));
    // Refitted by the helper: off.
    WriteFile(path, save);
    ASSERT_TRUE(mvtest::WriteEditedSave(path, save, switchOff));
    EXPECT_EQ(BirdsOn(path), std::optional<bool>(false));
}

} // namespace
