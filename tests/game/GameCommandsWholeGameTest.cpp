// The game's script commands run in the demo's workshop (level 2) with the running game window as
// their host, as a script block runs them: each command's effect on the scene objects, the HUD, the
// window, the sounds and the levels, and the argument counts and lookups that make a command do
// nothing.

#include "tests/game/DemoLevelTest.h"

#include "game/shell/BackgroundSounds.h"
#include "game/shell/CutscenePlayer.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameCommands.h"
#include "game/shell/GameCursors.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MusicTracks.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ItemRingCursor.h"
#include "game/shell/hud/NotepadPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "graphics/Renderer.h"
#include "gui/Widget.h"
#include "quest/ClipObject.h"
#include "quest/Level.h"
#include "quest/QuestRecords.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "quest/ScriptRecords.h"
#include "quest/VideoObject.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "sound/AudioManager.h"
#include "tests/game/CommandNode.h"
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

constexpr uint16_t kDisabled = 1;
constexpr uint16_t kHidden = 2;
constexpr uint16_t kRemoved = 4;

class CGameCommandsWholeGameTest : public mvtest::CDemoLevelTest
{
protected:
    void SetUp() override
    {
        CDemoLevelTest::SetUp();
        m_Workshop = Window().GetLevel()->FindScene("DOC_OFFICE");
        ASSERT_NE(m_Workshop, nullptr);
    }

    qe::CSceneObject* Object(const char* path) const { return Window().GetLevel()->FindObjectByPath(path); }

    // The command made as a script block of the workshop makes it, with the game window as host.
    std::unique_ptr<qe::scripts::CCommandBase> Run(const char* name,
                                                   std::initializer_list<const char*> arguments)
    {
        m_Nodes.push_back(mvtest::CommandNode(name, "arg", arguments));
        return qe::scripts::CCommandFactory::Instance().Create(m_Nodes.back(), m_Workshop, &Window());
    }

    // A film of the demo's videos and a clip object beside it, put into the workshop as a level's data
    // would place them (the demo's scenes hold no video); they leave it with the case.
    void AddFilm()
    {
        static const qe::SObjectRecord film = []
        {
            qe::SObjectRecord record;
            record.m_Id = "film";
            record.m_Video.m_VideoId = "video/workshop_end.ogv";
            record.m_Video.m_Offset = mv::core::CPointF(683, 384);
            record.m_Video.m_Size = mv::core::CPointF(480, 270);
            return record;
        }();
        static const qe::SObjectRecord hands = []
        {
            qe::SObjectRecord record;
            record.m_Id = "hands";
            record.m_Clip.m_ClipId = "hog_key_swing";
            record.m_Clip.m_Offset = mv::core::CPointF(400, 300);
            record.m_Clip.m_Size = mv::core::CPointF(80, 60);
            return record;
        }();
        m_Film = new qe::CVideoObject(m_Workshop);
        m_Film->Load(film);
        m_Film->SetFlags(kHidden);
        m_Hands = new qe::CClipObject(m_Workshop);
        m_Hands->Load(hands);
        m_Hands->SetFlags(kDisabled | kHidden);
        m_Workshop->Add(m_Film);
        m_Workshop->Add(m_Hands);
        s_Game->Step(20);
    }
    void TearDown() override
    {
        if (m_Film)
        {
            m_Film->Stop();
            m_Workshop->Remove(m_Film);
            m_Workshop->Remove(m_Hands);
            s_Game->Step(20);
        }
    }
    // The handle of the sound started last: a probe started after it has the next one.
    static uint32_t NewestSound()
    {
        mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
        const uint32_t probe = audio.PlaySound(mv::core::CFixedString("gui_window_open_close"), -2.0f, 0.0f);
        audio.StopSound(probe);
        return probe - 1;
    }

    qe::CScene* m_Workshop = nullptr;
    qe::CVideoObject* m_Film = nullptr;
    qe::CClipObject* m_Hands = nullptr;
    std::list<qe::SCommandNode> m_Nodes;
};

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
    // The chapter's end lets a line being read run out first: none is.
    Hud().GetReplicaBubble()->Hide();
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

