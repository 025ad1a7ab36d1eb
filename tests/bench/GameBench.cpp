// The whole game on the demo's data, headless on the OpenGL device at 1366 x 768: the time from
// start to the first drawn screen of play, and the cost of a frame in the demo's busiest scene
// (the shed's hidden-object search: two dozen objects, the item list and its texts).
//
// Counters: "cpu_ms" is the main thread's processor time per frame (update and draw submission;
// Mesa rasterizes on threads of its own), "draws" the draw calls per frame, "changes" the texture
// and blend-state changes per frame, "draws_per_change" their ratio.

#include "core/TimeSystem.h"
#include "game/minigames/Hog.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "gui/InputRouter.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/GlAdapter.h"
#include "quest/Level.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

constexpr double kFrameMs = 1000.0 / 60.0;

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

// The demo's data lies beside this program; the player's folder is a fresh temporary one that asks
// for full screen, at the desktop's size: 1366 x 768 under "xvfb-run -s '-screen 0 1366x768x24'"
// with SDL_VIDEODRIVER=x11, the offscreen driver's 1024 x 768 otherwise.
class CBenchGame
{
public:
    CBenchGame()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::current_path(exe.parent_path());
        m_Player = std::filesystem::temp_directory_path() / ("mv_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Player);
        const std::filesystem::path saves = m_Player / "data/Miravolt/Clockmaker/saves";
        std::filesystem::create_directories(saves);
        std::filesystem::create_directories(m_Player / "run");
        std::ofstream(saves / "settings.xml")
            << "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"1\" preserve_aspect_ratio=\"true\"/>\n";
        setenv("XDG_DATA_HOME", (m_Player / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_Player / "run").c_str(), 1);
        mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
            [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    }

    ~CBenchGame()
    {
        Quit();
        std::filesystem::remove_all(m_Player);
    }

    // Start-up to the first screen of play, drawn once.
    bool Start()
    {
        m_App = std::make_unique<game::CGameApplication>();
        if (!m_App->Init())
            return false;
        m_Time = mv::core::CTimeSystem::Instance().GetRealTime();
        Frame();
        return Window() != nullptr;
    }

    void Quit()
    {
        if (!m_App)
            return;
        m_App->Quit();
        m_App->Shutdown();
        m_App.reset();
        game::CProfileManager::DestroyInstance();
    }

    void Frame()
    {
        m_Time += kFrameMs;
        mv::core::CTimeSystem::Instance().UpdateAt(m_Time);
        m_App->GetInputRouter().Update();
        m_App->RenderFrame();
    }

    game::CGameWindow* Window() const
    {
        return dynamic_cast<game::CGameWindow*>(m_App->GetRootWindow().get());
    }

    double Width() const { return m_App->GetRenderer().GetWidth(); }
    double Height() const { return m_App->GetRenderer().GetHeight(); }
    plat::gpu::CDevice* Device() const { return mv::graphics::CD3DDevice::Instance()->GetDevice(); }

private:
    std::filesystem::path m_Player;
    std::unique_ptr<game::CGameApplication> m_App;
    double m_Time = 0.0;
};

void BM_StartupToFirstScreen(benchmark::State& state)
{
    CBenchGame game;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool started = game.Start();
        const auto end = std::chrono::steady_clock::now();
        if (!started)
        {
            state.SkipWithError("the game did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        game.Quit();
    }
}
BENCHMARK(BM_StartupToFirstScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_BusiestSceneFrame(benchmark::State& state)
{
    CBenchGame game;
    if (!game.Start() || !game.Window()->StartLevel("level_2", "BOILER_ROOM"))
    {
        state.SkipWithError("the shed could not be opened");
        return;
    }
    // The search settles: its list is built and the first textures are uploaded.
    for (int i = 0; i < 120; ++i)
        game.Frame();
    if (!game::CHog::GetCurrent())
    {
        state.SkipWithError("the shed's search did not start");
        return;
    }
    plat::gpu::CDevice* device = game.Device();
    device->ClearCounters();
    double cpu = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const double before = ThreadCpuMs();
        game.Frame();
        cpu += ThreadCpuMs() - before;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = double(state.iterations());
    const plat::gpu::CDevice::SCounters& counters = device->GetCounters();
    const double changes = double(counters.textureChanges + counters.blendChanges);
    state.counters["cpu_ms"] = cpu / frames;
    state.counters["draws"] = double(counters.draws) / frames;
    state.counters["changes"] = changes / frames;
    state.counters["draws_per_change"] = changes > 0 ? double(counters.draws) / changes : 0.0;
    state.counters["fps"] = wall > 0.0 ? frames / wall : 0.0;
    state.counters["width"] = game.Width();
    state.counters["height"] = game.Height();
}
BENCHMARK(BM_BusiestSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
