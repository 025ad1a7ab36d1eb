// The workshop's music room played as a player plays it: seven close-ups, each a puzzle solved
// with the player's clicks at a fixed time step, each lighting its lamp on the room's board; all
// seven light the room's lamp in the hall. The binoculars keep their discoveries in the save. One
// demo load serves every case (the cases run in this order).

#include "tests/game/WorkshopGame.h"

#include "game/minigames/puzzles/Binokular.h"
#include "game/minigames/puzzles/BirdCode.h"
#include "game/minigames/puzzles/BlockPressingMinigame.h"
#include "game/minigames/puzzles/BottomFingerprintGame.h"
#include "game/minigames/puzzles/ClinicCodeDoor.h"
#include "game/minigames/puzzles/MediumSwitchBonus.h"
#include "game/minigames/puzzles/PianoLoft.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/InventoryPanel.h"
#include "graphics/CursorManager.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "quest/GroupObject.h"
#include "quest/Guid.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/DemoPictures.h"
#include "tests/game/DemoSave.h"
#include "tests/game/MusicRoomSolutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using SCloseUp = CWorkshopGame::SCloseUp;
using namespace mvtest::musicroom;

class CWorkshopMusicRoomTest : public mvtest::CWorkshopTest
{
protected:
    void SetUp() override
    {
        CWorkshopTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_music_room"));
    }

    // The room's lamp for its n-th close-up (1 to 7).
    bool RoomLampLit(int n) { return Shown("l3_music_room", "lamp_" + std::to_string(n)); }
    static bool Yellowish(uint32_t colour)
    {
        return ((colour >> 16) & 0xFF) > 200 && ((colour >> 8) & 0xFF) > 150 && (colour & 0xFF) < 140;
    }
    static bool Dark(uint32_t colour)
    {
        return ((colour >> 16) & 0xFF) < 120 && ((colour >> 8) & 0xFF) < 120 && (colour & 0xFF) < 120;
    }
    // Solves a close-up with its clicks; true once its block is done (its close-up is still open).
    bool Solve(const SCloseUp& closeUp) { return Workshop().SolveCloseUp(closeUp, Solution(closeUp)); }
};

TEST_F(CWorkshopMusicRoomTest, TheRoomHasSevenCloseUpsAndItsLampsAreDark)
{
    for (int n = 1; n <= 7; ++n)
        EXPECT_FALSE(RoomLampLit(n)) << n;
    ExpectEachCloseUpHoldsAPuzzle("l3_music_room", kCloseUps);
}

// The room's piano is drawn as one: across its keyboard white keys and black keys take turns.
TEST_F(CWorkshopMusicRoomTest, TheRoomDrawsItsPianoWithItsKeyboard)
{
    const auto piano = ThingOnTop("textures/scenes/l3_music_room.jpg", "Piano");
    int turns = 0;
    int last = 0;
    for (int step = 0; step <= 200; ++step)
    {
        const uint32_t colour = piano(0.09f + 0.82f * float(step) / 200.0f, 0.5f);
        const int lit = (Red(colour) + Green(colour) + Blue(colour)) / 3;
        const int key = lit > 200 ? 1 : (lit < 60 ? -1 : 0);
        turns += key != 0 && last != 0 && key != last;
        last = key != 0 ? key : last;
    }
    EXPECT_GE(turns, 12) << "white and black keys in turn";
}