// An animation with its skip flag has the screen to itself: the inventory shuts and takes no
// input, the speech goes, the cursor stays the plain arrow and the skip button shows; the button ends
// it at once and gives everything back.
TEST_F(CGameCommandsWholeGameTest, AnAnimationShutsTheInventoryAndItsSkipButtonEndsIt)
{
    AddFilm();
    ASSERT_EQ(m_Workshop->FindObject("film"), m_Film);
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    inventory.Open(true);
    bubble.Say(2102);
    s_Game->StepFor(600);
    ASSERT_EQ(inventory.GetState(), game::CInventoryPanel::StateOpen);
    ASSERT_TRUE(bubble.IsShowing());

    std::unique_ptr<qe::scripts::CCommandBase> command = Run("play_anim_ex", {"film", "hands", "true"});
    ASSERT_FALSE(command->IsFinished());
    EXPECT_TRUE(m_Film->IsPlaying());
    EXPECT_FALSE(m_Film->HasFlags(kHidden));
    EXPECT_FALSE(m_Hands->HasFlags(kDisabled | kHidden));
    EXPECT_FALSE(inventory.IsEnabled());
    EXPECT_FALSE(bubble.IsShowing());
    EXPECT_EQ(Window().GetCursors().GetPlain(), 1u);
    for (int frame = 0; frame < 30; ++frame)
    {
        s_Game->Step(20);
        command->Update();
    }
    ASSERT_FALSE(command->IsFinished()) << "the film runs longer than 600 ms";
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateClosed);
    // A drawn frame places the skip button for the frame's presses.
    uint32_t width = 0, height = 0;
    s_Game->Capture(width, height);
    const mv::gui::CWidget* skip =
        Window().FindChild(mv::core::CAtom(mv::core::CFixedString("skip_btn")), false).get();
    ASSERT_NE(skip, nullptr);
    ASSERT_EQ(skip->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);

    s_Game->PlayerClick(int(skip->GetPosition().x + skip->GetSize().x / 2),
                        int(skip->GetPosition().y + skip->GetSize().y / 2));
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    EXPECT_TRUE(m_Hands->HasFlags(kDisabled | kHidden));
    EXPECT_FALSE(game::IsAnimationSkippable());
    EXPECT_TRUE(inventory.IsEnabled());
    EXPECT_EQ(Window().GetCursors().GetPlain(), 0u);
    s_Game->Capture(width, height);
    EXPECT_NE(skip->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
}

// Without the skip flag the button stays hidden and the animation ends when the film's time is up.
TEST_F(CGameCommandsWholeGameTest, AnAnimationWithoutItsSkipFlagEndsWithTheFilmsTime)
{
    AddFilm();
    std::unique_ptr<qe::scripts::CCommandBase> command = Run("play_anim_ex", {"film", "hands"});
    const uint32_t duration = m_Film->GetDuration();
    ASSERT_GT(duration, 600u);
    EXPECT_FALSE(game::IsAnimationSkippable());
    EXPECT_TRUE(m_Hands->HasFlags(kHidden)) << "a companion needs all three arguments";
    uint32_t played = 0;
    while (!command->IsFinished() && played < duration + 2000)
    {
        s_Game->Step(20);
        command->Update();
        played += 20;
    }
    EXPECT_TRUE(command->IsFinished());
    EXPECT_GE(played + 100, duration);
    EXPECT_TRUE(Hud().GetInventory()->IsEnabled());
}

