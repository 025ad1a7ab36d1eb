// The workshop's puzzles solved, left for the main menu and played on: each close-up opened again
// shows what it showed before the player left. The save keeps a scene object's flags but not its
// place, angle or frame, so a done puzzle lays its pieces out solved again when its game is loaded.
// Most puzzles are skipped with the hint lamp (the close-up shows the skip's solved layout), a few
// are solved by the player's own moves. The study's ladder never finishes by itself: taking the
// letter it reaches solves it, and it shows where the player rolled it. One demo load serves every
// case.

#include "tests/game/WorkshopGame.h"

#include "anim/Clip.h"
#include "anim/TextObject.h"
#include "core/Color.h"
#include "core/PointF.h"
#include "core/Quad.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/puzzles/FlowerBonus.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "game/minigames/puzzles/MinigameSolders.h"
#include "game/minigames/puzzles/ProvodaGame.h"
#include "game/minigames/puzzles/SkeletonGame.h"
#include "game/minigames/puzzles/SudokuMinigame.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using SClicks = std::vector<CWorkshopGame::SClick>;
using SCloseUp = CWorkshopGame::SCloseUp;

struct SPuzzle
{
    const char* m_Room;
    SCloseUp m_CloseUp;
    // The player's moves that solve the puzzle in its open close-up; without them the hint lamp's
    // skip solves it.
    SClicks m_Moves;
    // The block whose end is the solve, when it is not the puzzle's own.
    const char* m_Solved = nullptr;
};