TEST_F(CWorkshopMusicRoomTest, TheBinocularsRollLookAndFindThreeDiscoveries)
{
    ASSERT_TRUE(Open(kBinoculars));
    auto* binoculars = Workshop().PuzzleAs<game::CBinokular>();
    ASSERT_NE(binoculars, nullptr);
    const char* scene = kBinoculars.m_Scene;
    const uint32_t landscape = Workshop().PixelOnTop(360, 240);
    Workshop().Play({Look()});
    EXPECT_TRUE(Shown(scene, "view1")) << "from (7, 2) a look shows the first sight";
    EXPECT_NE(Workshop().PixelOnTop(360, 240), landscape);
    EXPECT_TRUE(Workshop().Press(600, 450)) << "a press beside every area puts the sight away";
    EXPECT_FALSE(Shown(scene, "view1"));
    EXPECT_TRUE(Workshop().Press(170, 390)) << "a roll begins";
    EXPECT_TRUE(Workshop().Press(550, 390)) << "a press while it rolls";
    Workshop().Idle(1600);
    EXPECT_EQ(binoculars->GetDigit(0), 8);
    EXPECT_EQ(binoculars->GetDigit(1), 3) << "the press made while the left wheel rolled, after it";
    EXPECT_FALSE(Workshop().Press(600, 450)) << "a press on no area";

    Workshop().Play(TurnAndLook(8, 3, 1, 8));
    EXPECT_TRUE(Shown(scene, "view4"));
    EXPECT_EQ(Said(), Text(947));
    EXPECT_EQ(binoculars->GetDiscoveries(), 1u);
    Workshop().Play({Look(), Look()});
    EXPECT_TRUE(Shown(scene, "view4")) << "the same sight again, without a new text";
    Workshop().Play({Look()});
    Workshop().Play(TurnAndLook(1, 8, 3, 5));
    EXPECT_EQ(Said(), Text(948));
    Workshop().Play({Look()});
    Workshop().Play(TurnAndLook(3, 5, 9, 7));
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved("binoculars"));
    EXPECT_TRUE(RoomLampLit(1));
}

// The binoculars' note, "Look at: 1-8, 3-5, 9-7" under the scroll at the close-up's right, shows whole:
// its letters show, and none of them runs on to the picture's right edge, where the last would be cut.
TEST_F(CWorkshopMusicRoomTest, TheBinocularsNoteShowsWhole)
{
    ASSERT_TRUE(Open(kBinoculars));
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
    EXPECT_GE(Workshop().TallestLetter(screen, width, mv::core::CRect(480, 232, 232, 24)), 8)
        << "the note's line shows";
    EXPECT_EQ(Workshop().TallestLetter(screen, width, mv::core::CRect(712, 232, 8, 24)), 0)
        << "a letter of the note's line runs on to the picture's edge";
    Workshop().CloseCloseUp();
}

TEST_F(CWorkshopMusicRoomTest, TheBinocularsSayWhatToDoAndDoingWhatTheySayLightsTheLamp)
{
    ASSERT_TRUE(Open(kBinoculars));
    // The words on the picture the close-up shows, as the build painted them.
    auto* picture = dynamic_cast<qe::CImageObject*>(
        Workshop().FindScene(kBinoculars.m_Scene)->FindObject("l3_binoculars_bg"));
    ASSERT_TRUE(picture && picture->GetTexture() && picture->GetTexture()->GetSurface());
    const std::vector<std::string> lines =
        mvtest::CDemoPictures().Lines(picture->GetTexture()->GetSurface()->GetName());
    const auto line = [&](const char* words)
    {
        const auto found =
            std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(words) != std::string::npos; });
        return found == lines.end() ? std::string() : *found;
    };
    const std::string task = line("each pair on the note");
    EXPECT_NE(task.find("left then right"), std::string::npos) << ::testing::PrintToString(lines);
    EXPECT_NE(task.find("look through the lens"), std::string::npos) << ::testing::PrintToString(lines);

    // As the task says: each pair of the note set on the wheels, left then right, then a look. The
    // note asks where to look; it does not claim a sight seen before the player has looked.
    EXPECT_EQ(line("Seen"), "") << ::testing::PrintToString(lines);
    int pairs[3][2] = {};
    ASSERT_EQ(std::sscanf(line("Look at:").c_str(), "Look at: %d-%d, %d-%d, %d-%d", &pairs[0][0],
                          &pairs[0][1], &pairs[1][0], &pairs[1][1], &pairs[2][0], &pairs[2][1]),
              6);
    auto* binoculars = Workshop().PuzzleAs<game::CBinokular>();
    ASSERT_NE(binoculars, nullptr);
    for (const auto& [left, right] : pairs)
    {
        Workshop().Play(TurnAndLook(binoculars->GetDigit(0), binoculars->GetDigit(1), left, right));
        if (!Workshop().IsSolved("binoculars"))
            Workshop().Play({Look()});
    }
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved("binoculars"));
    EXPECT_TRUE(RoomLampLit(1));
}

