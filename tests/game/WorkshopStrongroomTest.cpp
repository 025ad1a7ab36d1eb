// The workshop's strongroom played as a player plays it: seven locks, each a close-up whose code the
// room or the close-up's note tells, opened with the player's clicks at a fixed time step; each
// lights its lamp on the room's board, all seven the room's lamp in the hall, and with every other
// room done the last lock ends the story. One demo load serves every case (the cases run in this
// order).

#include "tests/game/WorkshopGame.h"

#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/MorzeCode.h"
#include "game/minigames/puzzles/PhoneMinigame.h"
#include "game/minigames/puzzles/PrisonDoorBonus.h"
#include "game/minigames/puzzles/SafeBonus.h"
#include "game/minigames/puzzles/SkeletonBagCodeGame.h"
#include "game/minigames/puzzles/SteelFishCode.h"
#include "game/minigames/puzzles/SteelFishMinigame.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/StrongroomSolutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CWorkshopGame;
using SCloseUp = CWorkshopGame::SCloseUp;
using mvtest::Times;
using namespace mvtest::strongroom;

constexpr const char* kRoom = "l3_strongroom";

class CWorkshopStrongroomTest : public mvtest::CWorkshopFastSolveTest
{
protected:
    void SetUp() override
    {
        CWorkshopFastSolveTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom(kRoom));
    }

    bool Saying() { return Hud().GetReplicaBubble()->IsShowing(); }

    qe::CSceneObject* Object(const char* scene, const std::string& id)
    {
        return Workshop().FindScene(scene)->FindObject(id.c_str());
    }
    // The room's lamp for its n-th lock (1 to 7).
    bool RoomLampLit(int n) { return Shown(kRoom, "lamp_" + std::to_string(n)); }
    int ClipTime(const char* scene, const std::string& id)
    {
        auto* clip = dynamic_cast<qe::CClipObject*>(Object(scene, id));
        if (!clip || clip->GetClip().GetObjects().empty())
            return -1;
        return int(clip->GetClip().GetObjects().front()->GetLocalTime());
    }
    // A press in the screen's bottom-right corner box, which the plain frame keeps for the hint text.
    bool CornerPress() { return Workshop().Puzzle()->OnMouseDown(CPoint(1316, 718)); }
    bool Held(const char* scene, const char* item)
    {
        game::CInventoryPanel* inventory = Hud().GetInventory();
        for (uint32_t cell = 0; cell < inventory->GetCount(); ++cell)
            if (inventory->GetItem(cell) == Object(scene, item))
                return true;
        return false;
    }
    // Takes the item a lock opened on, once the lock's line has been read.
    void Take(int x, int y)
    {
        for (int i = 0; i < 300 && Saying(); ++i)
            Workshop().Idle(20);
        Workshop().Click(x, y, 1500);
        Workshop().Game().PlayUntilIdle();
    }
    // How many pixels of a hole's middle, where its digit lies, two frames draw differently.
    static int DigitChange(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t width,
                           const CWorkshopGame::SClick& hole)
    {
        int changed = 0;
        for (int y = hole.y - 12; y <= hole.y + 12; ++y)
            for (int x = hole.x - 12; x <= hole.x + 12; ++x)
            {
                const mv::core::CPoint point = Workshop().OnTop(x, y);
                const uint32_t p = Workshop().Game().PixelAt(a, width, point.x, point.y);
                const uint32_t q = Workshop().Game().PixelAt(b, width, point.x, point.y);
                changed +=
                    std::abs(Red(p) - Red(q)) + std::abs(Green(p) - Green(q)) + std::abs(Blue(p) - Blue(q)) >
                    60;
            }
        return changed;
    }
    // Opens a lock with its code; true once its block is done.
    bool Solve(const SCloseUp& closeUp) { return Workshop().SolveCloseUp(closeUp, Solution(closeUp)); }
    // A player's click on a point of the close-up, the button down and up with no time between.
    static void ClickNow(const SClick& click)
    {
        const CPoint at = Workshop().OnTop(click.x, click.y);
        Workshop().Game().PlayerClick(at.x, at.y, 0);
    }
    // Clicks `piece` and counts the frames of 20 ms until `ended` says the move it began is over.
    static int FramesOfMove(const SClick& piece, const std::function<bool()>& ended)
    {
        ClickNow(piece);
        int frames = 0;
        for (; !ended() && frames < 200; ++frames)
            Workshop().Idle(20);
        return frames;
    }
    // A player clicking at a brisk pace: `first`, then `second` at every frame of the move the first
    // begins (`frames` long), from the same moment to the frame the move ends in; each pair is given
    // the rest of the first move and `after` ms for the second's, then `check`ed with its frame.
    static void ClickDuringEveryFrameOfTheMove(const SClick& first, const SClick& second, int frames,
                                               uint32_t after, const std::function<void(int)>& check)
    {
        for (int frame = 0; frame <= frames; ++frame)
        {
            ClickNow(first);
            Workshop().Idle(20 * uint32_t(frame));
            ClickNow(second);
            Workshop().Idle(20 * uint32_t(frames - frame + 1) + after);
            check(frame);
        }
    }
};

TEST_F(CWorkshopStrongroomTest, TheRoomHasSevenLocksItsLampsAreDarkAndTheGuideHasItsPage)
{
    for (int n = 1; n <= 7; ++n)
        EXPECT_FALSE(RoomLampLit(n)) << n;
    ExpectEachCloseUpHoldsAPuzzle(kRoom, kCloseUps);

    ExpectGuidePageOfRoom(9);
}

