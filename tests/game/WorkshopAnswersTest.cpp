// The workshop's sixty puzzle answers read against their close-ups, as a player meets them: each
// puzzle is solved as the hint lamp's skip solves it (the ladder as the player climbs it to the
// letter), and while the close-up is still shown the hero says the answer's own line, the puzzle
// counts as solved and the piece the answer names has changed; once the answer has played, the
// close-up shows what the line tells (the birds, keys, buttons and valves the note names, the hands
// at their hours, the bolts and rulers at their code). A skipped puzzle shows its solved state, not
// the pieces as the player left them. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "anim/Clip.h"
#include "core/PointF.h"
#include "game/minigames/puzzles/ButterfliesGame.h"
#include "game/minigames/puzzles/ColorDoorsMinigame.h"
#include "game/minigames/puzzles/ControlPanelMinigame.h"
#include "game/minigames/puzzles/ElementMoveMinigame.h"
#include "game/minigames/puzzles/PaperPartsGame.h"
#include "game/minigames/puzzles/PlitkiBonusMinigame.h"
#include "game/minigames/puzzles/ShootingRangeGame.h"
#include "game/minigames/puzzles/SteelFishMinigame.h"
#include "game/minigames/puzzles/SwapOrder.h"
#include "game/minigames/puzzles/WeightsMinigames.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using SClicks = std::vector<CWorkshopGame::SClick>;
using SCloseUp = CWorkshopGame::SCloseUp;

struct SAnswer
{
    const char* m_Room;
    SCloseUp m_CloseUp;
    // The hero's line.
    int m_Line;
    // The scene of the piece when it is not the close-up's own (the ladder's letter lies on a shelf
    // of its own), and the piece the answer changes, null where the answer only plays a clip.
    const char* m_PieceScene;
    const char* m_Piece;
    bool m_ShownAfter;
    // What the close-up shows once the answer has played, as the line tells it: each piece named is
    // shown, "-piece" is hidden, "piece@ms" is a clip shown at that time, "piece=x,y" lies there;
    // "scene/piece" is a piece of another scene and "piece_{1..12}" stands for piece_1 to piece_12.
    const char* m_Pieces;
};

