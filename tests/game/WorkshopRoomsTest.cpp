// What every room of the workshop offers a player alike: a way back to the hall that says so and
// shows the way-out cursor, in every puzzle with the full frame a "Hint" button that says a line, and
// notes written as large as the clock room's on scrolls that hold them. One demo load serves every
// case.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/PuzzleMinigame.h"
#include "game/shell/GameCursors.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "graphics/CursorManager.h"
#include "tests/game/DemoPictures.h"
#include "tools/lib/PictureBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using SCloseUp = CWorkshopGame::SCloseUp;

const char* const kRooms[] = {
    "l3_music_room", "l3_clock_room", "l3_conservatory", "l3_study",      "l3_games_room",
    "l3_gear_loft",  "l3_storeroom",  "l3_cellar",       "l3_strongroom",
};

struct SFramedPuzzle
{
    const char* m_Room;
    SCloseUp m_CloseUp;
};

// Every puzzle of the demo that the full frame holds, with its "Hint" text button.
const SFramedPuzzle kFramedPuzzles[] = {
    {"l3_clock_room", {"area_tavern_sign", "l3_tavern_sign", "tavern_discs"}},
    {"l3_clock_room", {"area_clock", "l3_clock", "clock_hands"}},
    {"l3_clock_room", {"area_safe", "l3_safe", "safe_rings"}},
    {"l3_conservatory", {"area_band_board", "l3_conservatory_bands", "bands"}},
    {"l3_conservatory", {"area_butterfly_case", "l3_conservatory_case", "butterflies"}},
    {"l3_study", {"area_sun_dial", "l3_study_sun_dial", "sun_dial_puzzle"}},
    {"l3_study", {"area_lock_box", "l3_study_lock_box", "lock_box_puzzle"}},
    {"l3_study", {"area_button_panel", "l3_study_button_panel", "button_panel_puzzle"}},
    {"l3_study", {"area_pictures", "l3_study_pictures", "pictures_puzzle"}},
    {"l3_games_room", {"area_star_maze", "l3_star_maze", "star_maze"}},
    {"l3_games_room", {"area_lamp_panel", "l3_lamp_panel", "lamp_panel"}},
    {"l3_games_room", {"area_crystal_tray", "l3_crystal_tray", "crystal_tray"}},
    {"l3_games_room", {"area_shell_board", "l3_shell_board", "shell_board"}},
    {"l3_games_room", {"area_picture", "l3_picture", "picture"}},
    {"l3_gear_loft", {"area_chessboard", "l3_gear_loft_chessboard", "chessboard_puzzle"}},
    {"l3_gear_loft", {"area_tiles", "l3_gear_loft_tiles", "tiles_puzzle"}},
    {"l3_gear_loft", {"area_letter", "l3_gear_loft_letter", "letter_puzzle"}},
    {"l3_gear_loft", {"area_gears", "l3_gear_loft_gears", "gears_puzzle"}},
    {"l3_gear_loft", {"area_elements", "l3_gear_loft_elements", "elements_puzzle"}},
    {"l3_gear_loft", {"area_darts", "l3_gear_loft_darts", "darts_puzzle"}},
    {"l3_storeroom", {"area_wires", "l3_storeroom_wires", "wires_puzzle"}},
    {"l3_storeroom", {"area_crate", "l3_storeroom_crate", "crate_puzzle"}},
    {"l3_storeroom", {"area_soldiers", "l3_storeroom_soldiers", "soldiers_puzzle"}},
    {"l3_storeroom", {"area_colours", "l3_storeroom_colours", "colours_puzzle"}},
    {"l3_storeroom", {"area_scales", "l3_storeroom_scales", "scales_puzzle"}},
    {"l3_storeroom", {"area_stones", "l3_storeroom_stones", "stones_puzzle"}},
    {"l3_cellar", {"area_junction_box", "l3_cellar_junction_box", "cellar_junction_box"}},
    {"l3_cellar", {"area_tile_board", "l3_cellar_tile_board", "cellar_tile_board"}},
    {"l3_cellar", {"area_block_wall", "l3_cellar_block_wall", "cellar_block_wall"}},
    {"l3_cellar", {"area_pipes", "l3_cellar_pipes", "cellar_pipes"}},
    {"l3_cellar", {"area_wheel", "l3_cellar_wheel", "cellar_wheel"}},
    {"l3_cellar", {"area_cupboard", "l3_cellar_cupboard", "cellar_cupboard"}},
    {"l3_cellar", {"area_booth", "l3_cellar_gallery", "cellar_gallery"}},
    {"l3_strongroom", {"area_fish_lock", "l3_strongroom_fish", "strongroom_fish"}},
};

// Every close-up whose picture carries a note written on a scroll, with that picture.
struct SNotedCloseUp
{
    const char* m_Room;
    SCloseUp m_CloseUp;
    const char* m_Picture;
};