// The room draws its wall phone as a telephone, its ten finger holes dark round its light dial, and its
// leather bag as a bag, the wall showing through the loop of its handle above its leather body.
// The map opened here, with the map's last place the cottage's garden (as in a save that went
// straight into the room), shows the workshop's page with the player at the hall, whose room this is.
TEST_F(CWorkshopStrongroomTest, TheMapShowsTheWorkshopsPageWithThePlayerAtTheHall)
{
    game::CMapPanel& map = *Hud().GetMap();
    map.OnSceneOpened("HOUSE_ENTER");
    Workshop().Game().PlayerClick(100, 740);
    ASSERT_TRUE(map.IsOpen());
    EXPECT_EQ(map.GetShownPage(), 1u);
    EXPECT_EQ(map.GetCurrentPage(), 1u);
    const game::CMapPlace& here = map.GetPage(1).places[map.GetCurrentPlace()];
    EXPECT_STREQ(here.name.CStr(), CWorkshopGame::kHall);
    EXPECT_TRUE(here.visited);
    Workshop().Game().PlayerClick(1310, 40);
    EXPECT_FALSE(map.IsOpen());
    EXPECT_EQ(Workshop().MainScene(), kRoom);
}

TEST_F(CWorkshopStrongroomTest, TheRoomDrawsItsWallPhoneAndItsLeatherBagAsThemselves)
{
    const auto phone = ThingOnTop("textures/scenes/l3_strongroom.jpg", "Wall phone");
    // The phone's box is 140 wide and 200 high; its holes lie 0.19 of its width round the dial's middle.
    constexpr float kWide = 140.0f / 200.0f;
    int turns = 0;
    int last = 0;
    for (int step = 0; step < 120; ++step)
    {
        const float angle = 6.2831855f * float(step) / 120.0f;
        const uint32_t colour = phone(0.5f + 0.19f * std::cos(angle), 0.5f + 0.19f * kWide * std::sin(angle));
        const int lit = (Red(colour) + Green(colour) + Blue(colour)) / 3;
        const int ring = lit > 170 ? 1 : (lit < 70 ? -1 : 0);
        turns += ring != 0 && last != 0 && ring != last;
        last = ring != 0 ? ring : last;
    }
    EXPECT_GE(turns, 16) << "finger holes round the dial";

    const auto bag = ThingOnTop("textures/scenes/l3_strongroom.jpg", "Leather bag");
    const auto alike = [](uint32_t a, uint32_t b)
    {
        return std::abs(Red(a) - Red(b)) < 40 && std::abs(Green(a) - Green(b)) < 40 &&
               std::abs(Blue(a) - Blue(b)) < 40;
    };
    const uint32_t wall = bag(-0.1f, 0.25f);
    EXPECT_TRUE(alike(bag(0.5f, 0.25f), wall)) << "the wall shows through the handle";
    EXPECT_FALSE(alike(bag(0.5f, 0.65f), wall)) << "the bag's body";
    EXPECT_FALSE(alike(bag(0.39f, 0.25f), wall)) << "the handle";
}

TEST_F(CWorkshopStrongroomTest, TheFishKeysTurnInTheEngravedOrderAndAFirstFastSolveShowsTheAchievement)
{
    Workshop().SetBestTime(0);
    ASSERT_TRUE(Open(kFish));
    auto* fish = Workshop().PuzzleAs<game::SteelFishMinigame>();
    ASSERT_NE(fish, nullptr);
    const char* scene = kFish.m_Scene;
    EXPECT_FALSE(Hud().GetHintButton()->IsVisible()) << "the fish lock has its own hint button";
    EXPECT_GT(Red(Workshop().PixelOnTop(325, 250)), 150) << "key 4 is brass";
    EXPECT_TRUE(Workshop().Press(325, 230)) << "key 4 turns";
    EXPECT_FALSE(Workshop().Press(465, 230)) << "key 6 while key 4 is judged: kept for after";
    Workshop().Idle(300);
    EXPECT_EQ(fish->GetProgress(), 1);
    EXPECT_FALSE(Shown(scene, "lock_4"));
    EXPECT_FALSE(Shown(scene, "lock_6")) << "key 6 turns once key 4 is judged";
    Workshop().Idle(300);
    EXPECT_EQ(fish->GetProgress(), 2);
    EXPECT_LT(Red(Workshop().PixelOnTop(325, 250)), 120) << "the turned key shows green";
    EXPECT_GT(Green(Workshop().PixelOnTop(325, 250)), 140);
    EXPECT_FALSE(Workshop().Press(325, 230)) << "a turned key cannot be turned again";
    Workshop().Play({FishKey(8)});
    EXPECT_EQ(fish->GetProgress(), 0) << "a wrong key";
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(Shown(scene, "lock_" + std::to_string(n))) << "every key springs back: " << n;

    Workshop().Play(Solution(kFish));
    EXPECT_TRUE(game::CMinigameHost::Get().IsAchievementShowing()) << "solved within 20 s by a first player";
    EXPECT_FALSE(Workshop().IsSolved(kFish.m_Block));
    for (int i = 0; i < 400 && game::CMinigameHost::Get().IsAchievementShowing(); ++i)
        Workshop().Idle(20);
    Workshop().Idle(200);
    EXPECT_TRUE(Workshop().IsSolved(kFish.m_Block));
    EXPECT_TRUE(Hud().GetHintButton()->IsVisible());
    EXPECT_TRUE(RoomLampLit(1));
}

