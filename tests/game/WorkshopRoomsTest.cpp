// What every room of the workshop offers a player alike: a way back to the hall that says so and
// shows the way-out cursor, in every puzzle with the full frame a "Hint" button that says a line and
// in every other a hint lamp that says where the help is, notes written as large as the clock room's
// on scrolls that hold them, close-ups whose frames hide the room behind and whose words no piece
// covers. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "core/PointF.h"
#include "core/TextConversion.h"
#include "game/minigames/MinigameHintButton.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/shell/GameCursors.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/GuidePanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/scripts/SceneScripts.h"
#include "tests/game/DemoPictures.h"
#include "tools/lib/PictureBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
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

// The rooms whose lamps stand on a board of rows and columns, and for each puzzle (the area that opens
// it) the lamp its solve lights.
struct SBoardLamp
{
    const char* m_Area;
    const char* m_Lamp;
};

struct SLampBoard
{
    const char* m_Room;
    std::vector<SBoardLamp> m_Lamps;
};

const SLampBoard kLampBoards[] = {
    {"l3_clock_room",
     {{"area_chest", "lamp_1"},
      {"area_tavern_sign", "lamp_2"},
      {"area_stone_slab", "lamp_3"},
      {"area_star_chart", "lamp_4"},
      {"area_bag", "lamp_5"},
      {"area_clock", "lamp_6"},
      {"area_safe", "lamp_7"},
      {"area_table", "lamp_8"}}},
    {"l3_study",
     {{"area_sun_dial", "lamp_sun_dial"},
      {"area_wall_clock", "lamp_wall_clock"},
      {"area_lock_box", "lamp_lock_box"},
      {"area_valves", "lamp_valves"},
      {"area_button_panel", "lamp_button_panel"},
      {"area_ladder", "lamp_ladder"},
      {"area_mailer", "lamp_mailer"},
      {"area_pictures", "lamp_pictures"},
      {"area_star_chart", "lamp_star_chart"}}},
    {"l3_gear_loft",
     {{"area_chessboard", "lamp_chessboard"},
      {"area_tiles", "lamp_tiles"},
      {"area_letter", "lamp_letter"},
      {"area_gears", "lamp_gears"},
      {"area_elements", "lamp_elements"},
      {"area_darts", "lamp_darts"}}},
    {"l3_storeroom",
     {{"area_wires", "lamp_wires"},
      {"area_crate", "lamp_crate"},
      {"area_soldiers", "lamp_soldiers"},
      {"area_colours", "lamp_colours"},
      {"area_scales", "lamp_scales"},
      {"area_stones", "lamp_stones"}}},
};

// The close-ups whose pieces fly between numbered places: a piece on any place leaves every place's
// number readable.
const char* const kNumberedPlaces[] = {"l3_conservatory_case"};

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
// The hint lamp in the bottom right corner of the screen, and the guide's button beside it.
constexpr int kLampX = 1316;
constexpr int kLampY = 700;
constexpr int kGuideX = 1216;
constexpr int kGuideY = 738;
// The open guide's close button in the top right corner of the screen.
constexpr int kGuideCloseX = 1340;
constexpr int kGuideCloseY = 20;
// The width of the border of a close-up's frame picture.
constexpr int kFrameBorder = 10;
// What a press on the hint lamp says where a puzzle has no Hint button, and the notice board's page
// about help.
constexpr int kLampLine = 1908;
constexpr int kBoardsHelpPage = 4012;

// The close-ups that a place (the hall or a room) opens.
std::vector<qe::CScene*> CloseUpsOf(const qe::CScene& place)
{
    qe::CScene* found[64] = {};
    const qe::scripts::CSceneScripts* scripts = place.GetScripts();
    const int count = scripts ? scripts->GetExitMiniscenes(found, 64) : 0;
    return std::vector<qe::CScene*>(found, found + count);
}

