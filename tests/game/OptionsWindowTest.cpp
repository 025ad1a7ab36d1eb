// The options popup on the running game: live changes through the profile manager, the sliders'
// end steps, the aspect rule, OK and Cancel.

#include "tests/game/DemoGame.h"
#include "tests/game/MenusInput.h"
#include "tests/support/TempDir.h"

#include "game/menus/OptionsWindow.h"
#include "game/shell/GameApplication.h"
#include "game/shell/ProfileManager.h"
#include "graphics/Renderer.h"
#include "gui/CheckboxWidget.h"
#include "gui/SliderWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using mvtest::CDemoGame;

// Searches the window's children recursively for the id and casts the result to T, so a widget of
// another type also comes back as null.
template <class T> T* Find(const mv::gui::CBaseWidget& window, const char* id)
{
    return dynamic_cast<T*>(window.FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true).get());
}

class OptionsWindowTest : public mvtest::IdleMenuTest
{
protected:
    void SetUp() override
    {
        IdleMenuTest::SetUp();
        // If the base set-up failed fatally, the test stops before it touches the profile manager.
        if (HasFatalFailure())
            return;
        m_Profiles = game::CProfileManager::Instance();
        ASSERT_NE(m_Profiles, nullptr);
    }

    game::COptionsWindow& Open()
    {
        // m_Window holds its own reference, so tests can still read the window's flags after
        // Cancel or OK closes it. One 20 ms step runs before the test uses the window.
        m_Window = new game::COptionsWindow();
        m_Game.App().GetRootWindow()->ShowPopup(m_Window);
        m_Game.Step(20);
        return *m_Window;
    }

    // These dereference without a check; the first test asserts that every control is found.
    mv::gui::CSliderWidget& Slider(const char* id) { return *Find<mv::gui::CSliderWidget>(*m_Window, id); }
    mv::gui::CCheckboxWidget& Box(const char* id) { return *Find<mv::gui::CCheckboxWidget>(*m_Window, id); }

    game::CProfileManager* m_Profiles = nullptr;
    boost::intrusive_ptr<game::COptionsWindow> m_Window;
};

TEST_F(OptionsWindowTest, TheWindowFindsItsControlsAndShowsTheCurrentValues)
{
    m_Profiles->SetMusicVolume(35);
    m_Profiles->SetSoundVolume(80);
    Open();
    for (const char* id : {"music_volume_slider", "sound_volume_slider"})
        ASSERT_NE(Find<mv::gui::CSliderWidget>(*m_Window, id), nullptr) << id;
    for (const char* id : {"full_screen_checkbox", "custom_cursor_checkbox", "preserve_aspect_ratio_checkbox"})
        ASSERT_NE(Find<mv::gui::CCheckboxWidget>(*m_Window, id), nullptr) << id;
    // Volumes from 0 to 100 show on the slider as 0 to 1, so 35 reads as 0.35.
    EXPECT_FLOAT_EQ(Slider("music_volume_slider").GetValue(), 0.35f);
    EXPECT_FLOAT_EQ(Slider("sound_volume_slider").GetValue(), 0.80f);
    // The settings ask for a window (screen mode 0), and the game runs in one: the box says so.
    EXPECT_FALSE(Box("full_screen_checkbox").IsChecked());
    EXPECT_FALSE(m_Game.App().GetRenderer().IsFullscreen());
    // Centred on the design screen.
    const mv::core::CPointF size = m_Window->GetSize();
    // The window is centred on the 1366 by 768 design screen.
    EXPECT_FLOAT_EQ(m_Window->GetPosition().x, (1366.0f - size.x) / 2.0f);
    EXPECT_FLOAT_EQ(m_Window->GetPosition().y, (768.0f - size.y) / 2.0f);
}

TEST_F(OptionsWindowTest, InAWindowTheAspectIsKeptAndItsBoxGreyed)
{
    // Even though false is asked for, the windowed game keeps the aspect, and the profile reports
    // true.
    m_Profiles->SetPreserveAspectRatio(false, false);
    Open();
    mv::gui::CCheckboxWidget& aspect = Box("preserve_aspect_ratio_checkbox");
    EXPECT_TRUE(aspect.IsChecked());
    EXPECT_EQ(aspect.GetFlags(), mv::gui::WIDGET_DISABLED);
    EXPECT_EQ(aspect.GetColor(), mv::core::CColor(255, 128, 128, 128));
    EXPECT_TRUE(m_Profiles->GetPreserveAspectRatio());
}