// clang-format off
const SAnswer kAnswers[] = {
    {"l3_music_room", {"area_binoculars", "l3_binoculars", "binoculars"}, 4170, nullptr, nullptr, false,
     "anim_back_move"},
    {"l3_music_room", {"area_birdcage", "l3_birdcage", "birdcage"}, 4171, nullptr, "2", true,
     "1 2 3 4 -5 6 -7 -8"},
    {"l3_music_room", {"area_block_wall", "l3_block_wall", "block_wall"}, 4172, nullptr, "pressed_2", true,
     "-pressed_1 pressed_2 -pressed_3 -pressed_4 pressed_5 pressed_6 -pressed_7 pressed_8 pressed_9"},
    {"l3_music_room", {"area_keypad", "l3_keypad", "keypad"}, 4173, nullptr, "1", false,
     "0 -1 2 -3 4 5 6 -7 8 9"},
    {"l3_music_room", {"area_piano", "l3_piano", "piano"}, 4174, nullptr, "key_on_1", true,
     "key_on_{1..5}"},
    {"l3_music_room", {"area_switch_box", "l3_switch_box", "switch_box"}, 4175, nullptr, "power_lamp", true,
     "switch_1 -switch_2 -switch_3 switch_4 -switch_5 power_lamp"},
    {"l3_music_room", {"area_casket", "l3_casket", "casket"}, 4102, nullptr, "casket_bell", true,
     "casket_open casket_bell up1 -up2 -up3 up4 up5 -up6 -down1 down2 down3 -down4 -down5 down6"},
    {"l3_clock_room", {"area_chest", "l3_chest", "animal_lock"}, 4270, nullptr, "image_1", false,
     "-image_{1..4}"},
    {"l3_clock_room", {"area_tavern_sign", "l3_tavern_sign", "tavern_discs"}, 4271, nullptr, "circle_1", false,
     "-circle_{1..4}"},
    {"l3_clock_room", {"area_stone_slab", "l3_stone_slab", "stone_slab"}, 4272, nullptr, "stone1", false,
     "-stone{1..4}"},
    {"l3_clock_room", {"area_star_chart", "l3_star_chart", "star_chart"}, 4273, nullptr, "1", false,
     "-1 -2 -3 -4"},
    {"l3_clock_room", {"area_bag", "l3_bag", "bag_lock"}, 4274, nullptr, "ruler_1", false,
     "-ruler_{1..4}"},
    {"l3_clock_room", {"area_clock", "l3_clock", "clock_hands"}, 4275, nullptr, nullptr, false,
     "{1..6}_hands {1..12}_block"},
    {"l3_clock_room", {"area_safe", "l3_safe", "safe_rings"}, 4202, nullptr, "brass_key", true,
     "brass_key"},
    {"l3_clock_room", {"area_table", "l3_table", "table_circles"}, 4276, nullptr, "circle1", false,
     "-circle1 -circle2 -circle3"},
    {"l3_conservatory", {"area_flower_bed", "l3_conservatory_flower", "flower"}, 4370, nullptr, nullptr, false,
     "-leaf_left{1..3} -leaf_right{1..3} -part_red bloom_left1=99,367 bloom_left2=241,369 bloom_left3=381,238 "
     "bloom_right1=165,174 bloom_right2=303,308 bloom_right3=443,310 bloom_heart=273.5,91.5"},
    {"l3_conservatory", {"area_card_table", "l3_conservatory_cards", "cards"}, 4371, nullptr, "spade", false,
     "-spade -diamond -clubs -hearts"},
    {"l3_conservatory", {"area_blackboard", "l3_conservatory_board", "chalk_board"}, 4372, nullptr, "figure_tick", true,
     "figure_tick"},
    {"l3_conservatory", {"area_band_board", "l3_conservatory_bands", "bands"}, 4373, nullptr, "bands_lock", true,
     "bands_lock"},
    {"l3_conservatory", {"area_butterfly_case", "l3_conservatory_case", "butterflies"}, 4302, nullptr, "gem", true,
     "gem"},
    {"l3_study", {"area_sun_dial", "l3_study_sun_dial", "sun_dial_puzzle"}, 4470, nullptr, "1", false,
     "-1 2 -3 4 -5 6"},
    {"l3_study", {"area_wall_clock", "l3_study_wall_clock", "wall_clock_puzzle"}, 4471, nullptr, nullptr, false,
     "arrow@833 arrow_circle@2083 arrow_rhomb@3750"},
    {"l3_study", {"area_lock_box", "l3_study_lock_box", "lock_box_puzzle"}, 4472, nullptr, "part_b_1", false,
     "-part_a_1 -part_b_1 -part_c_1 part_d_1 part_e_1 part_f_1"},
    {"l3_study", {"area_valves", "l3_study_valves", "valves_puzzle"}, 4473, nullptr, "valve1_down", true,
     "-valve1 valve1_down valve2 -valve2_down -valve3 valve3_down -valve4 valve4_down valve5 -valve5_down"},
    {"l3_study", {"area_button_panel", "l3_study_button_panel", "button_panel_puzzle"}, 4474, nullptr, nullptr, false,
     "flap_{1..5} -button_off_{1..15}"},
    {"l3_study", {"area_ladder", "l3_study_ladder", "ladder_puzzle"}, 4475, "library_shelf_left", "letter", false,
     "-letter"},
    {"l3_study", {"area_mailer", "l3_study_mailer", "mailer_puzzle"}, 4476, nullptr, nullptr, false,
     "anim_send_right"},
    {"l3_study", {"area_pictures", "l3_study_pictures", "pictures_puzzle"}, 4477, nullptr, "effect", true,
     "effect"},
    {"l3_study", {"area_star_chart", "l3_study_star_chart", "star_chart_puzzle"}, 4478, nullptr, "star_5", true,
     "-star_{1..4} star_{5..8} -star_9 star_10 -star_11 -star_12"},
    {"l3_games_room", {"area_star_maze", "l3_star_maze", "star_maze"}, 4570, nullptr, "door_1", false,
     "-door_{1..5}"},
    {"l3_games_room", {"area_lamp_panel", "l3_lamp_panel", "lamp_panel"}, 4571, nullptr, "reset_button", false,
     "lamp_shine{1..27} -reset_button reset_pressed"},
    {"l3_games_room", {"area_crystal_tray", "l3_crystal_tray", "crystal_tray"}, 4572, nullptr, "stone1", false,
     "-stone{1..4}"},
    {"l3_games_room", {"area_shell_board", "l3_shell_board", "shell_board"}, 4573, nullptr, "shine1", true,
     "shine{1..4}"},
    {"l3_games_room", {"area_picture", "l3_picture", "picture"}, 4574, nullptr, "knob_1", false,
     "-knob_{1..4}"},
    {"l3_gear_loft", {"area_chessboard", "l3_gear_loft_chessboard", "chessboard_puzzle"}, 4670, nullptr, nullptr, false,
     "shine{1..8}"},
    {"l3_gear_loft", {"area_tiles", "l3_gear_loft_tiles", "tiles_puzzle"}, 4671, nullptr, nullptr, false,
     "blue_{1..33} -gray_{1..33}"},
    {"l3_gear_loft", {"area_letter", "l3_gear_loft_letter", "letter_puzzle"}, 4672, nullptr, nullptr, false,
     "part{1..19}"},
    {"l3_gear_loft", {"area_gears", "l3_gear_loft_gears", "gears_puzzle"}, 4673, nullptr, "anim_turning_up", true,
     "anim_turning_up -anim_turning_down"},
    {"l3_gear_loft", {"area_elements", "l3_gear_loft_elements", "elements_puzzle"}, 4674, nullptr, "lever_up", true,
     "el_1_1 el_2_2 el_3_3 el_4_4 el_5_5 el_6_6 el_7_7 el_8_8 lever_up -lever_down"},
    {"l3_gear_loft", {"area_darts", "l3_gear_loft_darts", "darts_puzzle"}, 4675, nullptr, "win", true,
     "win"},
    {"l3_storeroom", {"area_wires", "l3_storeroom_wires", "wires_puzzle"}, 4770, nullptr, "wire_1_shadow", false,
     "-wire_1_shadow -wire_3_shadow -wire_5_shadow"},
    {"l3_storeroom", {"area_crate", "l3_storeroom_crate", "crate_puzzle"}, 4771, nullptr, "block_0", false,
     "-block_0 -block_0_shadow -handle"},
    {"l3_storeroom", {"area_soldiers", "l3_storeroom_soldiers", "soldiers_puzzle"}, 4772, nullptr, "soldat_1_shadow", false,
     "soldat_{1..6}"},
    {"l3_storeroom", {"area_colours", "l3_storeroom_colours", "colours_puzzle"}, 4773, nullptr, "blue_1", false,
     "-blue_1 -green_3 -red_2"},
    {"l3_storeroom", {"area_scales", "l3_storeroom_scales", "scales_puzzle"}, 4774, nullptr, "weight_1_shadow", false,
     "-weight_{1..4}_shadow"},
    {"l3_storeroom", {"area_stones", "l3_storeroom_stones", "stones_puzzle"}, 4702, nullptr, "stone_01", false,
     "-stone_{01..16} l3_storeroom/hatch_open l3_storeroom/hatch_coin"},
    {"l3_cellar", {"area_junction_box", "l3_cellar_junction_box", "cellar_junction_box"}, 4870, nullptr, "rail_1", false,
     "-rail_1 -rail_2 -rail_3"},
    {"l3_cellar", {"area_tile_board", "l3_cellar_tile_board", "cellar_tile_board"}, 4871, nullptr, "img_1", true,
     "img_{1..5}"},
    {"l3_cellar", {"area_block_wall", "l3_cellar_block_wall", "cellar_block_wall"}, 4872, nullptr, "block_6", false,
     "-block_6 -block_7 -block_10 -block_11"},
    {"l3_cellar", {"area_pipes", "l3_cellar_pipes", "cellar_pipes"}, 4873, nullptr, "switch_opened_1", true,
     "switch_opened_{1..11} -switch_closed_{1..11}"},
    {"l3_cellar", {"area_wheel", "l3_cellar_wheel", "cellar_wheel"}, 4874, nullptr, "part_1_copy1", true,
     "part_1_copy1 part_5_copy1 part_9_copy1"},
    {"l3_cellar", {"area_cupboard", "l3_cellar_cupboard", "cellar_cupboard"}, 4875, nullptr, nullptr, false,
     "block_{1..16}"},
    {"l3_cellar", {"area_booth", "l3_cellar_gallery", "cellar_gallery"}, 4876, nullptr, "good_line_1_1", true,
     "good_line_1_1 good_line_2_2 good_line_3_3"},
    {"l3_strongroom", {"area_fish_lock", "l3_strongroom_fish", "strongroom_fish"}, 4970, nullptr, nullptr, false,
     "-lock_{1..8} key_turned_{1..8}"},
    {"l3_strongroom", {"area_telegraph", "l3_strongroom_telegraph", "strongroom_telegraph"}, 4971, nullptr, nullptr, false,
     "code"},
    {"l3_strongroom", {"area_phone", "l3_strongroom_phone", "strongroom_phone"}, 4972, nullptr, "numb_1", true,
     "-numb_0 numb_1 -numb_2 numb_3 -numb_4 numb_5 -numb_6 numb_7 -numb_8 -numb_9 "
     "dialled_1@500 dialled_2@100 dialled_3@700 dialled_4@300 dialled_5@300"},
    {"l3_strongroom", {"area_barred_door", "l3_strongroom_door", "strongroom_door"}, 4973, nullptr, "bars_open", true,
     "-bars bars_open numeral1@100 numeral2@300 numeral3@800"},
    {"l3_strongroom", {"area_safe", "l3_strongroom_safe", "strongroom_safe"}, 4903, nullptr, "safe_coin", true,
     "safe_coin part_1@500 part_2@750 part_3@250"},
    {"l3_strongroom", {"area_bag", "l3_strongroom_bag", "strongroom_bag"}, 4974, nullptr, "batton_2", false,
     "batton_0 batton_1 -batton_2 -batton_3 batton_4 batton_5 -batton_6 batton_7 -batton_8 batton_9"},
    {"l3_strongroom", {"area_strongbox", "l3_strongroom_strongbox", "strongroom_strongbox"}, 4904, nullptr, "strongbox_ruby", true,
     "strongbox_ruby ruler1@300 ruler2@500 ruler3@0"},
};
// clang-format on

