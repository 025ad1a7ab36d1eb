// Where the hero's speech shows: over no close-up's close button, no word painted on the scene shown
// (its title and its things' captions) and no cell of the open inventory, however long the line the
// demo says. The words keep clear of the tutorial's skip button too, which takes the top right corner.

#include "tests/game/WorkshopGame.h"

#include "core/PointF.h"
#include "core/Rect.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"
#include "tests/game/DemoPictures.h"
#include "tests/game/MenusInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

using mv::core::CPointF;
using mv::core::CRect;
using mvtest::CDemoPictures;
using mvtest::CWorkshopGame;

using SWords = CDemoPictures::SWords;

bool Overlap(const CRect& a, const CRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class CWorkshopSpeechBubbleTest : public mvtest::CWorkshopTest
{
protected:
    // The lines the scripts say and the puzzles' hints: the shortest and the longest make the
    // bubble's narrowest and its tallest and widest shapes.
    static std::vector<std::u16string> ShortestAndLongestLines()
    {
        std::set<std::string> ids;
        const std::string quest = mvtest::ReadSourceFile("demo/game/properties/quest.xml");
        for (const char* pattern : {"<say arg1=\"([0-9]+)\"", "key=\"say_hint\" value=\"([0-9]+)\""})
        {
            const std::regex said(pattern);
            for (std::sregex_iterator it(quest.begin(), quest.end(), said), end; it != end; ++it)
                ids.insert((*it)[1]);
        }
        std::u16string shortest, longest;
        for (const std::string& id : ids)
        {
            const std::u16string line = Text(std::stoi(id));
            if (shortest.empty() || line.size() < shortest.size())
                shortest = line;
            if (line.size() > longest.size())
                longest = line;
        }
        EXPECT_GT(longest.size(), 100u);
        return {shortest, longest};
    }

    // Where the bubble saying `line` shows on the screen.
    static CRect BubbleOnScreen(const std::u16string& line)
    {
        game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
        bubble.SayText(line.c_str());
        const CRect& frame = bubble.GetFrameRect();
        const int bottom = std::min(frame.y + frame.height, 768);
        const CRect shown(frame.x, frame.y, frame.width, bottom - frame.y);
        bubble.Hide();
        return shown;
    }

    // Where the tutorial's skip button stands, shown or not.
    static CRect SkipTutorialButton() { return WidgetRect("skip_tutorial"); }

    // Where the game window's widget of that id stands, shown or not.
    static CRect WidgetRect(const char* id)
    {
        const mv::gui::CWidget* button = mvtest::Child(Window(), id);
        EXPECT_NE(button, nullptr) << id;
        if (!button)
            return CRect();
        const CPointF at = button->GetPosition();
        const CPointF size = button->GetSize();
        return CRect(int(at.x), int(at.y), int(size.x), int(size.y));
    }
};

// Each close-up of the workshop opened over its room: the bubble leaves its close button clear.
TEST_F(CWorkshopSpeechBubbleTest, TheBubbleCoversNoCloseUpsCloseButton)
{
    const std::vector<std::u16string> lines = ShortestAndLongestLines();
    game::CSceneStack& stack = Window().GetSceneStack();
    int closeUps = 0;
    for (int i = 0; i < Workshop().Level().GetSceneCount(); ++i)
    {
        const qe::CScene* scene = Workshop().Level().GetScene(i);
        if (!scene->HasFlags(qe::kSceneMini))
            continue;
        ++closeUps;
        Window().OpenScene(scene->GetName().CStr(), false, false);
        ASSERT_EQ(stack.GetMinisceneCount(), 1u) << scene->GetName().CStr();
        const CRect close = stack.GetMinisceneView(0).GetCloseRect();
        for (const std::u16string& line : lines)
        {
            const CRect bubble = BubbleOnScreen(line);
            EXPECT_FALSE(Overlap(close, bubble)) << scene->GetName().CStr();
            EXPECT_GE(bubble.x, 0) << scene->GetName().CStr();
            EXPECT_LE(bubble.x + bubble.width, 1366) << scene->GetName().CStr();
        }
        stack.RemoveView(0);
    }
    EXPECT_GT(closeUps, 50);
}

// Each framed close-up of the workshop, as tall as the demo's close-ups come (the board of bands, the
// nine-part picture, the crystal tray): a line of one row and one of two stands clear of the frame, its
// close button and the HUD's menu button in the top left corner, above the frame where there is room,
// beside it where there is not, whole on the screen and above the HUD's lower panels. The close-ups of the
// other levels are lower than these.
TEST_F(CWorkshopSpeechBubbleTest, ALineSaidOverACloseUpStandsClearOfItsFrame)
{
    // The letter, as wide as the screen, leaves no room beside its frame.
    const std::set<std::string> screenWide = {"l3_gear_loft_letter"};
    constexpr int kHudRoom = 150;
    const std::vector<std::u16string> lines = ShortestAndLongestLines();
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    std::vector<int> rows;
    for (const std::u16string& line : lines)
    {
        bubble.SayText(line.c_str());
        rows.push_back(bubble.GetTextRect().height);
        bubble.Hide();
    }
    ASSERT_GT(rows.back(), rows.front()) << "a line of one row and a longer one of two";
    game::CSceneStack& stack = Window().GetSceneStack();
    const CRect menu = WidgetRect("menu_back");
    ASSERT_GT(menu.width, 0);
    std::set<int> heights;
    for (int i = 0; i < Workshop().Level().GetSceneCount(); ++i)
    {
        const qe::CScene* scene = Workshop().Level().GetScene(i);
        const std::string name = scene->GetName().CStr();
        if (!scene->HasFlags(qe::kSceneMini) || screenWide.contains(name))
            continue;
        Window().OpenScene(name.c_str(), false, false);
        ASSERT_EQ(stack.GetMinisceneCount(), 1u) << name;
        const game::CMinisceneView& view = stack.GetMinisceneView(0);
        if (view.IsFrameless())
        {
            stack.RemoveView(0);
            continue;
        }
        heights.insert(view.GetFrameRect().height);
        for (const std::u16string& line : lines)
        {
            bubble.SayText(line.c_str());
            const CRect frame = bubble.GetFrameRect();
            const CRect text = bubble.GetTextRect();
            bubble.Hide();
            const CRect shown = frame.Intersect(CRect(0, 0, 1366, 768));
            SCOPED_TRACE(name + ", a line of " + std::to_string(text.height) + " px");
            EXPECT_FALSE(Overlap(shown, view.GetFrameRect()));
            EXPECT_FALSE(Overlap(shown, view.GetCloseRect()));
            EXPECT_FALSE(Overlap(shown, menu));
            EXPECT_TRUE(frame.Contains(text.x, text.y) &&
                        frame.Contains(text.x + text.width - 1, text.y + text.height - 1));
            EXPECT_GE(text.y, 0);
            EXPECT_GE(text.x, 0);
            EXPECT_LE(text.x + text.width, 1366);
            EXPECT_LE(shown.y + shown.height, 768 - kHudRoom);
        }
        stack.RemoveView(0);
    }
    EXPECT_TRUE(heights.contains(580 + 74) && heights.contains(550 + 74) && heights.contains(520 + 74))
        << "the board of bands, the nine-part picture and the crystal tray in their frames";
}

// The colour board says how it is played as it opens: its close button shows whole beside the line.
TEST_F(CWorkshopSpeechBubbleTest, TheColourBoardsOpeningLineLeavesItsCloseButtonClear)
{
    ASSERT_TRUE(Workshop().OpenRoom("l3_storeroom"));
    ASSERT_TRUE(Workshop().OpenCloseUp("area_colours", "l3_storeroom_colours"));
    const game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    ASSERT_TRUE(bubble.IsShowing());
    game::CSceneStack& stack = Window().GetSceneStack();
    EXPECT_FALSE(
        Overlap(stack.GetMinisceneView(stack.GetMinisceneCount() - 1).GetCloseRect(), bubble.GetFrameRect()));
}

// A few close-ups of the sizes the workshop's rooms show, the letter as tall as the screen and the
// board of bands whose frame reaches up into the bubble's band among them.
const char* const kCloseUps[] = {"l3_clock",
                                 "l3_storeroom_colours",
                                 "l3_study_wall_clock",
                                 "l3_cellar_tile_board",
                                 "l3_storeroom_wires",
                                 "l3_gear_loft_chessboard",
                                 "l3_conservatory_flower",
                                 "l3_gear_loft_letter",
                                 "l3_conservatory_bands"};

// Each room of the workshop, and a few close-ups opened over the hall: the bubble covers none of the
// words painted on the scene shown, nor does the tutorial's skip button.
TEST_F(CWorkshopSpeechBubbleTest, TheBubbleCoversNoWordPaintedOnTheSceneShown)
{
    const std::vector<std::u16string> lines = ShortestAndLongestLines();
    const CDemoPictures pictures;
    std::vector<std::string> scenes;
    for (int i = 0; i < Workshop().Level().GetSceneCount(); ++i)
        if (!Workshop().Level().GetScene(i)->HasFlags(qe::kSceneMini))
            scenes.push_back(Workshop().Level().GetScene(i)->GetName().CStr());
    EXPECT_GE(scenes.size(), 10u) << "the hall and the nine rooms";
    scenes.insert(scenes.end(), std::begin(kCloseUps), std::end(kCloseUps));
    game::CSceneStack& stack = Window().GetSceneStack();
    const CRect skip = SkipTutorialButton();
    for (const std::string& name : scenes)
    {
        ASSERT_NE(Workshop().FindScene(name.c_str()), nullptr) << name;
        const qe::CScene& scene = *Workshop().FindScene(name.c_str());
        if (scene.HasFlags(qe::kSceneMini))
            Window().OpenScene(CWorkshopGame::kHall, false, false);
        Window().OpenScene(name.c_str(), false, false);
        ASSERT_EQ(Workshop().TopScene(), name);
        const std::vector<SWords> words = pictures.WordsShown(scene, stack.GetTopView());
        EXPECT_FALSE(words.empty()) << name;
        for (const SWords& word : words)
            EXPECT_FALSE(Overlap(word.box, skip))
                << name << ": \"" << word.text << "\" under the skip button";
        for (const std::u16string& line : lines)
        {
            const CRect bubble = BubbleOnScreen(line);
            for (const SWords& word : words)
                EXPECT_FALSE(Overlap(word.box, bubble)) << name << ": \"" << word.text << "\"";
        }
        if (scene.HasFlags(qe::kSceneMini))
            stack.RemoveView(stack.GetMinisceneCount() - 1);
    }
}

// The rooms of the other levels, shown whole on the screen as the workshop's are: neither the bubble
// nor the tutorial's skip button covers their words.
TEST_F(CWorkshopSpeechBubbleTest, TheBubbleCoversNoWordPaintedOnTheOtherLevelsRooms)
{
    const std::vector<std::u16string> lines = ShortestAndLongestLines();
    const CDemoPictures pictures;
    std::set<std::string> workshop;
    for (int i = 0; i < Workshop().Level().GetSceneCount(); ++i)
        for (const qe::CSceneObject* object : Workshop().Level().GetScene(i)->GetObjects())
            if (const auto* image = dynamic_cast<const qe::CImageObject*>(object))
                if (const CDemoPictures::SScene* picture = pictures.PictureOf(*image))
                    workshop.insert(picture->path);
    const CRect skip = SkipTutorialButton();
    int rooms = 0;
    for (const CDemoPictures::SScene& picture : pictures.Scenes())
    {
        const bool shownWhole =
            picture.size == mv::core::CPoint(1366, 768) &&
            (picture.path.starts_with("textures/scenes/") || picture.path.starts_with("textures/bonus/"));
        if (!shownWhole || workshop.count(picture.path))
            continue;
        ++rooms;
        for (const SWords& word : pictures.WordsOf(picture))
            EXPECT_FALSE(Overlap(word.box, skip))
                << picture.path << ": \"" << word.text << "\" under the skip button";
        for (const std::u16string& line : lines)
        {
            const CRect bubble = BubbleOnScreen(line);
            for (const SWords& word : pictures.WordsOf(picture))
                EXPECT_FALSE(Overlap(word.box, bubble)) << picture.path << ": \"" << word.text << "\"";
        }
    }
    EXPECT_GT(rooms, 10);
}

// The open inventory's cells, 90 units square, stay clear of the bubble.
TEST_F(CWorkshopSpeechBubbleTest, TheBubbleCoversNoCellOfTheOpenInventory)
{
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    inventory.Open(true);
    Workshop().Idle(1000);
    ASSERT_EQ(inventory.GetState(), uint32_t(game::CInventoryPanel::StateOpen));
    for (const std::u16string& line : ShortestAndLongestLines())
    {
        const CRect bubble = BubbleOnScreen(line);
        for (uint32_t cell = 0; cell < 5; ++cell)
        {
            const CPointF centre = inventory.GetCellCenter(cell);
            EXPECT_FALSE(Overlap(CRect(int(centre.x) - 45, int(centre.y) - 45, 90, 90), bubble)) << cell;
        }
    }
    inventory.Close();
}

} // namespace

