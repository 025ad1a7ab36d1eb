// The workshop's sixty puzzle answers read against their close-ups, as a player meets them: each
// puzzle is solved as the hint lamp's skip solves it (the ladder as the player climbs it to the
// letter), and while the close-up is still shown the hero says the answer's own line, the puzzle
// counts as solved and the piece the answer names has changed. A skipped puzzle shows its solved
// state, not the pieces as the player left them. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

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
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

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
};

// clang-format off
const SAnswer kAnswers[] = {
    {"l3_music_room", {"area_binoculars", "l3_binoculars", "binoculars"}, 4170, nullptr, nullptr, false},
    {"l3_music_room", {"area_birdcage", "l3_birdcage", "birdcage"}, 4171, nullptr, "5", true},
    {"l3_music_room", {"area_block_wall", "l3_block_wall", "block_wall"}, 4172, nullptr, "pressed_1", true},
    {"l3_music_room", {"area_keypad", "l3_keypad", "keypad"}, 4173, nullptr, "0", false},
    {"l3_music_room", {"area_piano", "l3_piano", "piano"}, 4174, nullptr, "key_on_1", true},
    {"l3_music_room", {"area_switch_box", "l3_switch_box", "switch_box"}, 4175, nullptr, "power_lamp", true},
    {"l3_music_room", {"area_casket", "l3_casket", "casket"}, 4102, nullptr, "casket_bell", true},
    {"l3_clock_room", {"area_chest", "l3_chest", "animal_lock"}, 4270, nullptr, "image_1", false},
    {"l3_clock_room", {"area_tavern_sign", "l3_tavern_sign", "tavern_discs"}, 4271, nullptr, "circle_1", false},
    {"l3_clock_room", {"area_stone_slab", "l3_stone_slab", "stone_slab"}, 4272, nullptr, "stone1", false},
    {"l3_clock_room", {"area_star_chart", "l3_star_chart", "star_chart"}, 4273, nullptr, "1", false},
    {"l3_clock_room", {"area_bag", "l3_bag", "bag_lock"}, 4274, nullptr, "ruler_1", false},
    {"l3_clock_room", {"area_clock", "l3_clock", "clock_hands"}, 4275, nullptr, nullptr, false},
    {"l3_clock_room", {"area_safe", "l3_safe", "safe_rings"}, 4202, nullptr, "brass_key", true},
    {"l3_clock_room", {"area_table", "l3_table", "table_circles"}, 4276, nullptr, "circle1", false},
    {"l3_conservatory", {"area_flower_bed", "l3_conservatory_flower", "flower"}, 4370, nullptr, "leaf_left1", false},
    {"l3_conservatory", {"area_card_table", "l3_conservatory_cards", "cards"}, 4371, nullptr, "spade", false},
    {"l3_conservatory", {"area_blackboard", "l3_conservatory_board", "chalk_board"}, 4372, nullptr, "figure_tick", true},
    {"l3_conservatory", {"area_band_board", "l3_conservatory_bands", "bands"}, 4373, nullptr, "bands_lock", true},
    {"l3_conservatory", {"area_butterfly_case", "l3_conservatory_case", "butterflies"}, 4302, nullptr, "gem", true},
    {"l3_study", {"area_sun_dial", "l3_study_sun_dial", "sun_dial_puzzle"}, 4470, nullptr, "1", false},
    {"l3_study", {"area_wall_clock", "l3_study_wall_clock", "wall_clock_puzzle"}, 4471, nullptr, "arrow", false},
    {"l3_study", {"area_lock_box", "l3_study_lock_box", "lock_box_puzzle"}, 4472, nullptr, "part_b_1", false},
    {"l3_study", {"area_valves", "l3_study_valves", "valves_puzzle"}, 4473, nullptr, "valve1_down", true},
    {"l3_study", {"area_button_panel", "l3_study_button_panel", "button_panel_puzzle"}, 4474, nullptr, nullptr, false},
    {"l3_study", {"area_ladder", "l3_study_ladder", "ladder_puzzle"}, 4475, "library_shelf_left", "letter", false},
    {"l3_study", {"area_mailer", "l3_study_mailer", "mailer_puzzle"}, 4476, nullptr, nullptr, false},
    {"l3_study", {"area_pictures", "l3_study_pictures", "pictures_puzzle"}, 4477, nullptr, "effect", true},
    {"l3_study", {"area_star_chart", "l3_study_star_chart", "star_chart_puzzle"}, 4478, nullptr, "star_6", false},
    {"l3_games_room", {"area_star_maze", "l3_star_maze", "star_maze"}, 4570, nullptr, "door_1", false},
    {"l3_games_room", {"area_lamp_panel", "l3_lamp_panel", "lamp_panel"}, 4571, nullptr, "reset_button", false},
    {"l3_games_room", {"area_crystal_tray", "l3_crystal_tray", "crystal_tray"}, 4572, nullptr, "stone1", false},
    {"l3_games_room", {"area_shell_board", "l3_shell_board", "shell_board"}, 4573, nullptr, "shine1", true},
    {"l3_games_room", {"area_picture", "l3_picture", "picture"}, 4574, nullptr, "knob_1", false},
    {"l3_gear_loft", {"area_chessboard", "l3_gear_loft_chessboard", "chessboard_puzzle"}, 4670, nullptr, nullptr, false},
    {"l3_gear_loft", {"area_tiles", "l3_gear_loft_tiles", "tiles_puzzle"}, 4671, nullptr, nullptr, false},
    {"l3_gear_loft", {"area_letter", "l3_gear_loft_letter", "letter_puzzle"}, 4672, nullptr, "part1", false},
    {"l3_gear_loft", {"area_gears", "l3_gear_loft_gears", "gears_puzzle"}, 4673, nullptr, "anim_turning_up", true},
    {"l3_gear_loft", {"area_elements", "l3_gear_loft_elements", "elements_puzzle"}, 4674, nullptr, "lever_up", true},
    {"l3_gear_loft", {"area_darts", "l3_gear_loft_darts", "darts_puzzle"}, 4675, nullptr, "win", true},
    {"l3_storeroom", {"area_wires", "l3_storeroom_wires", "wires_puzzle"}, 4770, nullptr, "wire_1_shadow", false},
    {"l3_storeroom", {"area_crate", "l3_storeroom_crate", "crate_puzzle"}, 4771, nullptr, "block_0", false},
    {"l3_storeroom", {"area_soldiers", "l3_storeroom_soldiers", "soldiers_puzzle"}, 4772, nullptr, "soldat_1_shadow", false},
    {"l3_storeroom", {"area_colours", "l3_storeroom_colours", "colours_puzzle"}, 4773, nullptr, "blue_1", false},
    {"l3_storeroom", {"area_scales", "l3_storeroom_scales", "scales_puzzle"}, 4774, nullptr, "weight_1_shadow", false},
    {"l3_storeroom", {"area_stones", "l3_storeroom_stones", "stones_puzzle"}, 4702, nullptr, "stone_01", false},
    {"l3_cellar", {"area_junction_box", "l3_cellar_junction_box", "cellar_junction_box"}, 4870, nullptr, "rail_1", false},
    {"l3_cellar", {"area_tile_board", "l3_cellar_tile_board", "cellar_tile_board"}, 4871, nullptr, "img_1", true},
    {"l3_cellar", {"area_block_wall", "l3_cellar_block_wall", "cellar_block_wall"}, 4872, nullptr, "block_6", false},
    {"l3_cellar", {"area_pipes", "l3_cellar_pipes", "cellar_pipes"}, 4873, nullptr, "switch_opened_1", true},
    {"l3_cellar", {"area_wheel", "l3_cellar_wheel", "cellar_wheel"}, 4874, nullptr, "part_1_copy1", true},
    {"l3_cellar", {"area_cupboard", "l3_cellar_cupboard", "cellar_cupboard"}, 4875, nullptr, "block_1", false},
    {"l3_cellar", {"area_booth", "l3_cellar_gallery", "cellar_gallery"}, 4876, nullptr, "good_line_1_1", true},
    {"l3_strongroom", {"area_fish_lock", "l3_strongroom_fish", "strongroom_fish"}, 4970, nullptr, "key_turned_1", false},
    {"l3_strongroom", {"area_telegraph", "l3_strongroom_telegraph", "strongroom_telegraph"}, 4971, nullptr, nullptr, false},
    {"l3_strongroom", {"area_phone", "l3_strongroom_phone", "strongroom_phone"}, 4972, nullptr, "numb_1", true},
    {"l3_strongroom", {"area_barred_door", "l3_strongroom_door", "strongroom_door"}, 4973, nullptr, "numeral1", false},
    {"l3_strongroom", {"area_safe", "l3_strongroom_safe", "strongroom_safe"}, 4903, nullptr, "safe_coin", true},
    {"l3_strongroom", {"area_bag", "l3_strongroom_bag", "strongroom_bag"}, 4974, nullptr, "batton_1", false},
    {"l3_strongroom", {"area_strongbox", "l3_strongroom_strongbox", "strongroom_strongbox"}, 4904, nullptr, "strongbox_ruby", true},
};
// clang-format on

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
// wheels, the colour board's rule is about numbers.
TEST_F(CWorkshopAnswersTest, TheLinesUseTheCloseUpsOwnWords)
{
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