// clang-format off
const std::vector<SPuzzle> kPuzzles = {
    {"l3_music_room", {"area_binoculars", "l3_binoculars", "binoculars"}, {}},
    {"l3_music_room", {"area_birdcage", "l3_birdcage", "birdcage"}, {}},
    {"l3_music_room", {"area_block_wall", "l3_block_wall", "block_wall"}, {}},
    {"l3_music_room", {"area_keypad", "l3_keypad", "keypad"}, {{450, 100}, {290, 260}, {290, 100}}},
    {"l3_music_room", {"area_piano", "l3_piano", "piano"}, {}},
    {"l3_music_room", {"area_switch_box", "l3_switch_box", "switch_box"}, {{260, 240, 300}, {360, 240, 300}, {560, 240, 300}}},
    {"l3_music_room", {"area_casket", "l3_casket", "casket"}, {}},
    {"l3_clock_room", {"area_chest", "l3_chest", "animal_lock"}, {}},
    {"l3_clock_room", {"area_tavern_sign", "l3_tavern_sign", "tavern_discs"}, {}},
    {"l3_clock_room", {"area_stone_slab", "l3_stone_slab", "stone_slab"}, {}},
    {"l3_clock_room", {"area_star_chart", "l3_star_chart", "star_chart"}, {}},
    {"l3_clock_room", {"area_bag", "l3_bag", "bag_lock"}, {{240, 220, 200}, {240, 220, 200}, {400, 220, 200}, {400, 220, 200}}},
    {"l3_clock_room", {"area_clock", "l3_clock", "clock_hands"}, {}},
    {"l3_clock_room", {"area_safe", "l3_safe", "safe_rings"}, {}},
    {"l3_clock_room", {"area_table", "l3_table", "table_circles"}, {}},
    // Each leaf carried to a ring of its own row, the heart to the middle circle.
    {"l3_conservatory", {"area_flower_bed", "l3_conservatory_flower", "flower"}, {{99, 237}, {99, 367}, {243, 239}, {241, 369}, {380, 364}, {381, 238}, {167, 306}, {165, 174}, {444, 175}, {443, 310}, {131, 91}, {273, 91}}},
    {"l3_conservatory", {"area_card_table", "l3_conservatory_cards", "cards"}, {}},
    {"l3_conservatory", {"area_blackboard", "l3_conservatory_board", "chalk_board"}, {}},
    {"l3_conservatory", {"area_band_board", "l3_conservatory_bands", "bands"}, {}},
    {"l3_conservatory", {"area_butterfly_case", "l3_conservatory_case", "butterflies"}, {}},
    {"l3_study", {"area_sun_dial", "l3_study_sun_dial", "sun_dial_puzzle"}, {}},
    {"l3_study", {"area_wall_clock", "l3_study_wall_clock", "wall_clock_puzzle"}, {}},
    {"l3_study", {"area_lock_box", "l3_study_lock_box", "lock_box_puzzle"}, {}},
    {"l3_study", {"area_valves", "l3_study_valves", "valves_puzzle"}, {{80, 220, 200}, {200, 220, 200}, {320, 220, 200}, {440, 220, 300}}},
    {"l3_study", {"area_button_panel", "l3_study_button_panel", "button_panel_puzzle"}, {}},
    // To the centre, to the left, up the left shelf, the letter taken.
    {"l3_study", {"area_ladder", "l3_study_ladder", "ladder_puzzle"}, {{530, 330, 1000}, {320, 330, 1000}, {110, 150, 500}, {240, 160, 1000}}, "take_letter"},
    {"l3_study", {"area_mailer", "l3_study_mailer", "mailer_puzzle"}, {}},
    {"l3_study", {"area_pictures", "l3_study_pictures", "pictures_puzzle"}, {}},
    {"l3_study", {"area_star_chart", "l3_study_star_chart", "star_chart_puzzle"}, {}},
    {"l3_games_room", {"area_star_maze", "l3_star_maze", "star_maze"}, {}},
    {"l3_games_room", {"area_lamp_panel", "l3_lamp_panel", "lamp_panel"}, {}},
    {"l3_games_room", {"area_crystal_tray", "l3_crystal_tray", "crystal_tray"}, {}},
    {"l3_games_room", {"area_shell_board", "l3_shell_board", "shell_board"}, {}},
    {"l3_games_room", {"area_picture", "l3_picture", "picture"}, {}},
    {"l3_gear_loft", {"area_chessboard", "l3_gear_loft_chessboard", "chessboard_puzzle"}, {}},
    {"l3_gear_loft", {"area_tiles", "l3_gear_loft_tiles", "tiles_puzzle"}, {}},
    {"l3_gear_loft", {"area_letter", "l3_gear_loft_letter", "letter_puzzle"}, {}},
    {"l3_gear_loft", {"area_gears", "l3_gear_loft_gears", "gears_puzzle"}, {}},
    {"l3_gear_loft", {"area_elements", "l3_gear_loft_elements", "elements_puzzle"}, {}},
    {"l3_gear_loft", {"area_darts", "l3_gear_loft_darts", "darts_puzzle"}, {}},
    // Wires carried by their middles, some aside first to make room.
    {"l3_storeroom", {"area_wires", "l3_storeroom_wires", "wires_puzzle"}, {{625, 220}, {625, 280}, {225, 220}, {475, 220}, {625, 280}, {275, 220}, {500, 160}, {500, 280}, {175, 160}, {575, 160}, {500, 280}, {300, 160}, {200, 280}, {300, 280}}},
    // Three planks slid out of the way, then the key plank out through the exit.
    {"l3_storeroom", {"area_crate", "l3_storeroom_crate", "crate_puzzle"}, {{223, 196}, {223, 130}, {421, 262}, {421, 328}, {289, 229}, {289, 361}, {124, 229}, {454, 229}}},
    // Each soldier carried onto his place, changing places with the one there.
    {"l3_storeroom", {"area_soldiers", "l3_storeroom_soldiers", "soldiers_puzzle"}, {{406, 255}, {94, 265}, {302, 274}, {199, 292}, {615, 247}, {302, 274}, {615, 247}, {406, 255}, {615, 247}, {510, 283}}},
    // Pieces carried onto pieces of their colour, changing places.
    {"l3_storeroom", {"area_colours", "l3_storeroom_colours", "colours_puzzle"}, {{473, 219}, {553, 59}, {153, 299}, {153, 139}, {473, 219}, {393, 139}, {153, 299}, {233, 219}, {473, 459}, {553, 219}, {313, 379}, {393, 299}, {473, 459}, {553, 299}, {393, 459}, {153, 379}}},
    {"l3_storeroom", {"area_scales", "l3_storeroom_scales", "scales_puzzle"}, {}},
    {"l3_storeroom", {"area_stones", "l3_storeroom_stones", "stones_puzzle"}, {}},
    {"l3_cellar", {"area_junction_box", "l3_cellar_junction_box", "cellar_junction_box"}, {}},
    {"l3_cellar", {"area_tile_board", "l3_cellar_tile_board", "cellar_tile_board"}, {}},
    {"l3_cellar", {"area_block_wall", "l3_cellar_block_wall", "cellar_block_wall"}, {}},
    {"l3_cellar", {"area_pipes", "l3_cellar_pipes", "cellar_pipes"}, {{110, 250, 700}, {210, 250, 700}, {260, 370, 700}, {460, 370, 700}}},
    {"l3_cellar", {"area_wheel", "l3_cellar_wheel", "cellar_wheel"}, {}},
    {"l3_cellar", {"area_cupboard", "l3_cellar_cupboard", "cellar_cupboard"}, {}},
    // The gallery is a scene of its own behind the booth; it comes last, as the way back differs.
    {"l3_cellar", {"area_booth", "l3_cellar_gallery", "cellar_gallery"}, {}},
    {"l3_strongroom", {"area_fish_lock", "l3_strongroom_fish", "strongroom_fish"}, {}},
    {"l3_strongroom", {"area_telegraph", "l3_strongroom_telegraph", "strongroom_telegraph"}, {}},
    {"l3_strongroom", {"area_phone", "l3_strongroom_phone", "strongroom_phone"}, {}},
    {"l3_strongroom", {"area_barred_door", "l3_strongroom_door", "strongroom_door"}, {}},
    {"l3_strongroom", {"area_safe", "l3_strongroom_safe", "strongroom_safe"}, {}},
    {"l3_strongroom", {"area_bag", "l3_strongroom_bag", "strongroom_bag"}, {{360, 200, 250}, {440, 200, 250}, {280, 290, 250}, {440, 290, 250}}},
    {"l3_strongroom", {"area_strongbox", "l3_strongroom_strongbox", "strongroom_strongbox"}, {}},
};
// clang-format on