// The wheels rolled at a player's pace: a press made while a wheel still rolls is taken once it has
// rolled, at every frame of the roll.
TEST_F(CWorkshopMusicRoomTest, AWheelPressedWhileTheOtherRollsRollsOnceItHasRolled)
{
    ASSERT_TRUE(Open(kBinoculars));
    auto* binoculars = Workshop().PuzzleAs<game::CBinokular>();
    ASSERT_NE(binoculars, nullptr);
    const auto pressNow = [](bool left)
    {
        const mv::core::CPoint at = Workshop().OnTop(Wheel(left).x, Wheel(left).y);
        Workshop().Game().PlayerClick(at.x, at.y, 0);
    };
    // Frames until the wheel shows its next digit, which ends its roll.
    const auto waitForDigit = [binoculars](int wheel, int digit)
    { return Workshop().IdleWhile([=] { return binoculars->GetDigit(wheel) != digit; }); };
    pressNow(true);
    const int roll = waitForDigit(0, 8);
    ASSERT_GT(roll, 10) << "a wheel's roll";
    for (int frame = 0; frame <= roll; ++frame)
    {
        const int left = (binoculars->GetDigit(0) + 1) % 10;
        const int right = (binoculars->GetDigit(1) + 1) % 10;
        pressNow(true);
        Workshop().Idle(20 * uint32_t(frame));
        pressNow(false);
        Workshop().Idle(20 * uint32_t(roll - frame + 1));
        waitForDigit(1, right);
        EXPECT_EQ(binoculars->GetDigit(0), left) << "frame " << frame;
        EXPECT_EQ(binoculars->GetDigit(1), right)
            << "frame " << frame << ": the right wheel rolls after the left";
    }
    Workshop().CloseCloseUp();
}

TEST_F(CWorkshopMusicRoomTest, TheBirdcagePanelTestsItsCodeAfterEachPress)
{
    ASSERT_TRUE(Open(kBirdcage));
    EXPECT_TRUE(Dark(Workshop().PixelOnTop(160, 340))) << "button 2 starts dark";
    EXPECT_TRUE(Workshop().Press(160, 320)) << "a button press is handled";
    EXPECT_TRUE(Workshop().Press(640, 320)) << "a press within 200 ms is swallowed";
    Workshop().Idle(300);
    EXPECT_TRUE(Shown(kBirdcage.m_Scene, "2"));
    EXPECT_TRUE(Shown(kBirdcage.m_Scene, "8"));
    EXPECT_TRUE(Yellowish(Workshop().PixelOnTop(160, 340))) << "button 2 lights";
    EXPECT_FALSE(Workshop().Press(360, 440)) << "a press on no button";
    Workshop().Play({BirdButton(7), BirdButton(8)});
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved("birdcage"));
    EXPECT_TRUE(RoomLampLit(2));
}

TEST_F(CWorkshopMusicRoomTest, TheBlockWallPassesEveryPressOn)
{
    ASSERT_TRUE(Open(kBlockWall));
    EXPECT_FALSE(Workshop().Press(270, 120)) << "block 2: pushed in, and the press goes on";
    EXPECT_TRUE(Shown(kBlockWall.m_Scene, "pressed_2"));
    Workshop().Play({Block(5), Block(6), Block(8), Block(1), Block(1)});
    EXPECT_FALSE(Workshop().IsSolved("block_wall"));
    Workshop().Play({Block(9)});
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved("block_wall"));
    EXPECT_TRUE(RoomLampLit(3));
}

TEST_F(CWorkshopMusicRoomTest, TheKeypadOpensOnItsCodeInAnyOrder)
{
    ASSERT_TRUE(Open(kKeypad));
    EXPECT_TRUE(Workshop().Press(290, 100)) << "key 1";
    EXPECT_FALSE(Shown(kKeypad.m_Scene, "1"));
    Workshop().Play({Key(9), Key(9), Key(7)});
    EXPECT_FALSE(Workshop().IsSolved("keypad"));
    Workshop().Play({Key(3)});
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved("keypad"));
    EXPECT_TRUE(RoomLampLit(4));
}

