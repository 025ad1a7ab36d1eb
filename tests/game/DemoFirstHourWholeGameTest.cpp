// What a new player meets in the demo's first hour, played in one game: the tutorial's lantern and
// list bar answer where the player clicks and show it, the doorstep's note leaves once read, the
// hall's stairs answer on their caption, the workshop's nailed crate says why it stays shut, and the
// first symbol's message names the count that opens the secret chapter on the player's difficulty.

#include "tests/game/DemoPictures.h"
#include "tests/game/WorkshopGame.h"
#include "tests/support/PixelDifferences.h"

#include "core/Atom.h"
#include "core/FixedString.h"
#include "core/StringTable.h"
#include "game/menus/ExtrasWindow.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CWorkshopGame;

// The list panel of a search stands on the screen's bottom edge, 150 high.
constexpr int kListTop = 618;
constexpr int kListBottom = 700;
constexpr int kListColumn = 720;
// The middle of the caption over the hall's stairs.
const CPoint kStairsCaption(200, 342);

class CFirstHourPlayer
{
public:
    CFirstHourPlayer() { m_Game.Game().KeepTutorial(); }

    CWorkshopGame& Game() { return m_Game; }
    mvtest::CDemoGame& Demo() { return m_Game.Game(); }
    int Step() { return m_Game.Window().GetTutorialStep(); }

    int ClickForStep(const CPoint& at, uint32_t after = 500)
    {
        Demo().PlayerClick(at.x, at.y);
        Demo().StepFor(after);
        Demo().PlayUntilIdle();
        return Step();
    }

    int ClickObjectForStep(const char* object, uint32_t after = 500)
    {
        return ClickForStep(m_Game.ObjectOnTop(object), after);
    }

    // The key from the inventory, which slides up at the bottom edge, used on the cottage door.
    void UnlockTheDoor()
    {
        Demo().PlayerMove(683, 760);
        Demo().StepFor(500);
        Demo().PlayerClick(503, 723);
        Demo().StepFor(100);
        const CPoint door = m_Game.ObjectOnTop("area_door");
        Demo().PlayerMove(door.x, door.y);
        Demo().StepFor(500);
        ClickForStep(door, 600);
    }

    std::vector<uint32_t> Square(int x, int y, int r)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = Demo().Capture(width, height);
        std::vector<uint32_t> square;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                square.push_back(Demo().PixelAt(pixels, width, x + dx, y + dy));
        return square;
    }

    // The pixels of a scene's title drawn in the cream of its letters, within the box where its
    // picture has them.
    int TitleLetters(const std::string& picture)
    {
        const mvtest::CDemoPictures pictures;
        int letters = 0;
        for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        {
            if (scene.path != picture)
                continue;
            const mv::core::CRect box = pictures.CaptionBox(scene.title);
            uint32_t width = 0, height = 0;
            const std::vector<uint32_t> pixels = Demo().Capture(width, height);
            for (int y = box.y; y < box.y + box.height; ++y)
                for (int x = box.x; x < box.x + box.width; ++x)
                {
                    const uint32_t c = Demo().PixelAt(pixels, width, x, y);
                    letters += (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 190 && (c & 0xFF) > 160 ? 1 : 0;
                }
        }
        return letters;
    }

    // The middle row of the light bar along the top of a search's list, as it is drawn: the longest
    // run of rows a little lighter than the panel below it. -1 when there is none.
    int ListBarMiddle()
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = Demo().Capture(width, height);
        const uint32_t panel = Demo().PixelAt(pixels, width, kListColumn, kListBottom);
        int best = -1, bestLength = 0, start = -1;
        for (int y = kListTop; y <= kListBottom; ++y)
        {
            if (IsSheenOver(Demo().PixelAt(pixels, width, kListColumn, y), panel))
            {
                start = start < 0 ? y : start;
                if (y - start + 1 > bestLength)
                {
                    bestLength = y - start + 1;
                    best = (start + y) / 2;
                }
            }
            else
                start = -1;
        }
        return best;
    }

    // The first symbol's message, once its dialog is up; the dialog is closed after.
    std::u16string FirstSymbolMessage()
    {
        m_Game.Click(m_Game.ObjectOnTop("symbol").x, m_Game.ObjectOnTop("symbol").y, 200);
        for (int i = 0; i < 150 && !m_Game.Window().GetPopup(); ++i)
            Demo().Step(20);
        auto* dialog = dynamic_cast<game::CGenericDialog*>(m_Game.Window().GetPopup().get());
        if (!dialog)
            return u"";
        const auto* label = dynamic_cast<const mv::gui::CLabelWidget*>(
            dialog->FindChild(mv::core::CAtom(mv::core::CFixedString("message_label")), true).get());
        const std::u16string text = label ? label->GetText() : u"";
        Demo().ClickWidget(dialog->FindChild(mv::core::CAtom(mv::core::CFixedString("ok_button")), true).get());
        Demo().StepFor(500);
        return text;
    }

private:
    // Each channel lighter by a little, as a faint white sheen lightens a dark panel; the panel's
    // bright edge is lighter by much more.
    static bool IsSheenOver(uint32_t pixel, uint32_t panel)
    {
        for (int shift : {0, 8, 16})
        {
            const int lift = int((pixel >> shift) & 0xFF) - int((panel >> shift) & 0xFF);
            if (lift < 6 || lift > 40)
                return false;
        }
        return true;
    }

    CWorkshopGame m_Game;
};