// Opened again once solved, the fish lock shows its eight keys turned under the engraving, in the frame
// any solved close-up has: no puzzle runs in it, so the HUD's hint button stands in the corner as it
// does over the room, where a running puzzle puts a hint button of its own.
TEST_F(CWorkshopStrongroomTest, TheSolvedFishLockOpensAgainWithItsKeysTurnedAsTheSolvedTelegraphDoes)
{
    for (const SCloseUp* closeUp : {&kFish, &kTelegraph})
    {
        ASSERT_TRUE(Solve(*closeUp)) << closeUp->m_Scene;
        Workshop().Game().PlayUntilIdle();
    }
    for (const SCloseUp* closeUp : {&kFish, &kTelegraph})
    {
        ASSERT_TRUE(Open(*closeUp)) << closeUp->m_Scene;
        Workshop().Idle(300);
        EXPECT_EQ(Workshop().Puzzle(), nullptr) << closeUp->m_Scene;
        EXPECT_TRUE(Hud().GetHintButton()->IsVisible()) << closeUp->m_Scene;
        if (closeUp == &kFish)
            for (int n = 1; n <= 8; ++n)
            {
                const SClick key = FishKey(n);
                const uint32_t colour = Workshop().PixelOnTop(key.x, key.y + 20);
                EXPECT_GT(Green(colour), 140) << "key " << n << " turned green: " << std::hex << colour;
                EXPECT_LT(Red(colour), 120) << "key " << n << " turned green: " << std::hex << colour;
            }
        Workshop().CloseCloseUp();
    }
}

TEST_F(CWorkshopStrongroomTest, TheTelegraphKeysThePasswordInMorseAndAWrongSymbolStartsAgain)
{
    ASSERT_TRUE(Open(kTelegraph));
    auto* telegraph = Workshop().PuzzleAs<game::MorzeCode>();
    ASSERT_NE(telegraph, nullptr);
    const char* scene = kTelegraph.m_Scene;
    EXPECT_TRUE(Hud().GetHintButton()->IsLocked());
    // A key down keeps its word: light letters on the key's dark face.
    const auto keepsItsWord = [](int middle)
    {
        Workshop().Idle(20);
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
        int ink = 0;
        for (int y = 282; y <= 358; ++y)
            for (int x = middle - 62; x <= middle + 62; ++x)
            {
                const CPoint at = Workshop().OnTop(x, y);
                const uint32_t colour = Workshop().Game().PixelAt(screen, width, at.x, at.y);
                ink += Red(colour) + Green(colour) + Blue(colour) > 3 * 170;
            }
        return ink > 100;
    };
    EXPECT_TRUE(Workshop().Press(250, 320)) << "E: a dot";
    EXPECT_TRUE(Shown(scene, "dot1"));
    EXPECT_FALSE(Shown(scene, "button_dot")) << "the button is down";
    EXPECT_TRUE(keepsItsWord(250)) << "DOT";
    EXPECT_TRUE(Workshop().Press(470, 320)) << "a dash within 400 ms is kept for N";
    Workshop().Idle(450);
    EXPECT_EQ(telegraph->GetLetter(), 1);
    EXPECT_EQ(ClipTime(scene, "code"), 200) << "the word shows its first letter";
    EXPECT_FALSE(Shown(scene, "dot1")) << "a letter done clears its symbols";
    EXPECT_TRUE(Shown(scene, "dash1")) << "the kept dash is keyed once E is";
    Workshop().Idle(400);
    EXPECT_TRUE(Workshop().Press(470, 320)) << "N's second symbol is a dot, not a dash";
    EXPECT_FALSE(Shown(scene, "button_dash"));
    EXPECT_TRUE(keepsItsWord(470)) << "DASH";
    EXPECT_EQ(Said(), Text(1470));
    Workshop().Idle(1100);
    EXPECT_EQ(telegraph->GetLetter(), 0) << "the word starts again";
    EXPECT_EQ(ClipTime(scene, "code"), 0);
    EXPECT_FALSE(Shown(scene, "dash1"));

    EXPECT_TRUE(CornerPress()) << "the corner hides the line";
    EXPECT_FALSE(Saying());
    EXPECT_TRUE(CornerPress());
    EXPECT_EQ(Said(), Text(1908));
    EXPECT_EQ(telegraph->GetPlace(), 0) << "the corner keys nothing";

    Workshop().Play(Solution(kTelegraph));
    Workshop().Idle(200);
    EXPECT_TRUE(Workshop().IsSolved(kTelegraph.m_Block));
    // The word's board is dark; each of the five letters shows on its light tile all the while the
    // answer plays, and when the telegraph is looked at later.
    const auto expectWholeWord = [](const std::string& when)
    {
        for (int letter = 0; letter < game::MorzeCode::kLetters; ++letter)
            EXPECT_GT(Red(Workshop().PixelOnTop(200 + 70 * letter, 80)), 180)
                << when << ": letter " << letter + 1;
    };
    bool said = false;
    for (int ms = 0; ms < 4000 && Workshop().TopScene() == kTelegraph.m_Scene; ms += 100)
    {
        expectWholeWord(std::to_string(ms) + " ms into the answer");
        said = said || Said() == Text(4971);
        Workshop().Idle(100);
    }
    EXPECT_TRUE(said);
    ASSERT_TRUE(Open(kTelegraph));
    Workshop().Idle(500);
    expectWholeWord("opened again");
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked());
    EXPECT_TRUE(RoomLampLit(2));
}

