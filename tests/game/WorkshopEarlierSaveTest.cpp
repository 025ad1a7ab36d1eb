// A player's save made by an earlier version of the game, whose quest lacked what was added since
// (the lantern's glow in level 1, the bands' task line in the workshop), continues where it was
// left; a save the game cannot use at all is set aside before a new game begins, and the player's
// counters stay as they were. One game for all cases, as the workshop's suites have it; the
// cottage's case starts level 1 afresh in it.

#include "tests/game/DemoSave.h"
#include "tests/game/MusicRoomSolutions.h"
#include "tests/game/StrongroomSolutions.h"
#include "tests/game/WorkshopGame.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuTemplate.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/hud/InventoryPanel.h"
#include "gui/LabelWidget.h"
#include "quest/ClipObject.h"
#include "quest/Guid.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;

class CWorkshopEarlierSaveTest : public mvtest::CWorkshopTest
{
protected:
    static mvtest::CDemoGame& Game() { return Workshop().Game(); }
    static std::filesystem::path SavePath() { return mvtest::FindDemoSave(Game().PlayerFolder()); }
    static std::string SaveBytes() { return mvtest::ReadFileBytes(SavePath().string()); }
    // The log keeps its ordinary lines in memory until enough have come or a warning follows, so what
    // is on disk depends on what ran before.
    static std::string LogText()
    {
        mv::core::CLog::Instance().Flush();
        return mvtest::ReadFileBytes((Game().PlayerFolder() / "data/Miravolt/Clockmaker/log.mvlog").string());
    }

    // Leaves for the main menu (which saves); the save left is what the earlier game would have
    // written once `cut` has made it so. The save continued as it is, then the same save as cut
    // (with a backup that cannot be read, so that only the cut save can be what continues), each
    // left again at once, leave the same save behind.
    static void ExpectCutSaveContinuesInPlace(const std::function<bool(const std::filesystem::path&)>& cut)
    {
        const std::string level = Window().GetLevel()->GetName().CStr();
        const std::string scene = Workshop().MainScene();
        Workshop().LeaveForMainMenu();
        const std::string made = SaveBytes();
        ASSERT_TRUE(Game().EnterPlay());
        Workshop().LeaveForMainMenu();
        const std::string continued = SaveBytes();

        std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << made;
        ASSERT_TRUE(cut(SavePath()));
        ASSERT_LT(SaveBytes().size(), made.size());
        std::ofstream(SavePath().string() + ".bp", std::ios::binary | std::ios::trunc) << "not a save";
        ASSERT_TRUE(Game().EnterPlay()) << "no word of a save that cannot be read";
        EXPECT_EQ(Window().GetLevel()->GetName().CStr(), level);
        EXPECT_EQ(Workshop().MainScene(), scene);
        Workshop().LeaveForMainMenu();
        EXPECT_TRUE(SaveBytes() == continued) << "the earlier save continues as today's does";
        ASSERT_TRUE(Game().EnterPlay());
    }
};