// The fewest symbols that open the secret chapter on the current player's difficulty.
int SymbolsNeeded()
{
    game::CProfileSettings settings = *game::CProfileManager::Instance()->GetCurrentSettings();
    for (int count = 0; count < 100; ++count)
    {
        settings.counters[3] = uint16_t(count);
        if (game::CExtrasWindow::IsSecretChapterOpen(settings))
            return count;
    }
    return -1;
}

bool Contains(const std::u16string& text, const std::string& part)
{
    return text.find(std::u16string(part.begin(), part.end())) != std::u16string::npos;
}

// The tutorial from the unlocked door to its end, as its boards ask: the doorstep's note read and
// its close-up closed, the search behind the bush with its feather, the lantern and the list's bar.
void PlayTheTutorialsLastSteps(CFirstHourPlayer& player)
{
    CWorkshopGame& game = player.Game();
    ASSERT_EQ(player.ClickObjectForStep("doorstep_note", 800), 9);
    ASSERT_EQ(game.TopScene(), "house_enter_door");
    game.CloseCloseUp();
    player.Demo().PlayUntilIdle();
    ASSERT_EQ(player.Step(), 10);
    EXPECT_FALSE(game.IsShown("HOUSE_ENTER", "doorstep_note")) << "the note, once read, leaves the step";

    ASSERT_EQ(player.ClickObjectForStep("area_bush", 1200), 11);
    ASSERT_EQ(game.MainScene(), "hidden_homeless");
    ASSERT_EQ(player.ClickObjectForStep("hog4_feather", 1100), 12);
    const std::vector<uint32_t> dark = player.Square(290, 140, 60);
    // The tree on the right, far from the lantern: as dark as the corner is until the lantern burns.
    const auto brightness = [&player]
    {
        int sum = 0;
        for (uint32_t pixel : player.Square(1100, 300, 30))
            sum += int(pixel >> 16 & 0xFF) + int(pixel >> 8 & 0xFF) + int(pixel & 0xFF);
        return sum / (61 * 61 * 3);
    };
    const int unlit = brightness();
    EXPECT_GT(player.TitleLetters("textures/scenes/l1_bush.jpg"), 300) << "the title reads in the dark";
    ASSERT_EQ(player.ClickForStep(game.OnTop(290, 140), 800), 13) << "the lantern";
    EXPECT_GT(mvtest::Differences(dark, player.Square(290, 140, 60)), 2000) << "the lantern lights up";
    EXPECT_GT(brightness(), unlit + 30) << "the lit lantern lights the corner behind the bush";

    const int bar = player.ListBarMiddle();
    ASSERT_GT(bar, 0) << "the list's light upper bar is drawn";
    EXPECT_EQ(player.ClickForStep(CPoint(kListColumn, bar)), -1) << "a click on the bar's middle, row " << bar;
}

TEST(DemoFirstHourWholeGameTest, TheTutorialAndTheWorkshopAnswerWhereThePlayerLooks)
{
    CFirstHourPlayer player;
    CWorkshopGame& game = player.Game();
    mvtest::CDemoGame& demo = player.Demo();
    ASSERT_TRUE(demo.Start());
    demo.PlayUntilIdle();

    // Level 1's tutorial up to the unlocked door: the notepad and the map opened and closed, the
    // key taken, the locked door clicked, the key held from the inventory and used on the door.
    ASSERT_EQ(player.Step(), 0);
    ASSERT_EQ(player.ClickForStep(CPoint(45, 665)), 1);
    ASSERT_EQ(player.ClickForStep(CPoint(1266, 28)), 2);
    ASSERT_EQ(player.ClickForStep(CPoint(110, 740)), 3);
    ASSERT_EQ(player.ClickForStep(CPoint(1320, 40)), 4);
    player.ClickObjectForStep("key", 1500);
    ASSERT_EQ(player.ClickObjectForStep("area_door"), 5);
    player.UnlockTheDoor();
    ASSERT_EQ(player.Step(), 8);
    PlayTheTutorialsLastSteps(player);

    // The cottage's hall: a click on the stairs' caption climbs them to the attic.
    ASSERT_TRUE(game.Window().StartLevel("level_1", "HALL"));
    demo.StepFor(100);
    demo.PlayUntilIdle();
    ASSERT_EQ(game.MainScene(), "HALL");
    game.Click(kStairsCaption.x, kStairsCaption.y, 800);
    demo.PlayUntilIdle();
    EXPECT_EQ(game.MainScene(), "LIBRARY") << "the stairs' caption leads up";

    // Level 2's workshop: the crate, clicked without the hammer, says it is nailed shut; the first
    // symbol's message names the count that opens the secret chapter.
    ASSERT_TRUE(game.Window().StartLevel("level_2", nullptr));
    demo.StepFor(100);
    demo.PlayUntilIdle();
    ASSERT_EQ(game.MainScene(), "DOC_OFFICE");
    const CPoint hammer = game.ObjectOnTop("hammer");
    game.Click(hammer.x, hammer.y, 1500);
    demo.PlayUntilIdle();
    const CPoint crate = game.ObjectOnTop("crate");
    game.Click(crate.x, crate.y, 300);
    demo.PlayUntilIdle();
    EXPECT_EQ(game.Said(), std::u16string(mv::core::StringTable::Instance().GetString(2102)));

    const int needed = SymbolsNeeded();
    ASSERT_GT(needed, 0);
    const std::u16string message = player.FirstSymbolMessage();
    EXPECT_TRUE(Contains(message, std::to_string(needed)))
        << "the message names the " << needed << " symbols that open the secret chapter";
}

} // namespace
