// Where the hero's speech shows: over no close-up's close button, however long the line the demo says.

#include "tests/game/WorkshopGame.h"

#include "core/Rect.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/game/DemoPictures.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

using mv::core::CRect;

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

} // namespace
