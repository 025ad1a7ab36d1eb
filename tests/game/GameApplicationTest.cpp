// The game application on the desktop host, headless: a real offscreen window and the OpenGL
// device, in a folder of its own.

#include "game/shell/GameApplication.h"

#include "core/StandaloneApplicationWindows.h"
#include "core/StringTable.h"
#include "game/shell/ProfileManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "platform/Display.h"
#include "platform/WindowsMessages.h"
#include "platform/gpu/GlAdapter.h"
#include "tests/support/AppFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using game::CGameApplication;
using game::CProfileManager;

class GameApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL unloads the OpenGL driver with the last OpenGL window; its process-lifetime blocks
        // would then show as leaks of an unknown module.
        static const bool s_DriverPinned = plat::InitVideo() && SDL_GL_LoadLibrary(nullptr) == 0;
        ASSERT_TRUE(s_DriverPinned);
        ASSERT_TRUE(m_Folder.Enter());
        m_Folder.Dir().Write("game.xml", "<?xml version=\"1.0\"?>\n<game><settings company=\"Acme\" "
                                         "product=\"Clocks\" version=\"100\"/></game>");
        mv::core::StringTable::Instance().Release();
        mv::graphics::CD3DDevice::Instance()->Release(false);
        mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
            [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    }
    void TearDown() override
    {
        CProfileManager::DestroyInstance();
        m_Folder.Leave();
    }

    std::string Saves(const std::string& name = "") const
    {
        return m_Folder.Dir().File("data/Acme/Clocks/saves/" + name);
    }
    std::string SettingsFile() const { return mvtest::ReadFileBytes(Saves("settings.xml")); }

    // Alt+Enter as the host passes it on.
    static void PressAltEnter()
    {
        mv::core::CStandaloneApplicationWindows* host =
            mv::core::CStandaloneApplicationWindows::GetInstance();
        host->WindowProc(host->GetWindowHandle(), plat::WM_SYSCOMMAND, plat::SC_KEYMENU, 13);
    }

    mvtest::CAppFolder m_Folder;
};

TEST_F(GameApplicationTest, FirstStartMakesOneProfileAndTheQuitWritesItsFiles)
{
    CGameApplication app;
    ASSERT_TRUE(app.Init());
    EXPECT_FALSE(app.HadProfiles());
    CProfileManager* profiles = CProfileManager::Instance();
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(profiles->GetProfileCount(), 1u);
    const game::CProfile* profile = profiles->GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(std::u16string(profile->GetName().CStr()).substr(0, 15),
              std::u16string(mv::core::StringTable::Instance().GetString(11)).substr(0, 15));
    // No settings file: full screen at the desktop size, a narrow desktop narrows the design.
    EXPECT_TRUE(app.GetRenderer().IsFullscreen());
    uint32_t width = 0, height = 0;
    app.GetRenderer().GetSourceSize(width, height);
    EXPECT_EQ(width, std::min(app.GetRenderer().GetWidth(), 1366u));
    EXPECT_EQ(height, 768u);
    EXPECT_TRUE(std::filesystem::is_empty(Saves()));

    app.Quit();
    const std::string uid = profile->GetUid().CStr();
    EXPECT_TRUE(std::filesystem::exists(Saves(uid + ".prf")));
    EXPECT_EQ(SettingsFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings screen_mode=\"1\" "
                              "preserve_aspect_ratio=\"true\" current_profile_uid=\"" +
                                  uid + "\" />\n");
    app.Shutdown();
}

TEST_F(GameApplicationTest, AltEnterSwitchesBetweenWindowAndFullScreen)
{
    CGameApplication app;
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(app.GetRenderer().IsFullscreen());
    PressAltEnter();
    EXPECT_FALSE(app.GetRenderer().IsFullscreen());
    EXPECT_EQ(CProfileManager::Instance()->GetScreenMode(), 0u);
    EXPECT_NE(SettingsFile().find("screen_mode=\"0\""), std::string::npos);
    PressAltEnter();
    EXPECT_TRUE(app.GetRenderer().IsFullscreen());
    EXPECT_NE(SettingsFile().find("screen_mode=\"1\""), std::string::npos);
    app.Shutdown();
}

TEST_F(GameApplicationTest, TheNextStartKeepsTheProfileAndTheWindow)
{
    {
        CGameApplication app;
        ASSERT_TRUE(app.Init());
        PressAltEnter();
        app.Quit();
        app.Shutdown();
    }
    CProfileManager::DestroyInstance();
    CGameApplication app;
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(app.HadProfiles());
    EXPECT_EQ(CProfileManager::Instance()->GetProfileCount(), 1u);
    EXPECT_FALSE(app.GetRenderer().IsFullscreen());
    app.Shutdown();
}

// The entry point itself: "--version" anywhere shows the box (on standard error when headless)
// and ends before anything else runs.
TEST_F(GameApplicationTest, VersionAnywhereInTheCommandLineShowsOnlyTheBox)
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    ASSERT_NE(tools, nullptr);
    const std::string out = m_Folder.Dir().File("version.txt");
    const std::string command = "XDG_DATA_HOME=" + m_Folder.Dir().File("data") + " '" + std::string(tools) +
                                "/miravolt' x--versiony 2>'" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string text = mvtest::ReadFileBytes(out);
    EXPECT_NE(text.find("Version"), std::string::npos);
    EXPECT_NE(text.find("Quorel HOPA Engine Game Template Rev.\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Dir().File("data/Acme/Clocks/log.mvlog")));
}

} // namespace