const SNotedCloseUp kNotedCloseUps[] = {
    {"l3_conservatory",
     {"area_flower_bed", "l3_conservatory_flower", "flower"},
     "textures/scenes/l3_flower.jpg"},
    {"l3_conservatory",
     {"area_card_table", "l3_conservatory_cards", "cards"},
     "textures/scenes/l3_card_table.jpg"},
    {"l3_conservatory",
     {"area_band_board", "l3_conservatory_bands", "bands"},
     "textures/scenes/l3_band_board.jpg"},
    {"l3_games_room",
     {"area_lamp_panel", "l3_lamp_panel", "lamp_panel"},
     "textures/scenes/l3_lamp_panel.jpg"},
    {"l3_cellar",
     {"area_junction_box", "l3_cellar_junction_box", "cellar_junction_box"},
     "textures/scenes/l3_cellar_junction_box.jpg"},
    {"l3_cellar",
     {"area_tile_board", "l3_cellar_tile_board", "cellar_tile_board"},
     "textures/scenes/l3_cellar_tile_board.jpg"},
    {"l3_cellar",
     {"area_block_wall", "l3_cellar_block_wall", "cellar_block_wall"},
     "textures/scenes/l3_cellar_block_wall.jpg"},
    {"l3_cellar", {"area_pipes", "l3_cellar_pipes", "cellar_pipes"}, "textures/scenes/l3_cellar_pipes.jpg"},
    {"l3_cellar", {"area_wheel", "l3_cellar_wheel", "cellar_wheel"}, "textures/scenes/l3_cellar_wheel.jpg"},
    {"l3_cellar",
     {"area_cupboard", "l3_cellar_cupboard", "cellar_cupboard"},
     "textures/scenes/l3_cellar_cupboard.jpg"},
    {"l3_strongroom",
     {"area_phone", "l3_strongroom_phone", "strongroom_phone"},
     "textures/scenes/l3_strongroom_phone.jpg"},
};

// The clock room's notes, written 15 px high, show letters this tall on the screen.
constexpr int kLetterHeight = 10;
// A note's words keep this far clear of its scroll's rolls.
constexpr int kRollMargin = 6;

// The full frame's text button, bottom right of the screen.
constexpr int kHintTextX = 1291;
constexpr int kHintTextY = 588;
// The strip at the bottom of each room that leads back to the hall.
constexpr int kWayBackX = 683;
constexpr int kWayBackY = 681;

class CWorkshopRoomsTest : public mvtest::CWorkshopTest
{
protected:
    static game::CReplicaBubble& Bubble() { return *Hud().GetReplicaBubble(); }
    static int Cursor() { return mv::gui::CCursorManager::Instance().GetCursor(); }
    // The gallery behind the cellar's booth is a scene of its own: its fade takes longer than a
    // close-up's.
    static bool OpenPuzzle(const SCloseUp& closeUp)
    {
        if (Open(closeUp))
            return true;
        Workshop().Idle(1000);
        return Workshop().TopScene() == closeUp.m_Scene;
    }
    // A puzzle as large as the screen leaves through a way back of its own; any other closes with a
    // click beside it.
    static void LeaveCloseUp()
    {
        const mv::core::CPoint back = Workshop().ObjectOnTop("area_back");
        if (back.x < 0)
        {
            Workshop().CloseCloseUp();
            return;
        }
        Workshop().Game().PlayerClick(back.x, back.y);
        for (int i = 0; i < 100 && Window().IsTransitionRunning(); ++i)
            Workshop().Idle(20);
        Workshop().Game().PlayUntilIdle();
    }
    // Enters `room` unless it is on show already, leaving the room on show before.
    static void GoToRoom(std::string& current, const std::string& room)
    {
        if (current == room)
            return;
        if (!current.empty())
            ASSERT_TRUE(LeaveRoom()) << current;
        current = room;
        ASSERT_TRUE(Workshop().OpenRoom(room)) << room;
    }
    // The room on show left through its way back with the player's click; true once at the hall.
    static bool LeaveRoom()
    {
        Workshop().Game().PlayerClick(kWayBackX, kWayBackY);
        Workshop().Idle(800);
        Workshop().Game().PlayUntilIdle();
        return Workshop().MainScene() == CWorkshopGame::kHall;
    }
};

TEST_F(CWorkshopRoomsTest, EveryRoomsWayBackToTheHallSaysSoAndShowsTheWayOutCursor)
{
    const mvtest::CDemoPictures pictures;
    for (const char* room : kRooms)
    {
        ASSERT_TRUE(Workshop().OpenRoom(room)) << room;
        const std::vector<std::string> lines =
            pictures.Lines(std::string("textures/scenes/") + room + ".jpg");
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Back to the hall"), lines.end())
            << room << " shows only: " << ::testing::PrintToString(lines);
        Workshop().Game().PlayerMove(kWayBackX, kWayBackY);
        Workshop().Idle(40);
        EXPECT_EQ(Cursor(), game::CGameCursors::kBackArrow) << room;
        EXPECT_TRUE(LeaveRoom()) << room;
    }
}

