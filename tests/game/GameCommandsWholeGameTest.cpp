// The game's script commands run in the demo's workshop (level 2) with the running game window as
// their host, as a script block runs them: each command's effect on the scene objects, the HUD and the
// window, and the argument counts and lookups that make a command do nothing.

#include "tests/game/DemoGame.h"

#include "game/shell/CutscenePlayer.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ItemRingCursor.h"
#include "game/shell/hud/NotepadPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "graphics/Renderer.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mvtest::CDemoGame;

constexpr uint16_t kDisabled = 1;
constexpr uint16_t kHidden = 2;
constexpr uint16_t kRemoved = 4;

class CGameCommandsWholeGameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Game = new CDemoGame();
        s_Game->AskForWindow();
        if (s_Game->Start() && s_Game->Window()->StartLevelByIndex(1))
            s_Game->PlayUntilIdle();
    }
    static void TearDownTestSuite()
    {
        delete s_Game;
        s_Game = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(Window().GetLevel(), nullptr);
        m_Workshop = Window().GetLevel()->FindScene("DOC_OFFICE");
        ASSERT_NE(m_Workshop, nullptr);
    }

    static game::CGameWindow& Window() { return *s_Game->Window(); }
    static game::CGameHud& Hud() { return Window().GetHud(); }
    qe::CSceneObject* Object(const char* path) const { return Window().GetLevel()->FindObjectByPath(path); }

    // The command made as a script block of the workshop makes it, with the game window as host.
    std::unique_ptr<qe::scripts::CCommandBase> Run(const char* name,
                                                   std::initializer_list<const char*> arguments)
    {
        qe::SCommandNode node;
        node.m_Name = name;
        int position = 1;
        for (const char* argument : arguments)
        {
            const std::string key = "arg" + std::to_string(position++);
            node.m_Arguments.push_back(
                {mv::core::CFixedString(key.c_str()), mv::core::CFixedString(argument)});
        }
        m_Nodes.push_back(node);
        return qe::scripts::CCommandFactory::Instance().Create(m_Nodes.back(), m_Workshop, &Window());
    }

    static CDemoGame* s_Game;
    qe::CScene* m_Workshop = nullptr;
    std::list<qe::SCommandNode> m_Nodes;
};

CDemoGame* CGameCommandsWholeGameTest::s_Game = nullptr;

// Two pixels alike in every channel, within what scaling the window leaves.
bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

struct SFlagsCase
{
    const char* command;
    std::vector<const char*> arguments;
    const char* object;
    uint16_t before;
    uint16_t after;
};

TEST_F(CGameCommandsWholeGameTest, StateCommandsSetClearAndFlipTheirBits)
{
    const std::vector<SFlagsCase> cases = {
        {"hog_toggle", {"gear"}, "DOC_OFFICE/gear", kDisabled | kHidden, 0},
        {"hog_toggle", {"gear", "ignored"}, "DOC_OFFICE/gear", kDisabled | kHidden | kRemoved, kRemoved},
        {"hog_toggle", {"gear", "a", "b"}, "DOC_OFFICE/gear", kDisabled | kHidden, kDisabled | kHidden},
        {"hog_toggle", {}, "DOC_OFFICE/gear", kHidden, kHidden},
        {"hog_clear_obj", {"gear"}, "DOC_OFFICE/gear", 0, kDisabled | kHidden},
        {"hog_invert_obj", {"gear"}, "DOC_OFFICE/gear", kDisabled, kHidden},
        {"hog_invert_obj", {"l2_toolbox/oil"}, "l2_toolbox/oil", kHidden | kRemoved, kDisabled | kRemoved},
        {"restore", {"gear"}, "DOC_OFFICE/gear", kDisabled | kHidden | kRemoved, kDisabled},
        {"restore", {"gear", "ignored"}, "DOC_OFFICE/gear", kHidden, 0},
        {"enable", {"gear"}, "DOC_OFFICE/gear", kDisabled | kHidden, kHidden},
        {"enable", {"l2_toolbox/oil"}, "l2_toolbox/oil", kDisabled, 0},
        {"enable", {"gear", "gear"}, "DOC_OFFICE/gear", kDisabled, kDisabled},
        {"disable", {"l2_toolbox/oil"}, "l2_toolbox/oil", 0, kDisabled},
        {"disable", {"no_such_scene/oil"}, "l2_toolbox/oil", 0, 0},
    };
    for (const SFlagsCase& test : cases)
    {
        qe::CSceneObject* object = Object(test.object);
        ASSERT_NE(object, nullptr) << test.object;
        object->SetFlags(test.before);
        std::unique_ptr<qe::scripts::CCommandBase> command;
        switch (test.arguments.size())
        {
        case 0:
            command = Run(test.command, {});
            break;
        case 1:
            command = Run(test.command, {test.arguments[0]});
            break;
        case 2:
            command = Run(test.command, {test.arguments[0], test.arguments[1]});
            break;
        default:
            command = Run(test.command, {test.arguments[0], test.arguments[1], test.arguments[2]});
            break;
        }
        ASSERT_NE(command, nullptr) << test.command;
        EXPECT_TRUE(command->IsFinished()) << test.command;
        EXPECT_EQ(object->GetFlags(), test.after)
            << test.command << " with " << test.arguments.size() << " arguments on " << test.object;
    }
    Object("DOC_OFFICE/gear")->SetFlags(kDisabled | kHidden);
    Object("l2_toolbox/oil")->SetFlags(0);
}