// A key pressed at a brisk pace while the one before is judged is judged after it, at every frame of
// the judgement; a wrong key springs every key back, and the order starts again.
TEST_F(CWorkshopStrongroomTest, AFishKeyPressedWhileTheOneBeforeIsJudgedTurnsAfterIt)
{
    ASSERT_TRUE(Open(kFish));
    auto* fish = Workshop().PuzzleAs<game::SteelFishMinigame>();
    ASSERT_NE(fish, nullptr);
    const int frames = FramesOfMove(FishKey(4), [fish] { return fish->GetProgress() == 1; });
    ASSERT_GT(frames, 5) << "a key's judgement";
    Workshop().Play({FishKey(8)});
    ASSERT_EQ(fish->GetProgress(), 0);
    ClickDuringEveryFrameOfTheMove(FishKey(4), FishKey(6), frames, 20 * uint32_t(frames) + 100,
                                   [fish](int frame)
                                   {
                                       EXPECT_EQ(fish->GetProgress(), 2) << "frame " << frame;
                                       Workshop().Play({FishKey(8)});
                                       EXPECT_EQ(fish->GetProgress(), 0) << "frame " << frame;
                                   });
    Workshop().CloseCloseUp();
}

// A symbol keyed at a brisk pace while the one before still holds the key is keyed after it, at every
// frame of the hold.
TEST_F(CWorkshopStrongroomTest, ASymbolKeyedWhileTheOneBeforeHoldsTheKeyIsKeyedAfterIt)
{
    ASSERT_TRUE(Open(kTelegraph));
    auto* telegraph = Workshop().PuzzleAs<game::MorzeCode>();
    ASSERT_NE(telegraph, nullptr);
    // E's dot, then N's dash and a wrong dash: the word starts again.
    const int frames = FramesOfMove(Dot(), [telegraph] { return telegraph->GetLetter() == 1; });
    ASSERT_GT(frames, 10) << "a symbol's hold";
    Workshop().Play({Dash(), Dash(1100)});
    ASSERT_EQ(telegraph->GetLetter(), 0);
    ClickDuringEveryFrameOfTheMove(Dot(), Dash(), frames, 20 * uint32_t(frames) + 100,
                                   [telegraph](int frame)
                                   {
                                       EXPECT_EQ(telegraph->GetLetter(), 1) << "frame " << frame;
                                       EXPECT_EQ(telegraph->GetPlace(), 1) << "N's dash, frame " << frame;
                                       Workshop().Play({Dash(1100)});
                                       EXPECT_EQ(telegraph->GetLetter(), 0) << "frame " << frame;
                                   });
    // Presses while a wrong symbol's line shows are let go: the word starts afresh after it.
    Workshop().Play({Dash(0)});
    for (int frame = 0; frame < 45; ++frame)
    {
        ClickNow(Dot());
        Workshop().Idle(20);
    }
    EXPECT_EQ(Said(), Text(1470));
    Workshop().Idle(600);
    EXPECT_EQ(telegraph->GetLetter(), 0);
    EXPECT_EQ(telegraph->GetPlace(), 0) << "a dot pressed while the mistake showed was keyed";
    Workshop().CloseCloseUp();
}

// Skipped with the word keyed up to its last letter, the telegraph shows the whole word at once.
TEST_F(CWorkshopStrongroomTest, ASkippedTelegraphShowsTheWholeWord)
{
    ASSERT_TRUE(Open(kTelegraph));
    auto* telegraph = Workshop().PuzzleAs<game::MorzeCode>();
    ASSERT_NE(telegraph, nullptr);
    SClicks keyed = Solution(kTelegraph);
    keyed.resize(keyed.size() - 4);
    Workshop().Play(keyed);
    ASSERT_EQ(telegraph->GetLetter(), 4) << "E N T R keyed";
    telegraph->Solve();
    Workshop().Idle(20);
    for (int letter = 0; letter < game::MorzeCode::kLetters; ++letter)
        EXPECT_GT(Red(Workshop().PixelOnTop(200 + 70 * letter, 80)), 180) << "letter " << letter + 1;
    EXPECT_FALSE(Shown(kTelegraph.m_Scene, "dash1")) << "no symbol of a letter left lit";
}