// A piece as a table entry names it.
struct SPiece
{
    std::string m_Scene;
    std::string m_Id;
    bool m_Shown = true;
    int m_ClipTime = -1;
    std::optional<mv::core::CPointF> m_Position;
};

// "piece_{1..12}" as piece_1 to piece_12; a first number written with a leading zero gives the width.
std::vector<std::string> ExpandRange(const std::string& word)
{
    const size_t open = word.find('{');
    if (open == std::string::npos)
        return {word};
    const size_t dots = word.find("..", open);
    const size_t close = word.find('}', dots);
    const std::string first = word.substr(open + 1, dots - open - 1);
    const size_t width = first.size() > 1 && first[0] == '0' ? first.size() : 0;
    std::vector<std::string> words;
    for (int n = std::stoi(first); n <= std::stoi(word.substr(dots + 2, close - dots - 2)); ++n)
    {
        std::string number = std::to_string(n);
        number.insert(0, width > number.size() ? width - number.size() : 0, '0');
        words.push_back(word.substr(0, open) + number + word.substr(close + 1));
    }
    return words;
}

SPiece ReadPiece(std::string word, const std::string& scene)
{
    SPiece piece;
    piece.m_Scene = scene;
    if (word.front() == '-')
    {
        piece.m_Shown = false;
        word.erase(0, 1);
    }
    if (const size_t slash = word.find('/'); slash != std::string::npos)
    {
        piece.m_Scene = word.substr(0, slash);
        word.erase(0, slash + 1);
    }
    if (const size_t at = word.find('@'); at != std::string::npos)
    {
        piece.m_ClipTime = std::stoi(word.substr(at + 1));
        word.resize(at);
    }
    if (const size_t equals = word.find('='); equals != std::string::npos)
    {
        const size_t comma = word.find(',', equals);
        piece.m_Position = mv::core::CPointF(std::stof(word.substr(equals + 1, comma - equals - 1)),
                                             std::stof(word.substr(comma + 1)));
        word.resize(equals);
    }
    piece.m_Id = word;
    return piece;
}