// Screen mode 0 is never a choice. In full screen, 1024x768 and the 16:9 sizes at or above 768
// high are not a choice, while 1280x720 and 1024x600, below 768, and 1280x1024 and 1600x1200 are.
TEST(OptionsAspectRuleTest, TheAspectIsAChoiceOnlyInFullScreenOffSixteenByNineOrBelowTheDesignHeight)
{
    struct
    {
        uint32_t mode, width, height;
        bool choice;
    } cases[] = {
        {0, 1280, 1024, false}, {1, 1024, 768, false}, {1, 1280, 1024, true},
        {1, 1920, 1080, false}, {1, 1280, 720, true},  {1, 1366, 768, false},
        {1, 1600, 1200, true},  {1, 1024, 600, true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(game::COptionsWindow::IsAspectChoice(test.mode, test.width, test.height), test.choice)
            << test.mode << " " << test.width << "x" << test.height;
}

TEST_F(OptionsWindowTest, ASliderPushedToAnEndMovesTheVolumeByTenInstead)
{
    Open();
    mv::gui::CSliderWidget& music = Slider("music_volume_slider");
    struct
    {
        uint16_t before;
        float value;
        uint16_t after;
    } cases[] = {{35, 0.0f, 25}, {5, 0.0f, 0}, {95, 1.0f, 100}, {50, 0.456f, 45}, {50, 0.29f, 29}};
    for (const auto& test : cases)
    {
        m_Profiles->SetMusicVolume(test.before);
        music.SetValue(test.value, true);
        EXPECT_EQ(m_Profiles->GetMusicVolume(), test.after) << test.before << " " << test.value;
    }
    // The slider shows the stepped volume, not its end.
    m_Profiles->SetMusicVolume(35);
    music.SetValue(0.0f, true);
    EXPECT_FLOAT_EQ(music.GetValue(), 0.25f);
}

TEST_F(OptionsWindowTest, APressOnTheTracksLeftEndLowersTheSoundByOneStep)
{
    m_Profiles->SetSoundVolume(35);
    Open();
    mv::gui::CSliderWidget& sound = Slider("sound_volume_slider");
    const mv::core::CPointF at = sound.GetAbsolutePosition(true);
    // A press 1 pixel in from the track's left end, at half its height, takes the sound from 35
    // down to 25.
    mvtest::ClickAt(m_Game, at.x + 1.0f, at.y + sound.GetSize().y / 2.0f);
    EXPECT_EQ(m_Profiles->GetSoundVolume(), 25);
}

TEST_F(OptionsWindowTest, CancelPutsBackWhatTheWindowFound)
{
    m_Profiles->SetMusicVolume(40);
    m_Profiles->SetSoundVolume(60);
    m_Profiles->SetCustomCursors(true);
    Open();
    // Each control changes the profile at once: the click clears custom cursors, and the
    // full-screen box sets screen mode 1. Cancel must put back all four values.
    mvtest::ClickCentre(m_Game, Box("custom_cursor_checkbox"));
    EXPECT_FALSE(m_Profiles->GetCustomCursors());
    Box("full_screen_checkbox").SetChecked(true, true);
    EXPECT_EQ(m_Profiles->GetScreenMode(), 1u);
    Slider("music_volume_slider").SetValue(0.9f, true);
    Slider("sound_volume_slider").SetValue(0.1f, true);
    EXPECT_EQ(m_Profiles->GetMusicVolume(), 90);

    mvtest::ClickCentre(m_Game, *m_Window->FindChild(mv::core::CAtom(mv::core::CFixedString("cancel_button")), true));
    EXPECT_TRUE(m_Window->GetFlags() & mv::gui::WIDGET_CLOSED);
    EXPECT_EQ(m_Profiles->GetScreenMode(), 0u);
    EXPECT_TRUE(m_Profiles->GetCustomCursors());
    EXPECT_EQ(m_Profiles->GetMusicVolume(), 40);
    EXPECT_EQ(m_Profiles->GetSoundVolume(), 60);
    // After one more step, the root window has no popup left.
    m_Game.Step(20);
    EXPECT_EQ(m_Game.App().GetRootWindow()->GetPopup(), nullptr);
}

TEST_F(OptionsWindowTest, OkWritesTheProfile)
{
    m_Profiles->SetMusicVolume(40);
    Open();
    Slider("music_volume_slider").SetValue(0.55f, true);
    const game::CProfile* profile = m_Profiles->GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // The profile is written to the saves folder as its uid plus ".prf", and after OK it holds
    // music_vol="55".
    const std::string file = m_Game.SavesFile(std::string(profile->GetUid().CStr()) + ".prf");
    mvtest::ClickCentre(m_Game, *m_Window->FindChild(mv::core::CAtom(mv::core::CFixedString("ok_button")), true));
    EXPECT_TRUE(m_Window->GetFlags() & mv::gui::WIDGET_CLOSED);
    EXPECT_NE(mvtest::ReadFileBytes(file).find("music_vol=\"55\""), std::string::npos);
}

TEST_F(OptionsWindowTest, TheWindowIsDrawnOverTheGame)
{
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> before = m_Game.Capture(width, height);
    Open();
    const std::vector<uint32_t> after = m_Game.Capture(width, height);
    const mv::core::CPointF centre = m_Window->GetPosition() + m_Window->GetSize() * 0.5f;
    // A point 60 below the window's centre changes colour once the window opens.
    EXPECT_NE(mvtest::PixelAt(m_Game, before, width, centre.x, centre.y + 60.0f),
              mvtest::PixelAt(m_Game, after, width, centre.x, centre.y + 60.0f));
    mvtest::ExpectTitleBandAbove(m_Game, *m_Window, "music_volume_slider");
}

} // namespace