TEST_F(CWorkshopStrongroomTest, ThePhoneRingsTheClockmakerAndAWrongNumberStartsAgain)
{
    ASSERT_TRUE(Open(kPhone));
    auto* phone = Workshop().PuzzleAs<game::CPhoneMinigame>();
    ASSERT_NE(phone, nullptr);
    const char* scene = kPhone.m_Scene;
    const CWorkshopGame::SClick five = Hole(5);
    const CWorkshopGame::SClick one = Hole(1);
    Workshop().Idle(100);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> undialled = Workshop().Game().Capture(width, height);
    EXPECT_FALSE(Workshop().Press(five.x, five.y)) << "a hole dials and the press goes on";
    EXPECT_TRUE(Shown(scene, "numb_5")) << "the finger runs round the dial";
    EXPECT_FALSE(Workshop().Press(one.x, one.y)) << "a press while dialling is kept";
    Workshop().Idle(400);
    EXPECT_EQ(phone->GetDialled(), std::vector<int>{5});
    EXPECT_FALSE(Shown(scene, "numb_5"));
    EXPECT_TRUE(Shown(scene, "dialled_1")) << "the 5 shows in the number's first place";
    EXPECT_EQ(ClipTime(scene, "dialled_1"), 500);
    EXPECT_FALSE(Shown(scene, "dialled_2"));
    EXPECT_TRUE(phone->IsDialling()) << "the kept 1 is dialled once the 5 has been";
    Workshop().Idle(400);
    EXPECT_EQ(phone->GetDialled(), (std::vector<int>{5, 1}));

    // Left mid-dial: the HUD and the cursor are as they were, and the number is forgotten.
    Workshop().Game().PlayerMove(Workshop().OnTop(one.x, one.y).x, Workshop().OnTop(one.x, one.y).y);
    Workshop().Idle(40);
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), 101) << "the hand over a hole";
    EXPECT_FALSE(Workshop().Press(one.x, one.y));
    Workshop().CloseCloseUp();
    ASSERT_EQ(Workshop().TopScene(), kRoom);
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked());
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), 101) << "no hand left behind";
    ASSERT_TRUE(Open(kPhone));
    Workshop().Idle(400);
    EXPECT_EQ(phone->GetDialled(), std::vector<int>{1})
        << "the digit left running ends; the 5 before it is gone";
    EXPECT_EQ(ClipTime(scene, "dialled_1"), 100) << "the 1 shows in the first place";

    Workshop().Play({Hole(5), Hole(1), Hole(7), Hole(3)});
    EXPECT_EQ(Said(), Text(4902));
    EXPECT_TRUE(phone->GetDialled().empty());
    for (int place = 1; place <= game::CPhoneMinigame::kNumberLength; ++place)
        EXPECT_FALSE(Shown(scene, "dialled_" + std::to_string(place))) << "a wrong number is cleared";
    SClicks number = Solution(kPhone);
    number.back().after = 100;
    for (size_t digit = 0; digit + 1 < number.size(); ++digit)
    {
        Workshop().Play({number[digit]});
        const std::string place = "dialled_" + std::to_string(digit + 1);
        EXPECT_TRUE(Shown(scene, place)) << "each digit shows as it is dialled";
        EXPECT_EQ(ClipTime(scene, place), 100 * phone->GetDialled().back()) << place;
    }
    Workshop().Play({number.back()});
    EXPECT_FALSE(Workshop().IsSolved(kPhone.m_Block)) << "not while the last digit runs";
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kPhone.m_Block));
    EXPECT_EQ(ClipTime(scene, "dialled_5"), 300) << "the number stands dialled";
    EXPECT_TRUE(RoomLampLit(3));
    // The answer marks the holes dialled; each keeps its digit in sight, drawn as before.
    Workshop().Idle(600);
    ASSERT_TRUE(Shown(scene, "numb_1"));
    const std::vector<uint32_t> marked = Workshop().Game().Capture(width, height);
    EXPECT_LT(DigitChange(undialled, marked, width, Hole(1)), 30) << "hole 1 lost its digit";
}

// A hole pressed at a brisk pace while the digit before still runs is dialled after it, at every frame
// of the dial; five digits are judged as a number, and a wrong one starts again.
TEST_F(CWorkshopStrongroomTest, AHolePressedWhileTheDigitBeforeRunsIsDialledAfterIt)
{
    ASSERT_TRUE(Open(kPhone));
    auto* phone = Workshop().PuzzleAs<game::CPhoneMinigame>();
    ASSERT_NE(phone, nullptr);
    std::vector<int> dialled{2};
    const int frames = FramesOfMove(Hole(2), [phone] { return !phone->IsDialling(); });
    ASSERT_GT(frames, 5) << "a digit's dial";
    ASSERT_EQ(phone->GetDialled(), dialled);
    const auto dial = [&dialled](int digit)
    {
        dialled.push_back(digit);
        if (int(dialled.size()) == game::CPhoneMinigame::kNumberLength)
            dialled.clear();
    };
    ClickDuringEveryFrameOfTheMove(Hole(2), Hole(4), frames, 600,
                                   [phone, &dialled, &dial](int frame)
                                   {
                                       dial(2);
                                       dial(4);
                                       EXPECT_EQ(phone->GetDialled(), dialled) << "frame " << frame;
                                   });
    for (int i = 0; i < 300 && Saying(); ++i)
        Workshop().Idle(20);
    Workshop().CloseCloseUp();
}

// The number's tiles show the digits dialled and nothing else, whatever an earlier number left on
// them: dialled after 5 2 7 4 5, the number 5 1 7 3 3 shows its two 3s alike.
TEST_F(CWorkshopStrongroomTest, ThePhonesTilesShowTheDigitsDialledAfterAWrongNumber)
{
    ASSERT_TRUE(Open(kPhone));
    const char* scene = kPhone.m_Scene;
    SClicks wrong;
    for (const int digit : {5, 2, 7, 4, 5})
        wrong.push_back(Hole(digit));
    Workshop().Play(wrong);
    EXPECT_EQ(Said(), Text(4902));
    SClicks number = Solution(kPhone);
    number.back().after = 600;
    Workshop().Play(number);
    ASSERT_TRUE(Workshop().IsSolved(kPhone.m_Block));
    ASSERT_EQ(Workshop().TopScene(), scene);
    const int dialled[] = {5, 1, 7, 3, 3};
    for (int place = 1; place <= game::CPhoneMinigame::kNumberLength; ++place)
    {
        // Each digit's picture of a tile is seen only while the tile shows that digit.
        auto* tile = dynamic_cast<qe::CClipObject*>(Object(scene, "dialled_" + std::to_string(place)));
        ASSERT_NE(tile, nullptr);
        const auto& digits = tile->GetClip().GetObjects();
        for (size_t digit = 0; digit < digits.size(); ++digit)
            EXPECT_EQ(digits[digit]->GetColor().a > 0, int(digit) == dialled[place - 1])
                << "tile " << place << ", digit " << digit;
    }
    // The tiles 50 apart: the fourth and the fifth show the same 3, ink where ink is (their edges may
    // be drawn a little apart).
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
    int unlike = 0;
    for (int y = 432; y < 464; ++y)
        for (int x = 316; x < 344; ++x)
        {
            const CPoint fourth = Workshop().OnTop(x, y);
            const CPoint fifth = Workshop().OnTop(x + 50, y);
            const uint32_t a = Workshop().Game().PixelAt(screen, width, fourth.x, fourth.y);
            const uint32_t b = Workshop().Game().PixelAt(screen, width, fifth.x, fifth.y);
            unlike +=
                std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b)) > 240;
        }
    EXPECT_LT(unlike, 10) << "the fourth and the fifth tile show different digits";
    Workshop().Game().PlayUntilIdle();
}