TEST_F(CWorkshopRoomsTest, EveryFramedPuzzlesHintButtonSaysALine)
{
    std::string room;
    for (const SFramedPuzzle& puzzle : kFramedPuzzles)
    {
        ASSERT_NO_FATAL_FAILURE(GoToRoom(room, puzzle.m_Room));
        const char* scene = puzzle.m_CloseUp.m_Scene;
        ASSERT_TRUE(OpenPuzzle(puzzle.m_CloseUp)) << scene;
        const auto* framed = dynamic_cast<const game::CPuzzleMinigame*>(Workshop().Puzzle());
        ASSERT_NE(framed, nullptr) << scene;
        const game::CPuzzleMinigame::EFrame frame = framed->GetOptions().frame;
        EXPECT_TRUE(frame == game::CPuzzleMinigame::kFullFrame ||
                    frame == game::CPuzzleMinigame::kFullFrameLifecycle)
            << scene << " shows the full frame";
        // The button toggles the bubble: the room's greeting, still showing, has been read.
        Bubble().Hide();
        Workshop().Game().PlayerClick(kHintTextX, kHintTextY);
        const std::u16string said = Said();
        EXPECT_TRUE(Bubble().IsShowing()) << scene;
        EXPECT_FALSE(said.empty()) << scene;
        EXPECT_EQ(said.find(u"not found"), std::u16string::npos) << scene << " names a text the table lacks";
        LeaveCloseUp();
        ASSERT_EQ(Workshop().TopScene(), room) << scene;
    }
}

// The paper of a scroll between its rolls, as the demo paints it.
mv::core::CRect Paper(const mv::core::CRect& scroll)
{
    const int left = int(mvtools::CPictureBook::kPaperLeft * float(scroll.width));
    const int top = int(mvtools::CPictureBook::kPaperTop * float(scroll.height));
    return mv::core::CRect(scroll.x + left, scroll.y + top, scroll.width - 2 * left, scroll.height - 2 * top);
}

bool IsWorkshopPicture(const std::string& path)
{
    return path.rfind("textures/scenes/l3_", 0) == 0;
}

bool HasNote(const mvtest::CDemoPictures::SScene& scene)
{
    return std::any_of(scene.things.begin(), scene.things.end(),
                       [](const mvtest::CDemoPictures::SThing& thing) { return thing.shape == "line"; });
}

// Every workshop note reads as easily as the clock room's: on the screen, the tallest letter of each of
// its lines (a capital, or the stem of a "b", "d", "h", "k" or "l") stands at least as high as theirs,
// and each line lies on its scroll's paper, clear of the rolls.
TEST_F(CWorkshopRoomsTest, EveryCloseUpsNoteIsWrittenLargeOnItsScroll)
{
    const mvtest::CDemoPictures pictures;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        EXPECT_TRUE(!IsWorkshopPicture(scene.path) || !HasNote(scene) ||
                    std::any_of(std::begin(kNotedCloseUps), std::end(kNotedCloseUps),
                                [&](const SNotedCloseUp& noted) { return scene.path == noted.m_Picture; }))
            << scene.path << " carries a note this table lacks";
    std::string room;
    for (const SNotedCloseUp& noted : kNotedCloseUps)
    {
        ASSERT_NO_FATAL_FAILURE(GoToRoom(room, noted.m_Room));
        ASSERT_TRUE(Open(noted.m_CloseUp)) << noted.m_CloseUp.m_Scene;
        Workshop().Idle(100);
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
        const auto picture = std::find_if(pictures.Scenes().begin(), pictures.Scenes().end(),
                                          [&](const auto& scene) { return scene.path == noted.m_Picture; });
        ASSERT_NE(picture, pictures.Scenes().end()) << noted.m_Picture;
        ASSERT_TRUE(HasNote(*picture)) << noted.m_Picture;
        // A note's lines follow its scroll.
        mv::core::CRect paper;
        for (const mvtest::CDemoPictures::SThing& thing : picture->things)
        {
            if (thing.shape == "scroll")
                paper = Paper(thing.box);
            if (thing.shape != "line")
                continue;
            const mv::core::CRect box = pictures.CaptionBox(thing.caption);
            const std::string where = std::string(noted.m_Picture) + ": \"" + thing.caption.text + "\"";
            EXPECT_GE(Workshop().TallestLetter(screen, width, box), kLetterHeight) << where;
            EXPECT_GE(box.x, paper.x + kRollMargin) << where;
            EXPECT_LE(box.x + box.width, paper.x + paper.width - kRollMargin) << where;
            EXPECT_GE(box.y, paper.y) << where;
            EXPECT_LE(box.y + box.height, paper.y + paper.height) << where;
        }
        Workshop().CloseCloseUp();
    }
}

} // namespace