// A melody played at a brisk pace: a key pressed while the note before is still lit is played when it
// goes out, at every frame of the note. Keys pressed while a wrong note is told are let go, and the
// melody starts afresh after it.
TEST_F(CWorkshopMusicRoomTest, AKeyPressedWhileTheNoteBeforeIsLitIsPlayedAfterIt)
{
    ASSERT_TRUE(Open(kPiano));
    auto* piano = Workshop().PuzzleAs<game::CPianoLoft>();
    ASSERT_NE(piano, nullptr);
    const SClicks melody = Solution(kPiano);
    ASSERT_GE(melody.size(), 2u);
    const auto pressNow = [](const SClick& key)
    {
        const mv::core::CPoint at = Workshop().OnTop(key.x, key.y);
        Workshop().Game().PlayerClick(at.x, at.y, 0);
    };
    // Key 4, a wrong note at any of the first three, lights every key a while and starts the melody over.
    const auto startOver = [piano]
    {
        Workshop().Play({PianoKey(4, 1200)});
        EXPECT_EQ(piano->GetNotesPlayed(), 0);
    };
    // The melody's first note is key 3.
    pressNow(melody[0]);
    int frames = 0;
    for (; Shown(kPiano.m_Scene, "key_on_3") && frames < 100; ++frames)
        Workshop().Idle(20);
    ASSERT_GT(frames, 10) << "a note's light";
    startOver();
    for (int frame = 0; frame <= frames; ++frame)
    {
        pressNow(melody[0]);
        Workshop().Idle(20 * uint32_t(frame));
        pressNow(melody[1]);
        Workshop().Idle(20 * uint32_t(frames - frame + 1) + 20 * uint32_t(frames) + 100);
        EXPECT_EQ(piano->GetNotesPlayed(), 2) << "frame " << frame;
        startOver();
    }
    pressNow(PianoKey(1));
    for (int frame = 0; frame < 2 * frames - 4; ++frame)
    {
        Workshop().Idle(20);
        pressNow(melody[0]);
    }
    Workshop().Idle(20 * uint32_t(frames) + 100);
    EXPECT_EQ(piano->GetNotesPlayed(), 0) << "a key pressed while the wrong note was told was played";
    Workshop().CloseCloseUp();
}

TEST_F(CWorkshopMusicRoomTest, ThePianoTellsAWrongNoteAndPlaysItsMelody)
{
    ASSERT_TRUE(Open(kPiano));
    auto* piano = Workshop().PuzzleAs<game::CPianoLoft>();
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->GetHintTarget(""), Workshop().FindScene(kPiano.m_Scene)->FindObject("key_on_3"));
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked()) << "the piano leaves the HUD's hint alone";
    Workshop().Play({PianoKey(1, 400)});
    EXPECT_TRUE(Yellowish(Workshop().PixelOnTop(200, 400))) << "the key lights";
    EXPECT_FALSE(Shown(kPiano.m_Scene, "key_on_2"));
    Workshop().Idle(200);
    for (int key = 1; key <= 5; ++key)
        EXPECT_TRUE(Shown(kPiano.m_Scene, "key_on_" + std::to_string(key))) << "every key lights";
    EXPECT_EQ(Said(), Text(949));
    Workshop().Idle(600);
    EXPECT_EQ(piano->GetNotesPlayed(), 0);
    Workshop().Play(Solution(kPiano));
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved("piano"));
    EXPECT_TRUE(RoomLampLit(5));
}