// The door's bars stand whole across its window: the last bar on the right is as wide as the first.
TEST_F(CWorkshopStrongroomTest, TheBarredDoorsBarsStandWholeToTheirRightEnd)
{
    ASSERT_TRUE(Open(kDoor));
    Workshop().Idle(100);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
    // Across the bars, 340 wide around x 360, between their two rails.
    std::vector<int> bars;
    int run = 0;
    for (int x = 360 - 175; x <= 360 + 175; ++x)
    {
        const mv::core::CPoint point = Workshop().OnTop(x, 131);
        const uint32_t colour = Workshop().Game().PixelAt(screen, width, point.x, point.y);
        const bool bar =
            std::abs(Red(colour) - 0x9A) + std::abs(Green(colour) - 0x9A) + std::abs(Blue(colour) - 0xA4) <
            40;
        if (bar)
            ++run;
        else if (run > 0)
            bars.push_back(std::exchange(run, 0));
    }
    if (run > 0)
        bars.push_back(run);
    ASSERT_GE(bars.size(), 5u);
    EXPECT_GE(bars.back(), bars.front() - 2) << "the right end's bar is cut off";
    Workshop().CloseCloseUp();
}

// Wheels pressed at a brisk pace each turn one digit: a wheel pressed while the one before still
// turns turns after it, at every frame of the turn. Wheels turned ten times show what they showed.
TEST_F(CWorkshopStrongroomTest, ADoorWheelPressedWhileTheOneBeforeTurnsTurnsAfterIt)
{
    ASSERT_TRUE(Open(kDoor));
    auto* door = Workshop().PuzzleAs<game::PrisonDoorBonus>();
    ASSERT_NE(door, nullptr);
    const int start[] = {door->GetPosition(0), door->GetPosition(1)};
    int turns[] = {1, 0};
    const int frames = FramesOfMove(DoorWheel(0), [door] { return !door->IsTurning(); });
    ASSERT_GT(frames, 3) << "a wheel's turn";
    ClickDuringEveryFrameOfTheMove(DoorWheel(0), DoorWheel(1), frames, 20 * uint32_t(frames) + 100,
                                   [door, &start, &turns](int frame)
                                   {
                                       ++turns[0];
                                       ++turns[1];
                                       EXPECT_EQ(door->GetPosition(0), (start[0] + turns[0]) % 10) << frame;
                                       EXPECT_EQ(door->GetPosition(1), (start[1] + turns[1]) % 10) << frame;
                                   });
    for (int wheel = 0; wheel < 2; ++wheel)
        Workshop().Play(Times((10 - turns[wheel] % 10) % 10, DoorWheel(wheel)));
    EXPECT_EQ(door->GetPosition(0), start[0]);
    EXPECT_EQ(door->GetPosition(1), start[1]);
    Workshop().CloseCloseUp();
}

TEST_F(CWorkshopStrongroomTest, TheBarredDoorsWheelsTurnOneDigitAPress)
{
    // A bar in front of the door in the room's picture: light grey on the door's dark panel.
    const auto roomBar = [] { return Green(Workshop().PixelOnTop(920, 180)); };
    EXPECT_GT(roomBar(), 130) << "the room shows the door barred";
    // The locks keep no record in the save: a game left mid-puzzle and continued shows the wheels as
    // they began.
    ASSERT_TRUE(Open(kDoor));
    Workshop().Play({DoorWheel(0)});
    ASSERT_EQ(Workshop().PuzzleAs<game::PrisonDoorBonus>()->GetPosition(0), 7);
    ASSERT_TRUE(Workshop().LeaveAndContinue());
    ASSERT_EQ(Workshop().MainScene(), kRoom);
    if (Workshop().TopScene() != kDoor.m_Scene)
        ASSERT_TRUE(Open(kDoor));
    auto* door = Workshop().PuzzleAs<game::PrisonDoorBonus>();
    ASSERT_NE(door, nullptr);
    const char* scene = kDoor.m_Scene;
    EXPECT_EQ(door->GetPosition(0), 6);
    EXPECT_EQ(ClipTime(scene, "numeral1"), 600) << "the first wheel shows 6";
    EXPECT_FALSE(Workshop().Press(260, 250)) << "a wheel turns and the press goes on";
    EXPECT_TRUE(Workshop().Press(360, 250)) << "a press while a wheel turns is kept";
    Workshop().Idle(40);
    EXPECT_EQ(ClipTime(scene, "numeral1"), 640);
    Workshop().Idle(100);
    EXPECT_EQ(door->GetPosition(0), 7);
    EXPECT_TRUE(door->IsTurning()) << "the kept press turns the second wheel once the first has turned";
    Workshop().Idle(200);
    EXPECT_EQ(door->GetPosition(1), 3);
    Workshop().Play(Times(9, DoorWheel(1)));
    Workshop().Play(Times(9, DoorWheel(0)));
    EXPECT_EQ(door->GetPosition(0), 6) << "ten turns bring a wheel back";
    // The bars' lower rail runs across the door's window.
    const auto rail = []
    { return Red(Workshop().PixelOnTop(360, 151)) + Blue(Workshop().PixelOnTop(360, 151)); };
    const int barred = rail();
    // Past the close-up's left edge, level with the bars: the room, which the bars slid aside leave
    // as it was.
    const auto beside = [] { return Workshop().PixelOnTop(-60, 125); };
    const uint32_t room = beside();
    const auto roomBeside = [room, beside]
    {
        const uint32_t now = beside();
        const int change = std::abs(Red(now) - Red(room)) + std::abs(Green(now) - Green(room)) +
                           std::abs(Blue(now) - Blue(room));
        return change < 30;
    };
    Workshop().Play(Solution(kDoor));
    Workshop().Idle(400);
    EXPECT_TRUE(Workshop().IsSolved(kDoor.m_Block));
    EXPECT_TRUE(RoomLampLit(4));
    Workshop().Idle(400);
    EXPECT_LT(rail(), barred - 40) << "the bars slide back off the door";
    EXPECT_FALSE(Shown(scene, "bars"));
    EXPECT_TRUE(Shown(scene, "bars_open"));
    EXPECT_TRUE(roomBeside()) << "the bars stay inside the close-up's frame";
    const int code[] = {1, 3, 8};
    for (int wheel = 1; wheel <= 3; ++wheel)
    {
        EXPECT_TRUE(Shown(scene, "numeral" + std::to_string(wheel))) << "the wheels stay";
        EXPECT_EQ(ClipTime(scene, "numeral" + std::to_string(wheel)), 100 * code[wheel - 1]);
    }
    Workshop().CloseCloseUp();
    ASSERT_EQ(Workshop().TopScene(), kRoom);
    EXPECT_LT(roomBar(), 90) << "the room shows the door without its bars";
    ASSERT_TRUE(Workshop().LeaveAndContinue());
    ASSERT_EQ(Workshop().TopScene(), kRoom);
    EXPECT_LT(roomBar(), 90) << "the bars stay back after a reload";
    ASSERT_TRUE(Open(kDoor));
    EXPECT_TRUE(Shown(scene, "bars_open"));
    EXPECT_TRUE(roomBeside()) << "the bars stay inside the frame after a reload";
    Workshop().CloseCloseUp();
}