// The pieces of a table entry; they lie in `scene` unless they name their own.
std::vector<SPiece> ReadPieces(const char* list, const std::string& scene)
{
    std::vector<SPiece> pieces;
    std::istringstream words(list);
    std::string word;
    while (words >> word)
    {
        for (const std::string& one : ExpandRange(word))
            pieces.push_back(ReadPiece(one, scene));
    }
    return pieces;
}

// The ladder is no skip: the player rolls it to the left shelf, and its answer comes with the letter
// taken from there.
const SClicks kLadderToTheShelf{{530, 330, 1000}, {320, 330, 1000}, {110, 150, 500}};
const CWorkshopGame::SClick kTakeTheLetter{240, 160, 100};
// The answer's piece has changed by then, and the close-up closes later.
constexpr uint32_t kAnswerTime = 1200;

class CWorkshopAnswersTest : public mvtest::CWorkshopTest
{
protected:
    static bool IsGallery(const SCloseUp& closeUp)
    {
        return std::string(closeUp.m_Block) == "cellar_gallery";
    }
    static bool IsLadder(const SCloseUp& closeUp) { return std::string(closeUp.m_Block) == "ladder_puzzle"; }

    // Opens the close-up from its room; the cellar's gallery is a scene of its own behind the booth.
    static bool OpenFromRoom(const SCloseUp& closeUp)
    {
        if (!IsGallery(closeUp))
            return Open(closeUp);
        Workshop().Click(1210, 500, 1000);
        return Workshop().MainScene() == closeUp.m_Scene;
    }