// While a switch waits to flip, every press on the box belongs to it; a click beside the box still
// closes it, so the player is never held there.
TEST_F(CWorkshopMusicRoomTest, LeavingTheSwitchBoxMidFlipLeavesTheCursorAndHudAsTheyWere)
{
    ASSERT_TRUE(Open(kSwitchBox));
    EXPECT_TRUE(Hud().GetHintButton()->IsLocked()) << "the switch box locks the HUD's hint";
    Workshop().Game().PlayerMove(Workshop().OnTop(160, 240).x, Workshop().OnTop(160, 240).y);
    Workshop().Idle(40);
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), 101) << "the hand over a switch";
    EXPECT_FALSE(Workshop().Press(260, 240)) << "switch 2: the press goes on";
    EXPECT_TRUE(Workshop().Press(40, 40)) << "a press on the box while it waits belongs to the box";
    EXPECT_FALSE(Workshop().Press(-20, -20)) << "a press beside the box is its frame's";
    Workshop().CloseCloseUp();
    ASSERT_EQ(Workshop().TopScene(), "l3_music_room");
    EXPECT_TRUE(Shown(kSwitchBox.m_Scene, "switch_2")) << "left before the flip";
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked());
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), 101) << "no hand left behind";

    ASSERT_TRUE(Open(kSwitchBox));
    Workshop().Idle(300);
    EXPECT_FALSE(Shown(kSwitchBox.m_Scene, "switch_2")) << "the flip comes when the box is open again";
    Workshop().Play({Switch(3), Switch(5)});
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved("switch_box"));
    EXPECT_TRUE(RoomLampLit(6));
}

TEST_F(CWorkshopMusicRoomTest, TheCasketOpensOnASilverBell)
{
    // In the room, below the casket's lid: the closed lid's light wood, or the dark inside of the
    // casket standing open.
    const auto roomCasketOpen = [] { return Dark(Workshop().PixelOnTop(440, 525)); };
    EXPECT_FALSE(roomCasketOpen()) << "the room shows the casket shut";
    ASSERT_TRUE(Open(kCasket));
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked()) << "the casket leaves the HUD's hint alone";
    EXPECT_FALSE(Workshop().Press(240, 300)) << "button 2: the press goes on";
    Workshop().Idle(200);
    EXPECT_TRUE(Shown(kCasket.m_Scene, "area_btn_2"));
    EXPECT_FALSE(Workshop()
                     .FindScene(kCasket.m_Scene)
                     ->GetGroup("buttons_down")
                     ->FindChild("down2")
                     ->HasFlags(qe::kObjectHidden));
    // Left of the bell: the closed lid's light wood, then the dark inside of the opened casket.
    EXPECT_FALSE(Dark(Workshop().PixelOnTop(160, 170))) << "the lid is closed";
    Workshop().Play({CasketButton(3), CasketButton(6)});
    Workshop().Idle(800);
    EXPECT_TRUE(Workshop().IsSolved("casket"));
    EXPECT_TRUE(RoomLampLit(7));
    EXPECT_TRUE(Shown(kCasket.m_Scene, "casket_bell"));
    EXPECT_TRUE(Dark(Workshop().PixelOnTop(160, 170))) << "the casket stands open";
    EXPECT_EQ(Said(), Text(4102));
    const size_t items = Hud().GetInventory()->GetCount();
    Workshop().Play({{360, 180, 1500}});
    EXPECT_EQ(Hud().GetInventory()->GetCount(), items + 1) << "the bell is taken";
    EXPECT_EQ(Workshop().TopScene(), "l3_music_room") << "taking the bell closes the casket";
    Workshop().Idle(400);
    EXPECT_TRUE(roomCasketOpen()) << "the room shows the casket open";
    ASSERT_TRUE(Workshop().LeaveAndContinue());
    ASSERT_EQ(Workshop().TopScene(), "l3_music_room");
    EXPECT_TRUE(roomCasketOpen()) << "the casket stays open after a reload";
}

// A solved puzzle answers where the player looks: the hero's line while its close-up is still open,
// its pieces as the note has them (a bird or block outside the note stays out, the box's lamp
// lights), then the close-up closes by itself.
TEST_F(CWorkshopMusicRoomTest, ASolvedPuzzleSaysItsLineMovesItsPieceAndClosesItsCloseUp)
{
    const struct
    {
        const SCloseUp* closeUp;
        int lamp;
        int line;
        const char* piece;
        bool shownBefore;
        bool shown;
    } answers[] = {
        {&kBirdcage, 2, 4171, "5", false, false},
        {&kBlockWall, 3, 4172, "pressed_1", false, false},
        {&kSwitchBox, 6, 4175, "power_lamp", false, true},
    };
    for (const auto& answer : answers)
    {
        const char* scene = answer.closeUp->m_Scene;
        EXPECT_EQ(Shown(scene, answer.piece), answer.shownBefore) << scene;
        ASSERT_TRUE(Solve(*answer.closeUp)) << scene;
        Workshop().Idle(600);
        EXPECT_EQ(Workshop().TopScene(), scene) << "the close-up is still open";
        EXPECT_EQ(Said(), Text(answer.line)) << scene;
        EXPECT_EQ(Shown(scene, answer.piece), answer.shown) << scene;
        Workshop().Idle(3000);
        EXPECT_EQ(Workshop().TopScene(), "l3_music_room") << scene << " closes by itself";
        EXPECT_TRUE(RoomLampLit(answer.lamp)) << scene;
    }
}