// Dials pressed at a brisk pace each move their bolt one place: a dial pressed while the one before
// still spins spins after it, at every frame of the spin. A bolt runs up to 4 and back to 0.
TEST_F(CWorkshopStrongroomTest, ASafeDialPressedWhileTheOneBeforeSpinsSpinsAfterIt)
{
    ASSERT_TRUE(Open(kSafe));
    auto* safe = Workshop().PuzzleAs<game::SafeBonus>();
    ASSERT_NE(safe, nullptr);
    const auto place = [](int presses) { return std::min(presses % 8, 8 - presses % 8); };
    int presses[] = {1, 0};
    const int frames = FramesOfMove(SafeDial(0), [safe] { return !safe->IsTurning(); });
    ASSERT_GT(frames, 10) << "a dial's spin";
    ClickDuringEveryFrameOfTheMove(SafeDial(0), SafeDial(1), frames, 20 * uint32_t(frames) + 100,
                                   [safe, &presses, &place](int frame)
                                   {
                                       ++presses[0];
                                       ++presses[1];
                                       EXPECT_EQ(safe->GetPosition(0), place(presses[0])) << frame;
                                       EXPECT_EQ(safe->GetPosition(1), place(presses[1])) << frame;
                                   });
    for (int dial = 0; dial < 2; ++dial)
        Workshop().Play(Times((8 - presses[dial] % 8) % 8, SafeDial(dial)));
    EXPECT_EQ(safe->GetPosition(0), 0);
    EXPECT_EQ(safe->GetPosition(1), 0);
    Workshop().CloseCloseUp();
}

TEST_F(CWorkshopStrongroomTest, TheSafeDialsMoveTheirBoltsBackAndForthAndTheSafeOpensOnACoin)
{
    ASSERT_TRUE(Open(kSafe));
    auto* safe = Workshop().PuzzleAs<game::SafeBonus>();
    ASSERT_NE(safe, nullptr);
    const char* scene = kSafe.m_Scene;
    EXPECT_TRUE(Hud().GetHintButton()->IsLocked());
    EXPECT_FALSE(Workshop().Press(200, 370)) << "a dial spins and the press goes on";
    EXPECT_TRUE(Workshop().Press(360, 370)) << "a press while a dial spins";

    // Left mid-turn: the HUD's hint and the cursor are free; the turn ends when the safe is back.
    Workshop().CloseCloseUp();
    ASSERT_EQ(Workshop().TopScene(), kRoom);
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked());
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), 101);
    EXPECT_TRUE(safe->IsTurning());
    ASSERT_TRUE(Open(kSafe));
    Workshop().Idle(1100);
    EXPECT_EQ(safe->GetPosition(0), 1);
    EXPECT_EQ(ClipTime(scene, "part_1"), 250);
    EXPECT_EQ(safe->GetPosition(1), 0);
    Workshop().Play(Times(4, SafeDial(0)));
    EXPECT_EQ(safe->GetPosition(0), 3) << "up to 4 and one back";
    Workshop().Play(Times(3, SafeDial(0)));
    EXPECT_EQ(safe->GetPosition(0), 0) << "down to 0 again";
    Workshop().Play(Solution(kSafe));
    Workshop().Idle(400);
    EXPECT_TRUE(Workshop().IsSolved(kSafe.m_Block));
    EXPECT_TRUE(RoomLampLit(5));
    EXPECT_TRUE(Shown(scene, "safe_coin"));
    EXPECT_EQ(Said(), Text(4903));
    Take(650, 390);
    EXPECT_TRUE(Held(scene, "safe_coin"));
}