    static int ClipTime(qe::CSceneObject& object)
    {
        auto* clip = dynamic_cast<qe::CClipObject*>(&object);
        if (!clip || clip->GetClip().GetObjects().empty())
            return -1;
        return int(clip->GetClip().GetObjects().front()->GetLocalTime());
    }

    // The scene's object of that id, else the child of that id of one of its groups (the casket's
    // buttons lie in a group of raised and one of pressed buttons, both shown).
    static qe::CSceneObject* FindPiece(const qe::CScene& scene, const char* id)
    {
        if (qe::CSceneObject* object = scene.FindObject(id))
            return object;
        for (qe::CSceneObject* object : scene.GetObjects())
        {
            auto* group = dynamic_cast<qe::CGroupObject*>(object);
            if (qe::CSceneObject* child = group ? group->FindChild(id) : nullptr)
                return child;
        }
        return nullptr;
    }

    // Once the answer has played, its close-up shows what its line tells.
    static void ExpectPiecesAsTheLineTells(const SAnswer& answer)
    {
        const std::string scene = answer.m_PieceScene ? answer.m_PieceScene : answer.m_CloseUp.m_Scene;
        for (const SPiece& piece : ReadPieces(answer.m_Pieces, scene))
        {
            const std::string where =
                piece.m_Scene + "/" + piece.m_Id + " under line " + std::to_string(answer.m_Line);
            qe::CScene* pieceScene = Workshop().FindScene(piece.m_Scene.c_str());
            qe::CSceneObject* object = pieceScene ? FindPiece(*pieceScene, piece.m_Id.c_str()) : nullptr;
            if (!object)
            {
                ADD_FAILURE() << where << ": no such piece";
                continue;
            }
            EXPECT_EQ(!object->HasFlags(qe::kObjectHidden), piece.m_Shown) << where;
            if (piece.m_ClipTime >= 0)
                EXPECT_EQ(ClipTime(*object), piece.m_ClipTime) << where;
            if (piece.m_Position)
                EXPECT_EQ(object->GetPosition(), *piece.m_Position) << where;
        }
    }

    static const SAnswer& Answer(const char* block)
    {
        for (const SAnswer& answer : kAnswers)
        {
            if (std::string(answer.m_CloseUp.m_Block) == block)
                return answer;
        }
        return kAnswers[0];
    }

    // Walks into the answer's room of a fresh workshop and opens its puzzle, null when it did not open.
    template <class T> static T* OpenInFreshRoom(const char* block)
    {
        const SAnswer& answer = Answer(block);
        if (!Workshop().EnterWorkshop() || !Workshop().OpenRoom(answer.m_Room) ||
            !OpenFromRoom(answer.m_CloseUp))
            return nullptr;
        Workshop().Idle(100);
        return Workshop().PuzzleAs<T>();
    }

    // The same, and skips the puzzle: the puzzle as the skip leaves it (the game lets it go once its
    // block is done).
    template <class T> static T* SkipInFreshRoom(const char* block)
    {
        T* puzzle = OpenInFreshRoom<T>(block);
        if (puzzle)
            puzzle->Solve();
        return puzzle;
    }
};