// A close-up is looked at once what its answer set going has come to rest; an object that still
// changes in the moment after is animated, not laid out, and is not compared.
constexpr uint32_t kSettleTime = 3000;
constexpr uint32_t kAnimationWatch = 300;
constexpr const char* kMoving = "moving";

// What a close-up shows of each of its objects (by id): shown or not, where, turned how far, in
// which order, which frame and colour, and for a clip the place, colour and text of its parts.
using SPicture = std::map<std::string, std::string>;

std::string Rounded(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(std::lround(value * 10.0f)) / 10.0);
    return text;
}

std::string Describe(const mv::core::CPointF& point)
{
    return Rounded(point.x) + "," + Rounded(point.y);
}

// A hidden object or part shows nothing, wherever it stands.
std::string Describe(qe::CSceneObject& object)
{
    if (!object.IsVisible())
        return "hidden";
    std::string text = "at " + Describe(object.GetPosition()) + " turned " + Rounded(object.GetAngle()) +
                       " depth " + Rounded(object.GetDepth() * 100.0f) + " size " +
                       Describe(object.GetSize());
    if (auto* image = dynamic_cast<qe::CImageObject*>(&object))
        text += " frame " + std::to_string(image->GetCurrentFrame()) + " colour " +
                std::to_string(image->GetColor().ToARGB());
    if (auto* clip = dynamic_cast<qe::CClipObject*>(&object))
    {
        for (const mv::misc::anim::CClipObject* part : clip->GetClip().GetObjects())
        {
            text += " |";
            if (!part->IsVisible())
            {
                text += " hidden";
                continue;
            }
            text += " colour " + std::to_string(part->GetColor().ToARGB());
            for (const mv::core::CPointF& corner : part->GetQuad().corners)
                text += " " + Describe(corner);
            if (const auto* words = dynamic_cast<const mv::misc::anim::CTextObject*>(part))
                text += " '" + std::string(words->GetText().begin(), words->GetText().end()) + "'";
        }
    }
    return text;
}