TEST_F(CWorkshopStrongroomTest, TheBagOpensOnFourButtonsDownAndAFifthRaisesTheOldest)
{
    ASSERT_TRUE(Open(kBag));
    auto* bag = Workshop().PuzzleAs<game::CSkeletonBagCodeGame>();
    ASSERT_NE(bag, nullptr);
    const char* scene = kBag.m_Scene;
    EXPECT_TRUE(Workshop().Press(280, 200)) << "button 1";
    EXPECT_TRUE(Shown(scene, "batton_1")) << "it goes down after its delay";
    Workshop().Idle(250);
    EXPECT_FALSE(Shown(scene, "batton_1"));
    Workshop().Play({BagButton(2), BagButton(2)});
    EXPECT_TRUE(Shown(scene, "batton_2")) << "pressed twice, a button is up again";
    EXPECT_EQ(bag->GetPressed().front(), 1);
    Workshop().Play({BagButton(2), BagButton(3), BagButton(6)});
    EXPECT_FALSE(Workshop().IsSolved(kBag.m_Block));
    Workshop().Play({BagButton(8)});
    EXPECT_TRUE(Shown(scene, "batton_1")) << "the fifth raises the oldest";
    Workshop().Idle(400);
    EXPECT_TRUE(Workshop().IsSolved(kBag.m_Block));
    EXPECT_TRUE(RoomLampLit(6));
}

TEST_F(CWorkshopStrongroomTest, TheStrongboxRulersTurnOnAndTheBoxOpensOnARuby)
{
    ASSERT_TRUE(Open(kStrongbox));
    auto* strongbox = Workshop().PuzzleAs<game::SteelFishCode>();
    ASSERT_NE(strongbox, nullptr);
    const char* scene = kStrongbox.m_Scene;
    EXPECT_EQ(ClipTime(scene, "ruler1"), 500) << "the first ruler reads 5";
    EXPECT_TRUE(Workshop().Press(260, 240)) << "a ruler turns";
    EXPECT_TRUE(Workshop().Press(360, 240)) << "a press while a ruler turns is kept";
    Workshop().Idle(40);
    EXPECT_EQ(ClipTime(scene, "ruler1"), 540);
    Workshop().Idle(100);
    EXPECT_EQ(strongbox->GetPosition(0), 0) << "5 turns on to 0";
    EXPECT_EQ(ClipTime(scene, "ruler1"), 0);
    EXPECT_EQ(strongbox->GetPosition(1), 1);
    EXPECT_TRUE(strongbox->IsTurning()) << "the kept press turns the second ruler once the first has";
    Workshop().Idle(200);
    EXPECT_EQ(strongbox->GetPosition(1), 2);
    Workshop().Play(Times(5, Ruler(1)));
    Workshop().Play(Times(5, Ruler(0)));
    EXPECT_EQ(strongbox->GetPosition(0), 5) << "six turns bring a ruler back";
    Workshop().Play(Solution(kStrongbox));
    Workshop().Idle(400);
    EXPECT_TRUE(Workshop().IsSolved(kStrongbox.m_Block));
    EXPECT_TRUE(RoomLampLit(7));
    EXPECT_TRUE(Shown(scene, "strongbox_ruby"));
    EXPECT_EQ(Said(), Text(4904));
    Take(640, 200);
    EXPECT_TRUE(Held(scene, "strongbox_ruby"));
}

// The last case: with every other room done, the strongroom's last lock ends the story.
TEST_F(CWorkshopStrongroomTest, AllSevenLocksLightTheHallLampAndWithEveryOtherRoomDoneEndTheStory)
{
    for (const char* room : {"l3_music_room", "l3_clock_room", "l3_conservatory", "l3_study", "l3_games_room",
                             "l3_gear_loft", "l3_storeroom", "l3_cellar"})
        Workshop().MarkRoomSolved(room);
    for (const SCloseUp* closeUp : kCloseUps)
    {
        ASSERT_TRUE(Solve(*closeUp)) << closeUp->m_Scene;
        if (closeUp != &kStrongbox)
            Workshop().CloseCloseUp();
    }
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(RoomLampLit(n)) << n;
    // The hall's lamp waits for the answer in the close-up.
    for (int i = 0; i < 300 && !Workshop().IsLampLit(kRoom); ++i)
        Workshop().Idle(20);
    EXPECT_TRUE(Workshop().IsLampLit(kRoom));

    // The player is taken from the strongbox to the hall, where the great clock strikes and the
    // closing film plays; the player skips it.
    for (int i = 0; i < 300 && Said() != Text(4003); ++i)
        Workshop().Idle(20);
    EXPECT_EQ(Said(), Text(4003));
    for (int i = 0; i < 300 && !Window().IsCutscenePlaying(); ++i)
        Workshop().Idle(20);
    ASSERT_TRUE(Window().IsCutscenePlaying());
    EXPECT_EQ(Workshop().TopScene(), CWorkshopGame::kHall);
    ASSERT_TRUE(Workshop().SkipCutscene());
    // The finished story leaves for the main menu, which now offers the bonus chapter.
    for (int i = 0; i < 50 && !Workshop().Game().MainMenu(); ++i)
        Workshop().Idle(20);
    EXPECT_NE(Workshop().Game().MainMenu(), nullptr);
    EXPECT_TRUE(game::CProfileManager::Instance()->GetCurrentProfile()->GetSettings().mainStoryCompleted);
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopStrongroomTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(9);
    // The telegraph key with its dot and dash, and the phone's dial with its ten holes.
    ExpectGuideCardDraws(9, 1, "tile", 3, "letter");
    ExpectGuideCardDraws(9, 2, "coin", 11, "clock");
    // The wall safe, the bag and the strongbox as the room draws them.
    ExpectGuideCardDraws(9, 3, "wall_safe", 1, "cabinet");
    ExpectGuideCardDraws(9, 3, "bag", 1, "vase");
    ExpectGuideCardDraws(9, 3, "strongbox", 1, "chest");
}

} // namespace
