#include "tests/game/DemoGame.h"

#include "core/FileSystem.h"
#include "core/Point.h"
#include "core/StandaloneApplicationWindows.h"
#include "core/StringTable.h"
#include "core/TimeSystem.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "gui/InputRouter.h"
#include "platform/Display.h"
#include "platform/FileOps.h"
#include "platform/WindowsMessages.h"
#include "platform/gpu/GlAdapter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace mvtest
{

CDemoGame::CDemoGame(const std::filesystem::path& playerFolder)
    : m_Player(playerFolder.empty() ? m_Dir.Path() : playerFolder)
{
    // SDL unloads the OpenGL driver with the last OpenGL window; its process-lifetime blocks
    // would then show as leaks of an unknown module.
    static const bool s_DriverPinned = plat::InitVideo() && SDL_GL_LoadLibrary(nullptr) == 0;
    EXPECT_TRUE(s_DriverPinned);
    const char* data = std::getenv("MV_TEST_TOOLS_DIR");
    EXPECT_NE(data, nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::string(data ? data : "") + "/properties/quest.xml"));
    plat::GetCurrentFolder(m_OldFolder);
    plat::SetCurrentFolder(data ? data : ".");
    std::filesystem::create_directories(m_Player / "run");
    setenv("XDG_DATA_HOME", (m_Player / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_Player / "run").c_str(), 1);
    mv::core::CFileSystem::DestroyInstance();
    mv::core::StringTable::Instance().Release();
    mv::graphics::CD3DDevice::Instance()->Release(false);
    mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
        [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
}

CDemoGame::~CDemoGame()
{
    if (m_App)
        Quit();
    mv::core::CFileSystem::DestroyInstance();
    plat::SetCurrentFolder(m_OldFolder);
}

std::string CDemoGame::SavesFile(const std::string& name) const
{
    return (m_Player / "data/Miravolt/Clockmaker/saves" / name).string();
}

void CDemoGame::AskForWindow() const
{
    std::filesystem::create_directories(m_Player / "data/Miravolt/Clockmaker/saves");
    std::ofstream(SavesFile("settings.xml"))
        << "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"0\" preserve_aspect_ratio=\"true\"/>\n";
}

bool CDemoGame::Start()
{
    m_App = std::make_unique<game::CGameApplication>();
    if (!m_App->Init())
        return false;
    m_Time = mv::core::CTimeSystem::Instance().GetRealTime();
    Step(0);
    return Window() != nullptr;
}

void CDemoGame::Quit()
{
    m_App->Quit();
    m_App->Shutdown();
    m_App.reset();
    game::CProfileManager::DestroyInstance();
}

void CDemoGame::Step(uint32_t ms)
{
    m_Time += ms;
    mv::core::CTimeSystem::Instance().UpdateAt(m_Time);
    m_App->GetInputRouter().Update();
}

void CDemoGame::StepFor(uint32_t ms, uint32_t frame)
{
    for (uint32_t done = 0; done < ms; done += frame)
        Step(frame);
}

void CDemoGame::SendHostMessage(uint32_t message, uint32_t wParam, int32_t lParam)
{
    mv::core::CStandaloneApplicationWindows* host = mv::core::CStandaloneApplicationWindows::GetInstance();
    ASSERT_NE(host, nullptr);
    host->WindowProc(host->GetWindowHandle(), message, wParam, lParam);
}

int32_t CDemoGame::WindowPoint(int x, int y) const
{
    mv::core::CPoint window;
    m_App->GetInputRouter().GuiToScreen(window, mv::core::CPoint(x, y));
    return (window.y << 16) | (window.x & 0xFFFF);
}

void CDemoGame::ClickAt(int x, int y, uint32_t ms)
{
    const int32_t at = WindowPoint(x, y);
    SendHostMessage(plat::WM_MOUSEMOVE, 0, at);
    Step(ms);
    SendHostMessage(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, at);
    Step(ms);
    SendHostMessage(plat::WM_LBUTTONUP, 0, at);
    Step(ms);
}

std::vector<uint32_t> CDemoGame::Capture(uint32_t& width, uint32_t& height)
{
    std::vector<uint32_t> pixels;
    m_App->RenderFrame();
    m_App->GetRenderer().CaptureBackBuffer(pixels, width, height, mv::core::CRect());
    return pixels;
}

game::CGameWindow* CDemoGame::Window() const
{
    return dynamic_cast<game::CGameWindow*>(m_App->GetRootWindow().get());
}

} // namespace mvtest