void Add(SPicture& picture, qe::CSceneObject& object)
{
    picture[object.GetId()] = Describe(object);
    if (auto* group = dynamic_cast<qe::CGroupObject*>(&object))
        for (qe::CSceneObject* child : group->GetChildren())
            Add(picture, *child);
}

class CWorkshopSolvedAfterReloadTest : public mvtest::CWorkshopTest
{
protected:
    static bool IsGallery(const SCloseUp& closeUp)
    {
        return std::string(closeUp.m_Block) == "cellar_gallery";
    }

    static SPicture Picture(const char* scene)
    {
        SPicture picture;
        if (qe::CScene* found = Workshop().FindScene(scene))
            for (qe::CSceneObject* object : found->GetObjects())
                Add(picture, *object);
        return picture;
    }

    // What the open close-up shows once at rest.
    static SPicture Settled(const char* scene)
    {
        Workshop().Idle(kSettleTime);
        SPicture picture = Picture(scene);
        Workshop().Idle(kAnimationWatch);
        for (const auto& [id, later] : Picture(scene))
            if (picture[id] != later)
                picture[id] = kMoving;
        return picture;
    }

    // Opens the close-up from its room; the cellar's gallery is a scene of its own behind the booth.
    static bool OpenFromRoom(const SCloseUp& closeUp)
    {
        if (!IsGallery(closeUp))
            return Open(closeUp);
        Workshop().Click(1210, 500, 1000);
        return Workshop().MainScene() == closeUp.m_Scene;
    }

    // Back to the room: the gallery has a way back of its own.
    static void CloseToRoom(const SCloseUp& closeUp)
    {
        if (!IsGallery(closeUp))
            return Workshop().CloseCloseUp();
        const mv::core::CPoint back = Workshop().ObjectOnTop("area_back");
        Workshop().Click(back.x, back.y, 1000);
        Workshop().Game().PlayUntilIdle();
    }

    // Solves the puzzle in its open close-up and lets its answer play out, which closes the
    // close-up (or leaves it for a reward to be taken; the player closes it then).
    static void Solve(const SPuzzle& puzzle)
    {
        const SCloseUp& closeUp = puzzle.m_CloseUp;
        Workshop().Idle(100);
        if (puzzle.m_Moves.empty())
        {
            game::CMinigame* minigame = Workshop().Puzzle();
            ASSERT_NE(minigame, nullptr) << closeUp.m_Scene;
            minigame->Solve();
        }
        else
            Workshop().Play(puzzle.m_Moves);
        const char* solved = puzzle.m_Solved ? puzzle.m_Solved : closeUp.m_Block;
        ASSERT_TRUE(Workshop().WaitSolved(solved)) << solved;
        Workshop().Game().PlayUntilIdle();
        // The answer's line is read to its end and what it opened has faded in.
        game::CGameWindow& window = Workshop().Window();
        for (int i = 0;
             i < 500 && (window.GetHud().GetReplicaBubble()->IsShowing() || window.IsTransitionRunning());
             ++i)
            Workshop().Idle(20);
        const std::string room = puzzle.m_Room;
        while (Workshop().TopScene() != room && Workshop().MainScene() == room)
            Workshop().CloseCloseUp();
        ASSERT_EQ(Workshop().MainScene(), room) << closeUp.m_Scene;
    }

    // Opens the puzzle's close-up in its room of the workshop as it stands and skips the puzzle: the
    // puzzle as the skip leaves it (the game lets it go in the next frame), null when it did not
    // open.
    template <class T> static T* Skip(const char* block)
    {
        const auto puzzle = std::find_if(kPuzzles.begin(), kPuzzles.end(),
                                         [block](const SPuzzle& each)
                                         { return std::string(each.m_CloseUp.m_Block) == block; });
        while (Workshop().TopScene() != Workshop().MainScene())
            Workshop().CloseCloseUp();
        if (Workshop().MainScene() != puzzle->m_Room &&
            (!Workshop().EnterWorkshop() || !Workshop().OpenRoom(puzzle->m_Room)))
            return nullptr;
        if (!Open(puzzle->m_CloseUp))
            return nullptr;
        Workshop().Idle(100);
        T* skipped = Workshop().PuzzleAs<T>();
        if (skipped)
            skipped->Solve();
        return skipped;
    }