// The sound commands: what each plays, stops or switches, and the arguments that make them do nothing.
TEST_F(CGameCommandsWholeGameTest, SoundCommandsPlayStopAndSwitchTheirSounds)
{
    // A long tune, so that nothing ends by itself while the case runs.
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    const mv::core::CFixedString tune("music_menu");
    ASSERT_TRUE(audio.HasSoundType(tune));
    // play_sound_ex: a volume outside 0..100 plays at 100; a new start stops the type's running one.
    const struct
    {
        std::vector<const char*> arguments;
        float volume;
    } plays[] = {
        {{"0", "music_menu", "150"}, 100.0f},
        {{"", "music_menu", "-5"}, 100.0f},
        {{"0", "music_menu", "40.5"}, 40.5f},
        {{"-3", "music_menu"}, 100.0f},
    };
    uint32_t previous = 0;
    for (const auto& play : plays)
    {
        const auto command =
            play.arguments.size() == 3
                ? Run("play_sound_ex", {play.arguments[0], play.arguments[1], play.arguments[2]})
                : Run("play_sound_ex", {play.arguments[0], play.arguments[1]});
        EXPECT_TRUE(command->IsFinished());
        const uint32_t handle = NewestSound();
        ASSERT_TRUE(audio.IsSoundPlaying(handle)) << play.arguments[2 % play.arguments.size()];
        EXPECT_FLOAT_EQ(audio.GetSoundVolume(handle), play.volume);
        audio.Update();
        EXPECT_FALSE(previous != 0 && audio.IsSoundPlaying(previous)) << "the type's last sound is stopped";
        previous = handle;
    }
    // A start delay becomes the type's least time between two starts.
    Run("play_sound_ex", {"250", "music_menu"});
    EXPECT_FLOAT_EQ(audio.FindType(tune)->GetPlayDelay(), 250.0f);
    audio.FindType(tune)->SetPlayDelay(-1.0f);
    Run("play_sound_ex", {"0", "music_menu"});
    const uint32_t last = NewestSound();
    ASSERT_TRUE(audio.IsSoundPlaying(last));
    Run("play_sound_ex", {"0", ""});
    Run("play_sound_ex", {"0", "music_menu", "50", "extra"});
    EXPECT_EQ(NewestSound(), last + 1) << "only the probe started since";

    // stop_sound: the fade time first, then the type; a fading sound lives on through its fade, one
    // stopped without a fade is gone at the sounds' next update (the application's frame runs it).
    Run("stop_sound", {"0"});
    Run("stop_sound", {"0", "music_menu", "extra"});
    audio.Update();
    EXPECT_TRUE(audio.IsSoundPlaying(last));
    Run("stop_sound", {"400", "music_menu"});
    audio.Update();
    EXPECT_TRUE(audio.IsSoundPlaying(last)) << "fading";
    Run("stop_sound", {"", "music_menu"});
    audio.Update();
    EXPECT_FALSE(audio.IsSoundPlaying(last));

    // back_sound_enable: only the exact "true" switches an ambient sound on.
    const auto wind = []
    {
        for (const game::CBackgroundSound& sound : Window().GetAmbientSounds().GetSounds())
            if (std::string(sound.id.CStr()) == "amb_wind")
                return sound.enabled;
        ADD_FAILURE() << "no wind";
        return false;
    };
    ASSERT_TRUE(wind());
    Run("back_sound_enable", {"false", "amb_wind"});
    EXPECT_FALSE(wind());
    Run("back_sound_enable", {"true", "amb_wind", "extra"});
    Run("back_sound_enable", {"true", ""});
    EXPECT_FALSE(wind());
    Run("back_sound_enable", {"true", "amb_wind"});
    EXPECT_TRUE(wind());
    Run("back_sound_enable", {"TRUE", "amb_wind"});
    EXPECT_FALSE(wind());
    Run("back_sound_enable", {"true", "amb_wind"});

    // stop_music, whatever its arguments.
    s_Game->StepFor(100);
    ASSERT_GE(Window().GetMusicTracks().GetCurrent(), 0);
    EXPECT_TRUE(Run("stop_music", {"any"})->IsFinished());
    EXPECT_EQ(Window().GetMusicTracks().GetCurrent(), -1);
}