TEST_F(CWorkshopMusicRoomTest, AllSevenPuzzlesLightTheRoomsLampInTheHallAndTheGuideHasItsPage)
{
    for (const SCloseUp* closeUp : kCloseUps)
    {
        EXPECT_TRUE(Solve(*closeUp)) << closeUp->m_Scene;
        Workshop().CloseCloseUp();
    }
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(RoomLampLit(n)) << n;
    EXPECT_TRUE(Workshop().IsLampLit("l3_music_room"));
    EXPECT_FALSE(Workshop().IsLampLit("l3_clock_room"));

    ExpectGuidePageOfRoom(1);
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopMusicRoomTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(1);
    // The birds, blocks and keys, and the switches and the casket's buttons, as their panels.
    ExpectGuideCardDraws(1, 1, "tile", 26, "lantern");
    ExpectGuideCardDraws(1, 3, "tile", 11, "cabinet");
}

// The binoculars' record in the save: the discoveries and the wheels come back after the game is
// left for the main menu (which saves it) and continued, and a damaged record makes the game fall
// back to the save's backup, the save before it.
TEST_F(CWorkshopMusicRoomTest, TheBinocularsRecordSurvivesARestartAndADamagedOneFallsBackToTheBackup)
{
    const auto binoculars = [] { return Workshop().BlockPuzzleAs<game::CBinokular>("binoculars"); };
    ASSERT_TRUE(Open(kBinoculars));
    Workshop().Play(TurnAndLook(7, 2, 1, 8));
    Workshop().Play({Look(), Wheel(false)});
    ASSERT_TRUE(Workshop().LeaveAndContinue());
    ASSERT_NE(binoculars(), nullptr);
    EXPECT_EQ(binoculars()->GetDiscoveries(), 1u);
    EXPECT_EQ(binoculars()->GetDigit(0), 1);
    EXPECT_EQ(binoculars()->GetDigit(1), 9);

    // One roll more, saved as the game is left; the record's first wheel is then made 10, with a
    // checksum that fits, so that only the record's own check refuses it.
    ASSERT_TRUE(Workshop().OpenRoom("l3_music_room") || Workshop().MainScene() == "l3_music_room");
    if (Workshop().TopScene() != kBinoculars.m_Scene)
        ASSERT_TRUE(Open(kBinoculars));
    Workshop().Play({Wheel(false)});
    ASSERT_EQ(binoculars()->GetDigit(1), 0);
    Workshop().LeaveForMainMenu();
    const std::filesystem::path path = mvtest::FindDemoSave(Workshop().Game().PlayerFolder());
    ASSERT_FALSE(path.empty());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const int64_t guid = qe::PackGuid("K31m");
    std::string record(reinterpret_cast<const char*>(&guid), 8);
    const uint32_t words[3] = {1, 1, 0};
    record.append(reinterpret_cast<const char*>(words), 12);
    const size_t at = bytes.find(record);
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(mvtest::WriteEditedSave(path, bytes,
                                        [at](std::string& save)
                                        {
                                            const uint32_t badDigit = 10;
                                            std::memcpy(save.data() + at + 12, &badDigit, 4);
                                        }));
    ASSERT_TRUE(Workshop().Game().EnterPlay());
    ASSERT_NE(binoculars(), nullptr);
    EXPECT_EQ(binoculars()->GetDigit(1), 9) << "the backup's wheels";
    EXPECT_EQ(binoculars()->GetDiscoveries(), 1u);
}

} // namespace