TEST_F(CWorkshopAnswersTest, EachAnswerSaysItsLineAndChangesItsPieceWhileItsSolvedCloseUpShows)
{
    std::string room;
    for (const SAnswer& answer : kAnswers)
    {
        const SCloseUp& closeUp = answer.m_CloseUp;
        if (room != answer.m_Room)
        {
            // A room at a time in a fresh workshop, so that no case reaches the story's end.
            room = answer.m_Room;
            ASSERT_TRUE(Workshop().EnterWorkshop());
            ASSERT_TRUE(Workshop().OpenRoom(room)) << room;
        }
        // A close-up that holds a reward stays open until the reward is taken.
        if (Workshop().TopScene() != room)
            Workshop().CloseCloseUp();
        ASSERT_TRUE(OpenFromRoom(closeUp)) << closeUp.m_Scene;
        Workshop().Idle(100);
        const char* pieceScene = answer.m_PieceScene ? answer.m_PieceScene : closeUp.m_Scene;
        // The piece as the solved puzzle leaves it, before its answer runs (the ladder's letter before
        // the player takes it).
        bool solvedShown = false;
        if (IsLadder(closeUp))
        {
            Workshop().Play(kLadderToTheShelf);
            solvedShown = Shown(pieceScene, answer.m_Piece);
            Workshop().Play({kTakeTheLetter});
        }
        else
        {
            Workshop().Puzzle()->Solve();
            solvedShown = answer.m_Piece && Shown(pieceScene, answer.m_Piece);
        }
        if (answer.m_Piece)
            EXPECT_NE(solvedShown, answer.m_ShownAfter) << closeUp.m_Scene << ": " << answer.m_Piece;
        Workshop().Idle(kAnswerTime);

        EXPECT_EQ(Workshop().TopScene(), IsLadder(closeUp) ? pieceScene : closeUp.m_Scene)
            << closeUp.m_Scene << ": the answer plays in the close-up";
        EXPECT_EQ(Said(), Text(answer.m_Line)) << closeUp.m_Scene;
        if (answer.m_Piece)
            EXPECT_EQ(Shown(pieceScene, answer.m_Piece), answer.m_ShownAfter)
                << closeUp.m_Scene << ": " << answer.m_Piece;
        Workshop().Game().PlayUntilIdle();
        if (IsLadder(closeUp) || IsGallery(closeUp))
            Workshop().Idle(1000);
        while (Workshop().TopScene() != room && Workshop().MainScene() == room)
            Workshop().CloseCloseUp();
        ASSERT_EQ(Workshop().MainScene(), room) << closeUp.m_Scene;
        ExpectPiecesAsTheLineTells(answer);
        if (!IsLadder(closeUp))
            EXPECT_TRUE(Workshop().IsSolved(closeUp.m_Block)) << closeUp.m_Block;
    }
}

// The switch box's note asks for switches 1 and 4 up and the rest down: solved so, its answer
// leaves them so and lights the box's lamp.
TEST_F(CWorkshopAnswersTest, TheSwitchBoxAnswerKeepsSwitchesOneAndFourUp)
{
    const SAnswer& answer = Answer("switch_box");
    ASSERT_TRUE(Workshop().OpenRoom(answer.m_Room));
    ASSERT_TRUE(
        Workshop().SolveCloseUp(answer.m_CloseUp, {{260, 240, 300}, {360, 240, 300}, {560, 240, 300}}));
    Workshop().Idle(kAnswerTime);
    ASSERT_EQ(Workshop().TopScene(), "l3_switch_box");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Shown("l3_switch_box", "switch_" + std::to_string(n)), n == 1 || n == 4) << n;
    EXPECT_TRUE(Shown("l3_switch_box", "power_lamp"));
    EXPECT_EQ(Said(), Text(answer.m_Line));
}