// The lines a leave cut, said again after the load in turn: each next one when the one before has
// shown for its time; a script's saying one of them in the load's frame keeps their order; a new
// line cuts those left, and what hides the bubble drops them. While the game is being left, the
// lines said wait after the one shown, each once.
TEST_F(CWorkshopSpeechBubbleTest, TheLinesALeaveCutAreSaidAgainInTurn)
{
    const uint32_t a = 6100, b = 5005, c = 5004;
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    // The lines shown from now on, each when it comes up, until the bubble is empty.
    const auto linesShown = [&]
    {
        std::vector<std::u16string> shown;
        for (int frame = 0; frame < 1000 && bubble.IsShowing(); ++frame)
        {
            const std::u16string text = bubble.GetText();
            if (shown.empty() || shown.back() != text)
                shown.push_back(text);
            Workshop().Idle(20);
        }
        return shown;
    };
    struct SCase
    {
        const char* name;
        void (*act)(game::CReplicaBubble& bubble);
        std::vector<uint32_t> shown;
    };
    const SCase cases[] = {
        {"a script says the later line in the load's frame",
         [](game::CReplicaBubble& bubble) { bubble.Say(b); },
         {a, b}},
        {"a script says the first line in the load's frame",
         [](game::CReplicaBubble& bubble) { bubble.Say(a); },
         {a, b}},
        {"a new line after the first",
         [](game::CReplicaBubble& bubble)
         {
             Workshop().Idle(500);
             bubble.Say(c);
         },
         {a, c}},
        {"the bubble hidden after the first",
         [](game::CReplicaBubble& bubble)
         {
             Workshop().Idle(500);
             bubble.Hide();
         },
         {a}},
    };
    ASSERT_FALSE(Window().GetLevel()->IsScriptActing()) << "no script speaks meanwhile";
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        bubble.Hide();
        bubble.SayAgainAfterLoad({a, b});
        test.act(bubble);
        Workshop().Idle(20);
        std::vector<std::u16string> expected;
        for (const uint32_t line : test.shown)
            expected.push_back(Text(int(line)));
        // The first frame has shown the first line already.
        std::vector<std::u16string> shown = linesShown();
        shown.insert(shown.begin(), Text(int(a)));
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        EXPECT_EQ(shown, expected);
    }

    // The script that said the later line waits until it comes.
    bubble.Hide();
    bubble.SayAgainAfterLoad({a, b});
    bubble.Say(b);
    Workshop().Idle(20);
    EXPECT_TRUE(bubble.IsScriptLineWaiting());
    for (int frame = 0; frame < 1000 && bubble.GetText() != Text(int(b)); ++frame)
        Workshop().Idle(20);
    EXPECT_FALSE(bubble.IsScriptLineWaiting());

    bubble.Hide();
    bubble.Say(a);
    bubble.KeepLinesUnsaid(true);
    for (const uint32_t line : {a, b, b, c})
        bubble.Say(line);
    bubble.KeepLinesUnsaid(false);
    EXPECT_EQ(bubble.GetText(), Text(int(a))) << "nothing said while the game is left shows";
    EXPECT_EQ(bubble.GetUnfinishedLines(), (std::vector<uint32_t>{a, b, c}));
    bubble.Hide();
    EXPECT_TRUE(bubble.GetUnfinishedLines().empty());

    // While the game is left, what hides the bubble (a close-up closed, a scene opened) and a help
    // bubble said keep the line shown and those said after it.
    bubble.Say(a);
    bubble.KeepLinesUnsaid(true);
    bubble.Say(b);
    bubble.Hide();
    bubble.SayHelp(c, 683, 384);
    bubble.Say(c);
    bubble.KeepLinesUnsaid(false);
    EXPECT_EQ(bubble.GetText(), Text(int(a)));
    EXPECT_EQ(bubble.GetUnfinishedLines(), (std::vector<uint32_t>{a, b, c}));
    bubble.Hide();
}