TEST_F(CGameCommandsWholeGameTest, AMissingObjectIsNamedInTheBoxOfItsCommand)
{
    const struct
    {
        const char* command;
        std::vector<const char*> arguments;
        const char* line;
    } cases[] = {
        {"take", {"nothing_here"}, "Object not found 'nothing_here'."},
        {"take_to_cursor", {"", "nothing_there"}, "Object not found 'nothing_there'."},
        {"take_to_cursor", {"no_source", "hammer"}, "Object not found 'no_source'."},
        {"take_special", {"no_symbol"}, "Object 'no_symbol' not found."},
        {"enable", {"GARDEN/no_thing"}, "Enable command failed. Can't find 'GARDEN/no_thing' object"},
        {"disable", {"no_thing"}, "Disable command failed. Can't find 'no_thing' object"},
    };
    for (const auto& test : cases)
    {
        mvtest::CLogCapture log;
        const auto command = test.arguments.size() == 1
                                 ? Run(test.command, {test.arguments[0]})
                                 : Run(test.command, {test.arguments[0], test.arguments[1]});
        EXPECT_TRUE(command->IsFinished()) << test.command;
        EXPECT_NE(log.Text().find(test.line), std::string::npos) << test.command << ":\n" << log.Text();
    }
    EXPECT_TRUE(Hud().GetItemRingCursor()->IsEmpty()) << "a missing source takes nothing";
    EXPECT_EQ(Hud().GetInventory()->GetCount(), 0u);
}

TEST_F(CGameCommandsWholeGameTest, TakeAndRemoveGoThroughTheInventoryAndTheCursor)
{
    qe::CSceneObject* hammer = Object("DOC_OFFICE/hammer");
    qe::CSceneObject* crate = Object("DOC_OFFICE/crate");
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    game::CItemRingCursor& cursor = *Hud().GetItemRingCursor();
    ASSERT_EQ(inventory.GetCount(), 0u);

    EXPECT_TRUE(Run("take", {"hammer"})->IsFinished());
    EXPECT_EQ(inventory.GetCount(), 1u);
    EXPECT_EQ(inventory.GetItem(0), hammer);
    EXPECT_TRUE(hammer->HasFlags(kHidden));
    s_Game->StepFor(1200);

    // Held in the inventory: it leaves the inventory and its flags stay as they are.
    const uint16_t held = hammer->GetFlags();
    Run("remove", {"DOC_OFFICE/hammer"});
    EXPECT_EQ(inventory.GetCount(), 0u);
    EXPECT_EQ(hammer->GetFlags(), held);

    // On the pointer only: the cursor lets it go.
    Run("take_to_cursor", {"", "crate"});
    EXPECT_EQ(cursor.GetObject(), crate);
    Run("remove", {"crate"});
    EXPECT_TRUE(cursor.IsEmpty());
    EXPECT_FALSE(crate->HasFlags(kRemoved));

    // Held by neither: it leaves its scene.
    crate->SetFlags(0);
    Run("remove", {"crate"});
    EXPECT_EQ(crate->GetFlags(), kDisabled | kHidden | kRemoved);
    Run("remove", {"l2_nowhere/crate"});
    Run("remove", {"crate", "crate"});
    EXPECT_EQ(crate->GetFlags(), kDisabled | kHidden | kRemoved);
    crate->SetFlags(0);

    // Another object drawn on the pointer as the source, then cleared.
    Run("take_to_cursor", {"hammer", "crate"});
    EXPECT_EQ(cursor.GetObject(), crate);
    EXPECT_TRUE(Run("clear_cursor", {"any", "thing"})->IsFinished());
    EXPECT_TRUE(cursor.IsEmpty());
    hammer->SetFlags(0);
    crate->SetFlags(0);
}