// Skipped with the hint lamp, a puzzle shows its pieces solved as its answer describes them.
TEST_F(CWorkshopAnswersTest, ASkippedPuzzleShowsItsSolvedState)
{
    auto* butterflies = SkipInFreshRoom<game::CButterfliesGame>("butterflies");
    ASSERT_NE(butterflies, nullptr);
    EXPECT_TRUE(butterflies->IsSolved());
    const qe::CScene* caseScene = Workshop().FindScene("l3_conservatory_case");
    const mv::core::CPointF kGemPlace(256.0f, 260.0f);
    for (int place = 0; place < game::CButterfliesGame::kButterflyCount; ++place)
    {
        EXPECT_EQ(butterflies->GetOccupant(place), place);
        const std::string id = "butterfly" + std::to_string(place + 1);
        const mv::core::CPointF at = caseScene->FindObject(id.c_str())->GetPosition();
        EXPECT_FALSE(at.x == kGemPlace.x && at.y == kGemPlace.y) << id << " lies over the gem";
    }
    EXPECT_EQ(butterflies->GetOccupant(game::CButterfliesGame::kCentre), -1);

    auto* panel = SkipInFreshRoom<game::ControlPanelMinigame>("lamp_panel");
    ASSERT_NE(panel, nullptr);
    for (int lamp = 0; lamp < game::ControlPanelMinigame::kLamps; ++lamp)
    {
        EXPECT_TRUE(panel->IsLit(lamp)) << lamp;
        EXPECT_TRUE(Shown("l3_lamp_panel", "lamp_shine" + std::to_string(lamp + 1))) << lamp;
    }

    auto* elements = SkipInFreshRoom<game::CElementMoveMinigame>("elements_puzzle");
    ASSERT_NE(elements, nullptr);
    EXPECT_TRUE(elements->GetOrder().IsAllHome());
    EXPECT_TRUE(Shown("l3_gear_loft_elements", "lever_down"))
        << "pulled, as the player's last pull leaves it";

    auto* letter = SkipInFreshRoom<game::CPaperPartsGame>("letter_puzzle");
    ASSERT_NE(letter, nullptr);
    for (int scrap = 0; scrap < game::CPaperPartsGame::kScraps; ++scrap)
        EXPECT_TRUE(letter->IsFixed(scrap)) << scrap;

    ASSERT_NE(SkipInFreshRoom<game::SteelFishMinigame>("strongroom_fish"), nullptr);
    for (int key = 1; key <= 8; ++key)
        EXPECT_FALSE(Shown("l3_strongroom_fish", "lock_" + std::to_string(key)))
            << "key " << key << " turned";

    auto* stones = SkipInFreshRoom<game::PlitkiBonusMinigame>("stones_puzzle");
    ASSERT_NE(stones, nullptr);
    for (int place = 0; place < game::PlitkiBonusMinigame::kTiles; ++place)
        EXPECT_EQ(stones->GetPlaceContent(place), place);
}

// Skipped while a move is under way, a puzzle drops the move and shows its pieces solved.
TEST_F(CWorkshopAnswersTest, APuzzleSkippedMidMoveShowsItsSolvedState)
{
    // The maze: star 3 steps down onto door 1's mark.
    auto* maze = OpenInFreshRoom<game::CColorDoorsMinigame>("star_maze");
    ASSERT_NE(maze, nullptr);
    Workshop().Play({{328, 58}, {328, 111}});
    ASSERT_TRUE(maze->IsMoving());
    maze->Solve();
    const qe::CScene* mazeScene = Workshop().FindScene("l3_star_maze");
    bool starHome = false;
    for (int star = 0; star < game::CColorDoorsMinigame::kStars; ++star)
    {
        const mv::core::CPoint cell = maze->GetStarCell(star);
        starHome = starHome || cell == mv::core::CPoint(3, 7);
        const qe::CSceneObject* image = mazeScene->FindObject(("star_" + std::to_string(star + 1)).c_str());
        const mv::core::CPointF size = image->GetSize();
        EXPECT_EQ(image->GetPosition(), mv::core::CPointF(90.0f + 53.0f * float(cell.x) + size.x / 2,
                                                          32.0f + 53.0f * float(cell.y) + size.y / 2))
            << "star " << star + 1 << " stands on its cell";
    }
    EXPECT_TRUE(starHome) << "a star stands at the goal";
    EXPECT_TRUE(maze->IsDoorOpen(5));
    const uint32_t doorway = Workshop().PixelOnTop(275, 323);
    EXPECT_FALSE(Red(doorway) > 180 && Green(doorway) > 80 && Green(doorway) < 150 && Blue(doorway) < 80)
        << "the orange door, the way to the goal, stands open";

    // The scales: a weight of the upper scale put on one across, the pans on their way.
    auto* scales = OpenInFreshRoom<game::CWeightsMinigames>("scales_puzzle");
    ASSERT_NE(scales, nullptr);
    const auto weightOn = [scales](int place, uint32_t after)
    {
        const mv::core::CPointF at = scales->GetWeight(scales->GetWeightOn(place))->GetPosition();
        return CWorkshopGame::SClick{int(at.x), int(at.y), after};
    };
    Workshop().Play({weightOn(0, 100)});
    Workshop().Play({weightOn(3, 100)});
    ASSERT_TRUE(scales->IsMoving());
    scales->Solve();
    EXPECT_FALSE(scales->IsMoving());
    EXPECT_EQ(scales->GetPanMass(0), scales->GetPanMass(1));
    EXPECT_EQ(scales->GetPanMass(2), scales->GetPanMass(3));
    // Balanced pans hang at the heights the close-up's picture gives them at rest.
    const float kLevel[game::CWeightsMinigames::kPans] = {164.0f, 160.5f, 397.5f, 397.0f};
    for (int pan = 0; pan < game::CWeightsMinigames::kPans; ++pan)
        EXPECT_FLOAT_EQ(scales->GetPan(pan)->GetPosition().y, kLevel[pan]) << "pan " << pan + 1;

    // The gallery: a run under way with a bad figure up.
    auto* gallery = OpenInFreshRoom<game::CShootingRangeGame>("cellar_gallery");
    ASSERT_NE(gallery, nullptr);
    const auto badFigureUp = []
    {
        bool up = false;
        for (int row = 0; row < game::CShootingRangeGame::kRows; ++row)
            for (int place = 1; place <= game::CShootingRangeGame::kPlaces; ++place)
                up = up || Shown("l3_cellar_gallery",
                                 "bad_line_" + std::to_string(row) + "_" + std::to_string(place));
        return up;
    };
    Workshop().Play({{683, 300, 5000}});
    ASSERT_EQ(gallery->GetState(), game::CShootingRangeGame::kRunning);
    ASSERT_TRUE(badFigureUp());
    gallery->Solve();
    EXPECT_TRUE(gallery->IsSolved());
    EXPECT_FALSE(badFigureUp()) << "every bad one hit";
}