// The cottage's garden with the key taken and the letter read, saved before the lantern had its
// glow: it continues in the garden with the key in hand, the glow hidden as a new game has it.
TEST_F(CWorkshopEarlierSaveTest, ACottageSaveFromBeforeTheLanternsGlowContinuesInPlace)
{
    ASSERT_TRUE(Window().StartLevel("level_1", nullptr));
    Game().StepFor(100);
    Game().PlayUntilIdle();
    ASSERT_EQ(Workshop().MainScene(), "HOUSE_ENTER");
    const mv::core::CPoint key = Workshop().ObjectOnTop("key");
    Game().PlayerClick(key.x, key.y);
    Game().StepFor(1500);
    ASSERT_TRUE(Workshop().OpenCloseUp("area_mailbox", "l1_mailbox"));
    const mv::core::CPoint letter = Workshop().ObjectOnTop("letter");
    Game().PlayerClick(letter.x, letter.y);
    Game().StepFor(300);
    Workshop().CloseCloseUp();
    ASSERT_TRUE(Window().GetLevel()->FindObjectByPath("HOUSE_ENTER/key")->HasFlags(qe::kObjectHidden));

    ASSERT_NO_FATAL_FAILURE(ExpectCutSaveContinuesInPlace(
        [](const std::filesystem::path& save) { return mvtest::CutObjectRecord(save, "L1K", "BUt"); }));
    const qe::CSceneObject* glow = Window().GetLevel()->FindObjectByPath("hidden_homeless/lantern_glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->HasFlags(qe::kObjectHidden));
    EXPECT_TRUE(Window().GetLevel()->FindObjectByPath("HOUSE_ENTER/key")->HasFlags(qe::kObjectHidden));
}

// The workshop with the conservatory's lamp lit, saved in the conservatory before the bands had
// their task line: it continues in the conservatory with the lamp lit.
TEST_F(CWorkshopEarlierSaveTest, AWorkshopSaveFromBeforeTheBandsTaskLineContinuesInPlace)
{
    ASSERT_TRUE(Workshop().EnterWorkshop());
    Workshop().MarkRoomSolved("l3_conservatory");
    Game().PlayUntilIdle();
    ASSERT_TRUE(Workshop().IsLampLit("l3_conservatory"));
    ASSERT_TRUE(Workshop().OpenRoom("l3_conservatory"));

    ASSERT_NO_FATAL_FAILURE(ExpectCutSaveContinuesInPlace(
        [](const std::filesystem::path& save) { return mvtest::CutBlockRecord(save, "L33E", "K33Y"); }));
    EXPECT_TRUE(Workshop().IsLampLit("l3_conservatory"));
    EXPECT_NE(Workshop().FindBlock("bands_task"), nullptr);
}

// The casket and the barred door opened, saved before the open casket and the bars were pictures of
// their own and while the door's answer still hid its wheels: the save has no record of those
// pictures, and holds the wheels hidden under their earlier guids. Continued, the casket stands open
// in the room and in its close-up, and the door is unbarred in both with its wheels in sight.
TEST_F(CWorkshopEarlierSaveTest, ASaveFromBeforeTheOpenPiecesHadPicturesShowsThemOpen)
{
    using mvtest::musicroom::kCasket;
    using mvtest::strongroom::kDoor;
    ASSERT_TRUE(Workshop().EnterWorkshop());
    ASSERT_TRUE(Workshop().OpenRoom("l3_music_room"));
    ASSERT_TRUE(Workshop().SolveCloseUp(kCasket, mvtest::musicroom::Solution(kCasket)));
    Workshop().Idle(800);
    Workshop().Play({{360, 180, 1500}});
    ASSERT_EQ(Workshop().TopScene(), "l3_music_room") << "the bell taken closes the casket";
    Window().OpenScene("l3_strongroom", false, false);
    Game().StepFor(800);
    Game().PlayUntilIdle();
    ASSERT_TRUE(Workshop().SolveCloseUp(kDoor, mvtest::strongroom::Solution(kDoor)));
    Workshop().Idle(3500);
    ASSERT_EQ(Workshop().TopScene(), "l3_strongroom") << "the opened door's close-up closes";

    const auto cut = [](const std::filesystem::path& save)
    {
        const char* const kNew[][2] = {
            {"L31A", "1Aj"}, {"L31H", "1Hd"}, {"L39A", "9Aj"}, {"L39E", "9Es"}, {"L39E", "9Er"}};
        const char* const kRenamed[][2] = {{"9Eq", "9Ez"}, {"9Ep", "9Ey"}, {"9Eo", "9Ex"}};
        bool cut = true;
        for (const auto& object : kNew)
            cut = cut && mvtest::CutObjectRecord(save, object[0], object[1]);
        for (const auto& wheel : kRenamed)
            cut = cut && mvtest::HideObjectRecordAs(save, "L39E", wheel[0], wheel[1]);
        return cut;
    };
    ASSERT_NO_FATAL_FAILURE(ExpectCutSaveContinuesInPlace(cut));
    const struct
    {
        const char* scene;
        const char* object;
        bool shown;
    } kLooks[] = {
        {"l3_music_room", "casket_open", true},    {"l3_casket", "casket_open", true},
        {"l3_strongroom", "bars", false},          {"l3_strongroom_door", "bars", false},
        {"l3_strongroom_door", "bars_open", true}, {"l3_strongroom_door", "numeral1", true},
        {"l3_strongroom_door", "numeral2", true},  {"l3_strongroom_door", "numeral3", true},
    };
    for (const auto& look : kLooks)
        EXPECT_EQ(Shown(look.scene, look.object), look.shown) << look.scene << "/" << look.object;
    // Continued straight from the earlier save, the door's close-up shows it as a door solved today
    // does: the wheels at the warden's code and the bars against the wall.
    Workshop().LeaveForMainMenu();
    ASSERT_TRUE(cut(SavePath()));
    ASSERT_TRUE(Game().EnterPlay());
    ASSERT_TRUE(Workshop().OpenCloseUp(kDoor));
    Workshop().Idle(300);
    const int code[] = {1, 3, 8};
    for (int wheel = 1; wheel <= 3; ++wheel)
    {
        const std::string path = "l3_strongroom_door/numeral" + std::to_string(wheel);
        auto* clip = dynamic_cast<qe::CClipObject*>(Window().GetLevel()->FindObjectByPath(path.c_str()));
        ASSERT_TRUE(clip && !clip->GetClip().GetObjects().empty()) << path;
        EXPECT_EQ(int(clip->GetClip().GetObjects().front()->GetLocalTime()), 100 * code[wheel - 1]) << path;
    }
    // The bars' light grey stands against the wall left of the door, not across the door's window.
    EXPECT_GT(Green(Workshop().PixelOnTop(20, 80)), 140) << "the bars lie against the wall";
    EXPECT_LT(Green(Workshop().PixelOnTop(360, 151)), 90) << "the door's window is clear";
    Workshop().CloseCloseUp();
}

// Saves know the chessboard's squares by the guids they had when the squares were listed row by
// row, one after the other counting down, whatever order they are drawn in now.
TEST_F(CWorkshopEarlierSaveTest, TheChessboardsSquaresKeepTheGuidsEarlierSavesKnowThemBy)
{
    const qe::CLevel& level = Workshop().Level();
    const qe::CScene* board = nullptr;
    for (int i = 0; i < level.GetSceneCount() && !board; ++i)
    {
        if (level.GetScene(i)->FindObject("square_0_0"))
            board = level.GetScene(i);
    }
    ASSERT_NE(board, nullptr);
    std::vector<const qe::CSceneObject*> squares;
    for (const qe::CSceneObject* object : board->GetObjects())
    {
        if (std::string(object->GetId()).starts_with("square_"))
            squares.push_back(object);
    }
    ASSERT_EQ(squares.size(), 64u);
    std::sort(squares.begin(), squares.end(),
              [](const qe::CSceneObject* a, const qe::CSceneObject* b)
              { return std::string(a->GetId()) < b->GetId(); });
    EXPECT_EQ(squares.front()->GetGuid(), qe::PackGuid("6Bbz"));
    EXPECT_EQ(squares.back()->GetGuid(), qe::PackGuid("6Bay"));
    for (size_t i = 1; i < squares.size(); ++i)
        EXPECT_GT(squares[i - 1]->GetGuid(), squares[i]->GetGuid()) << squares[i]->GetId();
}

// A save and backup the game cannot use: the box says that the save is kept aside, the counters stay
// while the player has not answered, and after OK the new game's saves leave the set-aside save as
// it was, while the new story counts from 0.
TEST_F(CWorkshopEarlierSaveTest, AnUnusableSaveIsKeptAsideAndTheCountersWaitForTheAnswer)
{
    game::CProfileSettings& settings = *game::CProfileManager::Instance()->GetCurrentSettings();
    settings.counters[0] = 5;
    settings.counters[1] = 7;
    settings.counters[2] = 3;
    Workshop().LeaveForMainMenu();
    const std::filesystem::path save = SavePath();
    std::ofstream(save, std::ios::binary | std::ios::trunc) << "not a save";
    std::ofstream(save.string() + ".bp", std::ios::binary | std::ios::trunc) << "nor its backup";

    game::CMainMenuWindow& menu = *Game().MainMenu();
    Game().ClickWidget(menu.FindChild(mv::core::CAtom(mv::core::CFixedString("play_button")), false).get());
    Game().Step(20);
    auto* dialog = dynamic_cast<game::CGenericDialog*>(menu.GetPopup().get());
    ASSERT_NE(dialog, nullptr);
    const auto* label =
        dynamic_cast<const mv::gui::CLabelWidget*>(game::FindMenuChild(*dialog, "message_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetText().find(u"kept in the saves folder (*.unread)"), std::u16string::npos);
    EXPECT_EQ(settings.counters[0], 5) << "not cleared before the player has answered";
    EXPECT_TRUE(std::filesystem::exists(save)) << "nothing moved before the player has answered";

    Game().ClickWidget(game::FindMenuChild(*dialog, "ok_button"));
    for (int i = 0; i < 10 && !Game().Window(); ++i)
        Game().Step(20);
    ASSERT_NE(Game().Window(), nullptr);
    ASSERT_TRUE(Window().IsLevelRunning());
    Game().PlayUntilIdle();
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(Window().StoreState());
        Window().SaveGame();
    }
    EXPECT_EQ(mvtest::ReadFileBytes(save.string() + ".unread"), "not a save");
    EXPECT_EQ(mvtest::ReadFileBytes(save.string() + ".bp.unread"), "nor its backup");
    EXPECT_NE(SaveBytes(), "not a save") << "the new game's save";
    EXPECT_NE(LogText().find(save.filename().string() + ".unread"), std::string::npos);
    EXPECT_EQ(settings.counters[0], 0);
    EXPECT_EQ(settings.counters[1], 0);
    EXPECT_EQ(settings.counters[2], 0);
    const std::string profile =
        mvtest::ReadFileBytes((save.parent_path() / (save.stem().string() + ".prf")).string());
    EXPECT_NE(profile.find("a1=\"0\" a2=\"0\" a3=\"0\""), std::string::npos) << profile;
}

} // namespace