TEST_F(CGameCommandsWholeGameTest, SpeechNotesAndClippingReachTheHudAndWindow)
{
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    bubble.Hide();
    Run("say", {"2102", "extra"});
    EXPECT_FALSE(bubble.IsShowing()) << "say takes one argument";
    Run("say", {"2102"});
    s_Game->Step(20);
    EXPECT_TRUE(bubble.IsShowing());
    bubble.Hide();
    Run("say_bubble", {"2102", "300"});
    s_Game->Step(20);
    EXPECT_FALSE(bubble.IsShowing()) << "say_bubble takes three arguments";
    Run("say_bubble", {"2102", "300", "200"});
    s_Game->Step(20);
    EXPECT_TRUE(bubble.IsShowing());
    EXPECT_TRUE(bubble.IsHelpMode());
    bubble.Hide();

    game::CNotepadPanel& notepad = *Hud().GetNotepad();
    int free = 0;
    while (free < game::CNotepadPanel::kSlots && notepad.GetNote(free) >= 0)
        ++free;
    ASSERT_LT(free, game::CNotepadPanel::kSlots - 1);
    Run("add_note", {"9"});
    EXPECT_EQ(notepad.GetNote(free), 9);
    Run("add_note", {"10", "11"});
    EXPECT_LT(notepad.GetNote(free + 1), 0) << "add_note takes one argument";

    Run("popup_clipping", {"true"});
    EXPECT_TRUE(Window().IsMinisceneClipping());
    Run("popup_clipping", {"TRUE"});
    EXPECT_FALSE(Window().IsMinisceneClipping()) << "only \"true\" is true";
    Run("popup_clipping", {"true", "true"});
    EXPECT_FALSE(Window().IsMinisceneClipping());
}

TEST_F(CGameCommandsWholeGameTest, ScenesOpenAndCloseThroughTheWindow)
{
    game::CSceneStack& stack = Window().GetSceneStack();
    ASSERT_EQ(Window().GetTutorialStep(), -1);
    Window().SetMinisceneClipping(true);
    EXPECT_TRUE(Run("open_scene", {"l2_toolbox"})->IsFinished());
    EXPECT_FALSE(Window().IsMinisceneClipping());
    s_Game->StepFor(1500);
    ASSERT_EQ(stack.GetMinisceneCount(), 1u);
    Window().SetMinisceneClipping(true);
    Run("close_miniscene", {"l2_toolbox"});
    EXPECT_EQ(stack.GetMinisceneCount(), 0u);
    EXPECT_FALSE(Window().IsMinisceneClipping());

    Run("open_scene", {"l2_toolbox", "GARDEN"});
    s_Game->StepFor(1500);
    EXPECT_EQ(stack.GetMinisceneCount(), 0u) << "open_scene takes one argument";

    Window().SetMinisceneClipping(true);
    Run("open_scene_no_fade", {"l2_toolbox", "false"});
    EXPECT_TRUE(Window().IsMinisceneClipping()) << "the fade-free opening keeps the clipping";
    s_Game->Step(20);
    EXPECT_EQ(stack.GetMinisceneCount(), 1u);
    Run("close_miniscene", {"l2_toolbox"});
    Window().SetMinisceneClipping(false);
    s_Game->Step(20);
    EXPECT_EQ(stack.GetTopView().GetScene(), m_Workshop);
}