bool Overlap(const mv::core::CRect& a, const mv::core::CRect& b)
{
    const mv::core::CRect both = a.Intersect(b);
    return both.width > 0 && both.height > 0;
}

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
    // The hall and the rooms of the workshop.
    static std::vector<qe::CScene*> Places()
    {
        std::vector<qe::CScene*> places;
        for (int i = 0; i < Workshop().Level().GetSceneCount(); ++i)
            if (!Workshop().Level().GetScene(i)->HasFlags(qe::kSceneMini))
                places.push_back(Workshop().Level().GetScene(i));
        return places;
    }
    // Each close-up of the workshop shown over the place that opens it (as OpenOver), handed to `look`
    // and closed again. The manager keeps at most 50 live puzzles: each place's close-ups are opened in
    // a workshop of their own.
    static void
    ForEachCloseUp(const std::function<void(const qe::CScene& place, const qe::CScene& closeUp)>& look)
    {
        std::vector<std::string> names;
        for (const qe::CScene* place : Places())
            names.push_back(place->GetName().CStr());
        for (const std::string& name : names)
        {
            ASSERT_TRUE(Workshop().EnterWorkshop());
            const qe::CScene* place = Workshop().FindScene(name.c_str());
            ASSERT_NE(place, nullptr) << name;
            for (const qe::CScene* closeUp : CloseUpsOf(*place))
            {
                if (OpenOver(*place, *closeUp))
                    look(*place, *closeUp);
                CloseTop();
            }
        }
    }
    // Shows the close-up over the place, as a player meets it; false when it is drawn without a
    // frame (a scene of its own).
    static bool OpenOver(const qe::CScene& place, const qe::CScene& closeUp)
    {
        Window().OpenScene(place.GetName().CStr(), false, false);
        Window().OpenScene(closeUp.GetName().CStr(), false, false);
        Workshop().Idle(100);
        Workshop().Game().PlayUntilIdle();
        // What the place or the close-up says as it opens has been read.
        Bubble().Hide();
        Workshop().Idle(20);
        return Workshop().TopScene() == closeUp.GetName().CStr() && !TopCloseUp().IsFrameless();
    }
    // Some of the captions' light ink (as the demo paints them, in a dark outline, here dimmed behind a
    // close-up) shows within a box of the screen, in design units.
    static bool HasInk(const std::vector<uint32_t>& screen, uint32_t width, const mv::core::CRect& box)
    {
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
            {
                const uint32_t colour = Workshop().Game().PixelAt(screen, width, x, y);
                if (Red(colour) > 168 && Green(colour) > 168 && Blue(colour) > 152)
                    return true;
            }
        return false;
    }
    static game::CMinisceneView& TopCloseUp()
    {
        game::CSceneStack& stack = Window().GetSceneStack();
        return stack.GetMinisceneView(stack.GetMinisceneCount() - 1);
    }
    // Closes the close-up on top, as its close button does: its puzzle is put to rest.
    static void CloseTop()
    {
        game::CSceneStack& stack = Window().GetSceneStack();
        if (stack.GetMinisceneCount() > 0)
            stack.CloseSceneObject(TopCloseUp().GetScene());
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

// The full frame's "Hint" button and its hint lamp stand in the screen's bottom-right corner, over the
// room around the close-up: each says its line there and leaves every word of the room and of the
// close-up readable.
TEST_F(CWorkshopRoomsTest, EveryFramedPuzzlesHintButtonSaysALineAndCoversNoWords)
{
    const mvtest::CDemoPictures pictures;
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
        ASSERT_NE(framed->GetHintButton(), nullptr) << scene;
        const mv::core::CRect buttons[] = {framed->GetTextButton().GetRect(),
                                           framed->GetHintButton()->GetClickRect()};
        // A close-up shows over its room; a puzzle as large as the screen instead of it.
        game::CSceneStack& stack = Window().GetSceneStack();
        const bool over = stack.GetMinisceneCount() > 0;
        std::vector<mvtest::CDemoPictures::SWords> words =
            pictures.WordsShown(*Workshop().FindScene(over ? puzzle.m_Room : scene), stack.GetMainView());
        if (over)
            for (const mvtest::CDemoPictures::SWords& shown :
                 pictures.WordsShown(*Workshop().FindScene(scene), TopCloseUp()))
                words.push_back(shown);
        for (const mv::core::CRect& button : buttons)
            for (const mvtest::CDemoPictures::SWords& shown : words)
                EXPECT_FALSE(Overlap(shown.box, button))
                    << scene << ": a button covers \"" << shown.text << "\"";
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

// Where a puzzle has no Hint button (the plain frame), a press on the hint lamp says what a player
// can do there: read the close-up's title or note, which every such close-up carries, or open the
// guide, whose button beside the lamp works there too. The notice board promises the Hint button only
// where a puzzle has one, and points to the same help.
TEST_F(CWorkshopRoomsTest, EveryPuzzleWithoutAHintButtonSaysWhereTheHelpIs)
{
    const std::string lampLine = mv::core::WideToUtf8(Text(kLampLine));
    const std::string board = mv::core::WideToUtf8(Text(kBoardsHelpPage));
    for (const char* help : {"title or note", "guide"})
    {
        EXPECT_NE(lampLine.find(help), std::string::npos) << lampLine;
        EXPECT_NE(board.find(help), std::string::npos) << board;
    }
    EXPECT_EQ(board.find("every puzzle"), std::string::npos) << board;
    const mvtest::CDemoPictures pictures;
    int plain = 0;
    ForEachCloseUp(
        [&](const qe::CScene&, const qe::CScene& closeUp)
        {
            const auto* puzzle = dynamic_cast<const game::CPuzzleMinigame*>(Workshop().Puzzle());
            if (!puzzle || puzzle->GetOptions().frame != game::CPuzzleMinigame::kPlainFrame)
                return;
            ++plain;
            const char* name = closeUp.GetName().CStr();
            EXPECT_FALSE(pictures.WordsInScene(closeUp).empty()) << name << " says nothing";
            Workshop().Game().PlayerClick(kLampX, kLampY);
            EXPECT_EQ(Said(), Text(kLampLine)) << name;
            Bubble().Hide();
            Workshop().Game().PlayerClick(kGuideX, kGuideY);
            EXPECT_TRUE(Hud().GetGuide()->IsOpen()) << name;
            Workshop().Game().PlayerClick(kGuideCloseX, kGuideCloseY);
            EXPECT_FALSE(Hud().GetGuide()->IsOpen()) << name;
        });
    EXPECT_GE(plain, 15);
}

// Whatever place lies under a close-up, its frame shows none of it: no caption of the room (the
// study's "Lock box", the hall's door names, the conservatory's caption beside the board of bands...)
// shows between the frame and the close-up. Each close-up looks there over its own place just as it
// does over another.
TEST_F(CWorkshopRoomsTest, NoPlacesCaptionShowsInsideACloseUpsFrame)
{
    const mvtest::CDemoPictures pictures;
    const std::vector<qe::CScene*> places = Places();
    ASSERT_GE(places.size(), 2u);
    const std::string first = places[0]->GetName().CStr(), second = places[1]->GetName().CStr();
    mvtest::CDemoGame& game = Workshop().Game();
    std::set<std::tuple<std::string, int, int, int, int>> framed;
    int captions = 0;
    ForEachCloseUp(
        [&](const qe::CScene& place, const qe::CScene& closeUp)
        {
            // Inside the frame picture's border; its rounded corners leave the room in sight. Close-ups
            // of one size stand in one frame.
            const mv::core::CRect& rect = TopCloseUp().GetFrameRect();
            if (!framed.insert({place.GetName().CStr(), rect.x, rect.y, rect.width, rect.height}).second)
                return;
            const mv::core::CRect frame(rect.x + kFrameBorder, rect.y + kFrameBorder,
                                        rect.width - 2 * kFrameBorder, rect.height - 2 * kFrameBorder);
            const mv::core::CPoint corner = TopCloseUp().GetScenePosition();
            const mv::core::CRect scene(corner.x, corner.y, TopCloseUp().GetViewSize().x,
                                        TopCloseUp().GetViewSize().y);
            std::vector<mvtest::CDemoPictures::SWords> inside;
            for (const mvtest::CDemoPictures::SWords& words :
                 pictures.WordsShown(place, Window().GetSceneStack().GetMainView()))
                if (Overlap(words.box, frame))
                    inside.push_back({words.text, words.box.Intersect(frame)});
            if (inside.empty())
                return;
            uint32_t width = 0, height = 0;
            const std::vector<uint32_t> over = game.Capture(width, height);
            CloseTop();
            const qe::CScene& other =
                *Workshop().FindScene((place.GetName().CStr() == first ? second : first).c_str());
            ASSERT_TRUE(OpenOver(other, closeUp)) << closeUp.GetName().CStr();
            const std::vector<uint32_t> overOther = game.Capture(width, height);
            for (const mvtest::CDemoPictures::SWords& words : inside)
            {
                ++captions;
                int shown = 0;
                for (int y = words.box.y; y < words.box.y + words.box.height; ++y)
                    for (int x = words.box.x; x < words.box.x + words.box.width; ++x)
                        if (!scene.Contains(x, y) &&
                            game.PixelAt(over, width, x, y) != game.PixelAt(overOther, width, x, y))
                            ++shown;
                EXPECT_EQ(shown, 0) << place.GetName().CStr() << "'s \"" << words.text
                                    << "\" shows inside the frame of " << closeUp.GetName().CStr();
            }
        });
    EXPECT_GT(captions, 10) << "the places' captions that lie under a close-up's frame";
}

// A close-up's title reads as itself: no caption of the place around it shows on the title's line just
// outside the frame, where the eye would run on from the title into it.
TEST_F(CWorkshopRoomsTest, NoPlacesCaptionReadsOnFromACloseUpsTitle)
{
    // Nearer than this beside a title, words on its line read as its own.
    constexpr int kReadOn = 100;
    const mvtest::CDemoPictures pictures;
    int titles = 0;
    ForEachCloseUp(
        [&](const qe::CScene& place, const qe::CScene& closeUp)
        {
            const mv::core::CRect& frame = TopCloseUp().GetFrameRect();
            const int frameRight = frame.x + frame.width;
            uint32_t width = 0, height = 0;
            const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
            const std::vector<mvtest::CDemoPictures::SWords> captions =
                pictures.WordsShown(place, Window().GetSceneStack().GetMainView());
            for (const mvtest::CDemoPictures::SWords& title : pictures.WordsShown(closeUp, TopCloseUp()))
            {
                if (!title.title)
                    continue;
                ++titles;
                const mv::core::CRect line(title.box.x - kReadOn, title.box.y, title.box.width + 2 * kReadOn,
                                           title.box.height);
                for (const mvtest::CDemoPictures::SWords& caption : captions)
                {
                    // The caption's part beside the frame, on the title's line and near its ends.
                    for (const mv::core::CRect& beside : {mv::core::CRect(frameRight, 0, 1 << 16, 1 << 16),
                                                          mv::core::CRect(0, 0, frame.x, 1 << 16)})
                    {
                        const mv::core::CRect near = caption.box.Intersect(beside).Intersect(line);
                        EXPECT_FALSE(near.width > 0 && near.height > 0 && HasInk(screen, width, near))
                            << place.GetName().CStr() << "'s \"" << caption.text
                            << "\" reads on from the title \"" << title.text << "\" of "
                            << closeUp.GetName().CStr();
                    }
                }
            }
        });
    EXPECT_GT(titles, 50);
}

// A room's board is read as the room is: row by row, each from left to right. A puzzle stands in the
// room's upper row when its middle lies above the screen's, and each lamp holds the place on its board
// that its puzzle holds in the room (the crate on the storeroom's floor lights the lower row's middle
// lamp, the scales above it the upper one's).
TEST_F(CWorkshopRoomsTest, EveryLampOnABoardStandsWhereItsPuzzleStandsInTheRoom)
{
    constexpr float kMiddle = 384.0f;
    for (const SLampBoard& board : kLampBoards)
    {
        const qe::CScene* room = Workshop().FindScene(board.m_Room);
        ASSERT_NE(room, nullptr) << board.m_Room;
        // Where each puzzle stands in the room (in the lower row, from the left) and where its lamp
        // stands on the board (from the top, from the left).
        std::vector<std::tuple<bool, float>> inRoom;
        std::vector<std::tuple<float, float>> onBoard;
        for (const SBoardLamp& lamp : board.m_Lamps)
        {
            const qe::CSceneObject* area = room->FindObject(lamp.m_Area);
            const qe::CSceneObject* shown = room->FindObject(lamp.m_Lamp);
            ASSERT_TRUE(area && shown) << board.m_Room << " " << lamp.m_Area;
            inRoom.emplace_back(area->GetPosition().y >= kMiddle, area->GetPosition().x);
            onBoard.emplace_back(shown->GetPosition().y, shown->GetPosition().x);
        }
        const auto readInOrder = [&](const auto& places)
        {
            std::vector<size_t> order(places.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a] < places[b]; });
            return order;
        };
        const std::vector<size_t> puzzles = readInOrder(inRoom);
        const std::vector<size_t> lamps = readInOrder(onBoard);
        for (size_t place = 0; place < puzzles.size(); ++place)
            EXPECT_EQ(board.m_Lamps[lamps[place]].m_Lamp, std::string(board.m_Lamps[puzzles[place]].m_Lamp))
                << board.m_Room << ": place " << place + 1 << " of the board belongs to "
                << board.m_Lamps[puzzles[place]].m_Area;
    }
}