    // The close-up opened from its room, at rest, and closed again.
    static SPicture LookAt(const SCloseUp& closeUp)
    {
        EXPECT_TRUE(OpenFromRoom(closeUp)) << closeUp.m_Scene;
        SPicture picture = Settled(closeUp.m_Scene);
        CloseToRoom(closeUp);
        return picture;
    }

    // What the dartboard's areas score at a point of its close-up: the bull, the outer bull, then the
    // trebles, doubles and singles of the twenty segments; nothing off the board.
    static int ScoreAt(qe::CScene& board, const mv::core::CPointF& at)
    {
        const mv::core::CPoint point(int(at.x), int(at.y));
        const auto hit = [&](const std::string& id) { return board.GetArea(id.c_str())->HitTest(point); };
        if (hit("area_50"))
            return 50;
        if (hit("area_25"))
            return 25;
        for (const auto& [suffix, factor] : {std::pair{"_x3", 3}, std::pair{"_x2", 2}, std::pair{"", 1}})
            for (int segment = 1; segment <= 20; ++segment)
                if (hit((segment < 10 ? "area_0" : "area_") + std::to_string(segment) + suffix))
                    return factor * segment;
        return 0;
    }

    // The objects that rest in both pictures and differ, one line each.
    static std::string Differences(const SPicture& before, const SPicture& after)
    {
        std::string differences;
        for (const auto& [id, now] : after)
        {
            const auto was = before.find(id);
            if (was == before.end() || was->second == now || was->second == kMoving || now == kMoving)
                continue;
            differences +=
                "\n  " + id + ": " + was->second + "\n  " + std::string(id.size(), ' ') + "  now " + now;
        }
        return differences;
    }
};

TEST_F(CWorkshopSolvedAfterReloadTest, EachSolvedCloseUpShowsItsSolvedPictureAfterMainMenuAndPlay)
{
    for (auto first = kPuzzles.begin(); first != kPuzzles.end();)
    {
        // A room at a time in a fresh workshop, so that no case reaches the story's end.
        const std::string room = first->m_Room;
        auto end = first;
        while (end != kPuzzles.end() && end->m_Room == room)
            ++end;
        SCOPED_TRACE(room);
        ASSERT_TRUE(Workshop().EnterWorkshop());
        Workshop().SetBestTime(1);
        ASSERT_TRUE(Workshop().OpenRoom(room));
        std::vector<SPicture> before;
        for (auto puzzle = first; puzzle != end; ++puzzle)
        {
            ASSERT_TRUE(OpenFromRoom(puzzle->m_CloseUp)) << puzzle->m_CloseUp.m_Scene;
            Solve(*puzzle);
            if (HasFatalFailure())
                return;
            before.push_back(LookAt(puzzle->m_CloseUp));
        }

        ASSERT_TRUE(Workshop().LeaveAndContinue());
        ASSERT_EQ(Workshop().MainScene(), room);
        for (auto puzzle = first; puzzle != end; ++puzzle)
            EXPECT_EQ(Differences(before[size_t(puzzle - first)], LookAt(puzzle->m_CloseUp)), "")
                << puzzle->m_CloseUp.m_Scene << " shows another picture after the reload";
        first = end;
    }
}