TEST_F(CGameCommandsWholeGameTest, TheHudGoesAwayAndTheStoryEnds)
{
    game::CProfileSettings* settings = game::CProfileManager::Instance()->GetCurrentSettings();
    ASSERT_NE(settings, nullptr);
    settings->mainStoryCompleted = 0;
    EXPECT_TRUE(Run("end_main_part", {})->IsFinished());
    EXPECT_EQ(settings->mainStoryCompleted, 1);
    settings->mainStoryCompleted = 0;

    const uint16_t stream = settings->stream;
    Run("set_stream", {std::to_string(stream).c_str()});
    EXPECT_EQ(settings->stream, stream);
    Run("set_stream", {"-3"});
    EXPECT_EQ(settings->stream, 0) << "a negative stream is 0";
    settings->stream = stream;

    const uint32_t before = Hud().GetState();
    ASSERT_NE(before, uint32_t(game::CGameHud::StateOff));
    EXPECT_TRUE(Run("disable_hide_hud", {})->IsFinished());
    EXPECT_EQ(Hud().GetState(), uint32_t(game::CGameHud::StateOff));
    Hud().PopState();
    EXPECT_TRUE(Run("end_bonus_part", {"x"})->IsFinished());
    EXPECT_EQ(Hud().GetState(), uint32_t(game::CGameHud::StateOff));
    Hud().PopState();
    Hud().SetAlpha(255);
    Window().HideMenuButton(false);
    EXPECT_EQ(Hud().GetState(), before);

    // Outside a hidden-object scene a scripted press does nothing.
    EXPECT_TRUE(Run("hidden_click", {"10", "10"})->IsFinished());
    EXPECT_TRUE(Run("tutorial_inc", {""})->IsFinished());
    EXPECT_EQ(Window().GetTutorialStep(), -1);
}

// A screen narrower than the design space in full screen makes the design space 1280 wide: the
// cutscene's 1366-wide film stays centred, drawn from x = -43, so design point x shows the film's
// column x + 43.
TEST_F(CGameCommandsWholeGameTest, ACutsceneOnANarrowScreenIsDrawnCentredFromMinus43)
{
    game::CGameApplication& app = s_Game->App();
    std::unique_ptr<qe::scripts::CCommandBase> command = Run("cut_scene", {"clock_wakes"});
    s_Game->FollowRealClock();
    s_Game->StepFor(200);
    ASSERT_TRUE(Window().IsCutscenePlaying());
    game::CCutscenePlayer& player = Window().GetCutscenePlayer();
    const auto draw = [&](mv::graphics::CRenderer& renderer) { player.Render(renderer); };
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> wide = s_Game->CaptureDrawing(draw, width, height);
    const uint32_t wideWidth = width;
    std::vector<uint32_t> sameX, shifted;
    for (int y = 440; y < 620; y += 6)
        for (int x = 0; x < 1280 - 43; x += 16)
        {
            sameX.push_back(s_Game->PixelAt(wide, wideWidth, x, y));
            shifted.push_back(s_Game->PixelAt(wide, wideWidth, x + 43, y));
        }

    app.OnScreenModeChanged(true, true, 1280, 1024);
    ASSERT_EQ(app.GetRenderer().GetSourceSize().x, 1280);
    const std::vector<uint32_t> narrow = s_Game->CaptureDrawing(draw, width, height);
    // Only the samples where the film differs from itself 43 units on tell the offsets apart.
    size_t telling = 0, matchShifted = 0, index = 0;
    for (int y = 440; y < 620; y += 6)
        for (int x = 0; x < 1280 - 43; x += 16, ++index)
        {
            if (Near(sameX[index], shifted[index]))
                continue;
            ++telling;
            matchShifted += Near(s_Game->PixelAt(narrow, width, x, y), shifted[index]) ? 1 : 0;
        }
    // Back in a window the design size keeps what it was: the tests after this one need it whole.
    app.GetRenderer().SetSourceSize(1366, 768);
    Window().UpdateLayout();
    player.Stop();
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    ASSERT_GE(telling, 40u);
    EXPECT_GE(matchShifted * 100, telling * 95) << matchShifted << " of " << telling;
}

} // namespace