// Where a close-up's pieces lie as it opens and once it is solved, none covers its title; nor, where
// pieces fly between numbered places, the places' numbers.
TEST_F(CWorkshopRoomsTest, NoPieceCoversACloseUpsTitle)
{
    const mvtest::CDemoPictures pictures;
    const auto expectWordsClear = [&](const qe::CScene& closeUp, const char* when)
    {
        const char* name = closeUp.GetName().CStr();
        const bool numbered = std::find_if(std::begin(kNumberedPlaces), std::end(kNumberedPlaces),
                                           [&](const char* scene) { return std::string(scene) == name; }) !=
                              std::end(kNumberedPlaces);
        const std::vector<mvtest::CDemoPictures::SWords> words = pictures.WordsInScene(closeUp);
        for (const qe::CSceneObject* object : closeUp.GetObjects())
        {
            const auto* piece = dynamic_cast<const qe::CImageObject*>(object);
            if (!piece || pictures.PictureOf(*piece) || object->HasFlags(qe::kObjectHidden) ||
                piece->GetColor().a == 0)
                continue;
            const mv::core::CPointF from = piece->GetPosition() - piece->GetSize() * 0.5f;
            const mv::core::CPointF to = piece->GetPosition() + piece->GetSize() * 0.5f;
            const mv::core::CRect box(int(std::ceil(from.x)), int(std::ceil(from.y)),
                                      int(std::floor(to.x) - std::ceil(from.x)),
                                      int(std::floor(to.y) - std::ceil(from.y)));
            for (const mvtest::CDemoPictures::SWords& painted : words)
                EXPECT_FALSE((painted.title || numbered) && Overlap(painted.box, box))
                    << name << " " << when << ": \"" << painted.text << "\" under " << object->GetId();
        }
    };
    int closeUps = 0;
    ForEachCloseUp(
        [&](const qe::CScene&, const qe::CScene& closeUp)
        {
            ++closeUps;
            expectWordsClear(closeUp, "as it opens");
            game::CMinigame* puzzle = Workshop().Puzzle();
            if (!puzzle)
                return;
            puzzle->Solve();
            Workshop().Idle(500);
            if (Workshop().TopScene() == closeUp.GetName().CStr())
                expectWordsClear(closeUp, "solved");
        });
    EXPECT_GT(closeUps, 50);
}

} // namespace