// The save keeps no dart's place: after a reload the dartboard shows a set of its own, whatever set
// won it. Its darts must add up to the total it shows, each standing clear inside the area it
// scores (its tip and the points 10 units around it score alike), so that the player reads them so.
TEST_F(CWorkshopSolvedAfterReloadTest, TheDartsAfterAReloadScoreTheTotalTheyShow)
{
    const SCloseUp darts{"area_darts", "l3_gear_loft_darts", "darts_puzzle"};
    const struct
    {
        const char* m_Name;
        SClicks m_Moves;
    } sets[] = {
        {"skipped", {}},
        {"the bull and 11, three darts beside the board",
         {{255, 255, 600}, {75, 255, 600}, {25, 25, 600}, {25, 25, 600}, {25, 25, 600}}},
    };
    for (const auto& set : sets)
    {
        SCOPED_TRACE(set.m_Name);
        ASSERT_TRUE(Workshop().EnterWorkshop());
        Workshop().SetBestTime(1);
        ASSERT_TRUE(Workshop().OpenRoom("l3_gear_loft"));
        ASSERT_TRUE(OpenFromRoom(darts));
        Solve({"l3_gear_loft", darts, set.m_Moves});
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Workshop().LeaveAndContinue());
        ASSERT_TRUE(OpenFromRoom(darts));
        Workshop().Idle(kSettleTime);
        qe::CScene* scene = Workshop().FindScene(darts.m_Scene);
        const auto* total = dynamic_cast<const mv::misc::anim::CTextObject*>(
            scene->GetClip("darts_score")->GetClip().FindObject("score"));
        ASSERT_NE(total, nullptr);
        int sum = 0;
        for (int dart = 1; dart <= 5; ++dart)
        {
            qe::CClipObject* clip = scene->GetClip(("dart_shoot" + std::to_string(dart)).c_str());
            if (!clip->IsVisible())
                continue;
            // The dart's point lies a little below the top middle of its picture.
            const mv::core::CPointF tip =
                clip->GetPosition() - mv::core::CPointF(0.0f, clip->GetSize().y * 0.5f - 3.0f);
            const int points = ScoreAt(*scene, tip);
            for (const float dx : {-10.0f, 0.0f, 10.0f})
                for (const float dy : {-10.0f, 0.0f, 10.0f})
                    EXPECT_EQ(ScoreAt(*scene, tip + mv::core::CPointF(dx, dy)), points)
                        << "dart " << dart << " stands clear inside its area, " << dx << "," << dy << " off";
            sum += points;
        }
        EXPECT_EQ(std::to_string(sum), std::string(total->GetText().begin(), total->GetText().end()));
        CloseToRoom(darts);
    }
}

// The hint lamp's skip lays a puzzle out solved where the player's pieces lay anywhere: the layout
// a close-up shows again after a reload.
TEST_F(CWorkshopSolvedAfterReloadTest, ASkippedPuzzleLaysItsPiecesOutSolved)
{
    auto* flower = Skip<game::FlowerBonus>("flower");
    ASSERT_NE(flower, nullptr);
    EXPECT_TRUE(flower->IsGoalMet());

    auto* gears = Skip<game::GearsMinigame>("gears_puzzle");
    ASSERT_NE(gears, nullptr);
    EXPECT_TRUE(gears->IsTrainRight());
    ASSERT_NE(Skip<game::CMinigame>("darts_puzzle"), nullptr);
    for (int dart = 1; dart <= 5; ++dart)
        EXPECT_TRUE(Shown("l3_gear_loft_darts", "dart_shoot" + std::to_string(dart))) << dart;
    EXPECT_FALSE(Shown("l3_gear_loft_darts", "pricel")) << "nothing to aim with";
    qe::CClipObject* score = Workshop().FindScene("l3_gear_loft_darts")->GetClip("darts_score");
    const auto* total =
        dynamic_cast<const mv::misc::anim::CTextObject*>(score->GetClip().FindObject("score"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->GetText(), u"61") << "the target";

    auto* wires = Skip<game::CProvodaGame>("wires_puzzle");
    ASSERT_NE(wires, nullptr);
    for (int column = 0; column < game::CProvodaGame::kColumns; ++column)
        EXPECT_TRUE(wires->IsBulbLit(column)) << column;
    auto* soldiers = Skip<game::CMinigameSolders>("soldiers_puzzle");
    ASSERT_NE(soldiers, nullptr);
    for (int place = 0; place < game::CMinigameSolders::kPlaces; ++place)
        EXPECT_EQ(soldiers->GetSoldierOn(place), place);
    auto* colours = Skip<game::CSudokuMinigame>("colours_puzzle");
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->IsRowsSolved());
    auto* crate = Skip<game::CSkeletonGame>("crate_puzzle");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetCell(0), mv::core::CPoint(5, 2)) << "the key plank out through the exit";
}

} // namespace