// The lines name what the close-ups show: the chest's note gives symbols, the bag's lock has number
// wheels, the colour board's rule is about numbers, the notes' codes are the ones the pieces show;
// the safe and strongbox stay shut while their rewards come out, and the pieced letter
// stays where it lies, its scraps blank.
TEST_F(CWorkshopAnswersTest, TheLinesUseTheCloseUpsOwnWords)
{
    const struct
    {
        const char* block;
        const char16_t* code;
    } codes[] = {
        {"birdcage", u"1, 2, 3, 4 and 6"},
        {"block_wall", u"2, 5, 6, 8 and 9"},
        {"valves_puzzle", u"1, 3 and 4 down, 2 and 5 up"},
        {"wall_clock_puzzle", u"2, blue at 5, green at 9"},
        {"strongroom_phone", u"5, 1, 7, 3, 3"},
        {"strongroom_safe", u"2, 3 and 1"},
        {"strongroom_bag", u"2, 3, 6 and 8"},
        {"strongroom_strongbox", u"3 5 0"},
    };
    for (const auto& code : codes)
        EXPECT_NE(Text(Answer(code.block).m_Line).find(code.code), std::u16string::npos) << code.block;
    for (const char* shut : {"strongroom_safe", "strongroom_strongbox"})
        EXPECT_EQ(Text(Answer(shut).m_Line).find(u"open"), std::u16string::npos) << shut;
    const std::u16string letter = Text(Answer("letter_puzzle").m_Line);
    EXPECT_EQ(letter.find(u"read"), std::u16string::npos);
    EXPECT_EQ(letter.find(u"keep"), std::u16string::npos);

    const std::u16string chest = Text(Answer("animal_lock").m_Line);
    for (const char16_t* symbol : {u"ell", u"cup", u"gem", u"apple"})
        EXPECT_NE(chest.find(symbol), std::u16string::npos) << "the note's code";
    EXPECT_EQ(chest.find(u"animal"), std::u16string::npos);
    EXPECT_EQ(Text(Answer("bag_lock").m_Line).find(u"ruler"), std::u16string::npos);
    const std::u16string colours = Text(Answer("colours_puzzle").m_Line);
    EXPECT_NE(colours.find(u"numbers 1 to 6"), std::u16string::npos);
    EXPECT_EQ(colours.find(u"colour"), std::u16string::npos);
    EXPECT_NE(Text(Answer("switch_box").m_Line).find(u"1 and 4 up"), std::u16string::npos);
}

} // namespace