// sync_start plays the sound with the film from its start and keeps the pair in step; an object that
// is no film starts nothing.
TEST_F(CGameCommandsWholeGameTest, ASyncedSoundStartsWithItsFilm)
{
    AddFilm();
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    const uint32_t before = NewestSound();
    Run("sync_start", {"sfx_lamp_lit", "hands"});
    Run("sync_start", {"sfx_lamp_lit"});
    EXPECT_EQ(NewestSound(), before + 1);
    EXPECT_FALSE(m_Film->IsPlaying());
    EXPECT_EQ(Window().GetSyncedSoundCount(), 0u);

    EXPECT_TRUE(Run("sync_start", {"sfx_lamp_lit", "film"})->IsFinished());
    EXPECT_TRUE(m_Film->IsPlaying());
    const uint32_t synced = NewestSound();
    EXPECT_TRUE(audio.IsSoundPlaying(synced));
    EXPECT_EQ(Window().GetSyncedSoundCount(), 1u);
    Window().StopSyncedSounds();
    EXPECT_EQ(Window().GetSyncedSoundCount(), 0u);
}

// The level commands act at the window's next update, never under the script that runs them: next_level
// goes to a position of the quest (1 when none or below 1, nothing past its end), complete_level to the
// level after this one, and go_to_main_menu leaves play. A command that asked for a level runs on until
// that level replaces its own (a save taken in between holds its block at it); one that asked for
// nothing is finished. The case ends the suite's play.
TEST_F(CGameCommandsWholeGameTest, LevelCommandsActAtTheNextUpdate)
{
    const struct
    {
        std::vector<const char*> arguments;
        const char* level;
    } moves[] = {
        {{}, "level_2"},       {{"0"}, "level_2"},        {{"-2"}, "level_2"}, {{"9"}, nullptr},
        {{"1", "2"}, nullptr}, {{"2"}, "Bonus_Location"}, {{"4"}, "level_3"},
    };
    for (const auto& move : moves)
    {
        qe::CLevel* old = Window().GetLevel();
        const auto command = move.arguments.empty() ? Run("next_level", {})
                             : move.arguments.size() == 1
                                 ? Run("next_level", {move.arguments[0]})
                                 : Run("next_level", {move.arguments[0], move.arguments[1]});
        EXPECT_EQ(command->IsFinished(), move.level == nullptr);
        EXPECT_EQ(Window().GetLevel(), old) << "the scripts' level lives on until the update";
        s_Game->Step(20);
        if (!move.level)
        {
            EXPECT_EQ(Window().GetLevel(), old);
            continue;
        }
        EXPECT_NE(Window().GetLevel(), old);
        EXPECT_STREQ(Window().GetLevel()->GetName().CStr(), move.level);
        m_Workshop = Window().GetLevel()->GetStartScene();
    }
    ASSERT_TRUE(Window().StartLevelByIndex(0));
    m_Workshop = Window().GetLevel()->GetStartScene();
    qe::CLevel* level1 = Window().GetLevel();
    EXPECT_FALSE(Run("complete_level", {"any"})->IsFinished());
    EXPECT_EQ(Window().GetLevel(), level1);
    s_Game->Step(20);
    EXPECT_STREQ(Window().GetLevel()->GetName().CStr(), "level_2");

    // A scene change still fading when the level goes belongs to the old level: the new one starts
    // at its own start scene.
    m_Workshop = Window().GetLevel()->GetStartScene();
    {
        mvtest::CLogCapture log;
        Run("open_scene", {"GARDEN"});
        Run("next_level", {"4"});
        s_Game->StepFor(1500);
        ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), "level_3");
        EXPECT_EQ(Window().GetSceneStack().GetMainView().GetScene(), Window().GetLevel()->GetStartScene());
        EXPECT_FALSE(Window().IsTransitionRunning());
        EXPECT_EQ(log.Text().find("Scene not found"), std::string::npos) << log.Text();
    }

    m_Workshop = Window().GetLevel()->GetStartScene();
    EXPECT_TRUE(Run("go_to_main_menu", {"any"})->IsFinished());
    s_Game->Step(20);
    ASSERT_NE(s_Game->MainMenu(), nullptr);
    // The cases after this one play on in the suite's level.
    ASSERT_TRUE(s_Game->EnterPlay());
    ASSERT_TRUE(Window().StartLevelByIndex(1));
    s_Game->PlayUntilIdle();
}

} // namespace
