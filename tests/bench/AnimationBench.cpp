// A scene's worth of animation per frame: 10 particle emitters of 500 live particles and 3 clips of
// 50 animated images, updated and drawn into the render-state cache's batch on a recording device,
// so that the measured time is the engine's, not a driver's.
#include "anim/Clip.h"
#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/TimeSystem.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureManager.h"
#include "platform/FileOps.h"
#include "platform/gpu/FakeAdapter.h"
#include "platform/gpu/FakeDevice.h"
#include "tools/lib/ImageEncoder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// With 10 emitters and 3 clips of 50 images, each frame updates and draws 10 particle systems and
// 150 animated images.
constexpr int kEmitters = 10;
constexpr int kClips = 3;
constexpr int kObjectsPerClip = 50;

// The recording device without its record of vertices: the measured time is the engine's update and
// batching, not the copying of every batch by a recorder.
class CCountingDevice : public plat::gpu::CFakeDevice
{
private:
    // Only the vertex count is summed; the vertex data pointer is ignored, so no batch is copied.
    void OnDraw(uint32_t, uint32_t vertexCount, const void*) override { m_Vertices += vertexCount; }

    uint64_t m_Vertices = 0;
};

// Handed to the device singleton as its adapter factory, so every device the renderer makes is a
// counting one.
class CCountingAdapter : public plat::gpu::CFakeAdapter
{
public:
    plat::gpu::HResult CreateDevice(plat::gpu::CContext*, const plat::gpu::SPresentParams& params,
                                    std::unique_ptr<plat::gpu::CDevice>& device) override
    {
        auto counting = std::make_unique<CCountingDevice>();
        // The device is reset with the requested present parameters and assigned even when Reset
        // fails; the caller sees the failure through the returned result.
        const plat::gpu::HResult hr = counting->Reset(params);
        device = std::move(counting);
        return hr;
    }
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Parent folders come first, so nested paths such as tex/spark.png can be written into an
    // empty folder.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// One clip of images that move, turn and fade in a loop.
std::string SceneClip()
{
    std::string clip = "<?xml version=\"1.0\"?>\n<Clip id=\"scene\" w=\"800\" h=\"600\">\n";
    for (int i = 0; i < kObjectsPerClip; ++i)
    {
        // Object i starts at (16i, 10i), swaps to (10i, 16i) at 1000 ms and returns at 2000 ms;
        // for i = 3 that is (48, 30), then (30, 48), then (48, 30).
        const std::string x = std::to_string(16 * i), y = std::to_string(10 * i);
        clip += "<image id=\"o" + std::to_string(i) +
                "\" i_id=\"spark\" vis=\"true\" at=\"1\">"
                "<kp t=\"0\" itpl=\"true\" p=\"" +
                x + " " + y +
                "\" py=\"-16 -16 16 -16 16 16 -16 16\" c=\"-1\"/>"
                "<kp t=\"1000\" itpl=\"true\" p=\"" +
                y + " " + x +
                "\" a=\"1.5\" py=\"-24 -24 24 -24 24 24 -24 24\" c=\"-2130706433\"/>"
                "<kp t=\"2000\" p=\"" +
                x + " " + y + "\" py=\"-16 -16 16 -16 16 16 -16 16\" c=\"-1\"/></image>\n";
    }
    return clip + "</Clip>\n";
}

// The animation data in a folder of its own, the texture manager and a renderer on a recording device.
class CBenchScene
{
public:
    CBenchScene()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mv_animation_bench";
        // Data left by an earlier run is removed, so every run loads exactly what is written
        // below.
        std::filesystem::remove_all(folder);
        std::string png;
        // A plain 16 x 16 white texture; on failure the constructor returns early with m_Valid
        // still false, and the benchmark skips.
        if (!mvtools::EncodePng(mvtools::Pixels(16 * 16, 0xFFFFFFFFu), 16, 16, {}, png))
            return;
        WriteFile(folder / "tex/spark.png", png);
        WriteFile(folder / "properties/resources.xml",
                  "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"tex/spark.png\"/></surfaces>"
                  "<group id=\"main\"><image id=\"spark\" path=\"tex/spark.png\"/></group></resources>\n");
        WriteFile(
            folder / "properties/particle.xml",
            "<?xml version=\"1.0\"?>\n<particles><particle id=\"smoke\" flags=\"1050624\" emission=\"250\" "
            "max_life_particles=\"500\" life_time_min=\"2000\" life_time_max=\"2000\" start_speed_min=\"20\" "
            "start_speed_max=\"60\" spread=\"6.28\" emiter_type=\"1\" emiter_size=\"40 40\" grav_min=\"5\" "
            "grav_max=\"10\" wind_min=\"1\" wind_max=\"2\" size=\"0.5 1 1.5 0.2 0.1\" spin=\"0 1 2 0.1 0.1\" "
            "tex_id=\"spark\"/></particles>\n");
        WriteFile(folder / "clips/scene.xml", SceneClip());
        // The loaders below are given no folder, so the current folder must be the data folder
        // before any of them runs.
        if (!plat::SetCurrentFolder(folder.string()))
            return;

        // Installed ahead of SetScreenMode; Device() later casts the device to a fake one on the
        // strength of this factory.
        mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
            [] { return std::make_unique<CCountingAdapter>(); });
        m_Renderer.SetSourceSize(800, 600);
        m_Renderer.SetScreenMode(false, true, 800, 600);
        mv::graphics::CTextureCatalog& catalog = mv::graphics::CTextureCatalog::Instance();
        if (!catalog.Load(mv::graphics::CTextureCatalog::kDumpName) ||
            !mv::graphics::CTextureManager::Instance().BuildTextureInfo(catalog))
            return;
        mv::misc::anim::CParticleLibrary::Instance().Load();
        mv::misc::anim::ClipsLoader::Instance().Load();
        mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
        // Frame adds 16 ms to this before each update, so frame n runs at real time + 1000 + 16n.
        m_Now = time.GetRealTime() + 1000.0;
        for (int i = 0; i < kEmitters; ++i)
        {
            auto system = std::make_unique<mv::misc::anim::CParticleSystem>(time.CreateTimer());
            if (!system->Load("smoke"))
                return;
            system->MoveToXY(float(60 + 70 * i), 300.0f);
            // Each emitter is advanced before measuring, so the first measured frame does not
            // start from an empty emitter.
            system->Advance(3000, 20);
            m_Systems.push_back(std::move(system));
        }
        // Reserving keeps emplace_back from reallocating and moving clips that are already loaded.
        m_Clips.reserve(kClips);
        for (int i = 0; i < kClips; ++i)
        {
            m_Clips.emplace_back();
            if (!m_Clips.back().Load("scene", true))
                return;
        }
        // The frame is begun once here; each Frame only flushes the batch. m_Valid turns true only
        // when every step above succeeded.
        m_Valid = m_Renderer.BeginFrame();
    }

    bool IsValid() const { return m_Valid; }
    size_t LiveParticles() const
    {
        size_t live = 0;
        for (const auto& system : m_Systems)
            live += system->GetLiveParticleCount();
        return live;
    }

    // One frame of 16 ms: update and draw everything into the batch, then hand the batch over.
    void Frame()
    {
        m_Now += 16.0;
        // Setting the time before the updates makes every system's timer and every clip see the
        // same 16 ms step.
        mv::core::CTimeSystem::Instance().UpdateAt(m_Now);
        for (auto& system : m_Systems)
        {
            system->Update();
            system->Render(m_Renderer);
        }
        for (mv::misc::anim::CClip& clip : m_Clips)
        {
            clip.Update();
            clip.Draw(m_Renderer);
        }
        // Every draw of this frame reaches the device here, inside the measured time.
        m_Renderer.FlushBatch();
    }

    plat::gpu::CFakeDevice* Device()
    {
        // The cast holds only because the adapter factory installed in the constructor makes fake
        // devices.
        return static_cast<plat::gpu::CFakeDevice*>(mv::graphics::CD3DDevice::Instance()->GetDevice());
    }

private:
    mv::graphics::CRenderer m_Renderer;
    std::vector<std::unique_ptr<mv::misc::anim::CParticleSystem>> m_Systems;
    std::vector<mv::misc::anim::CClip> m_Clips;
    double m_Now = 0.0;
    bool m_Valid = false;
};

void BM_AnimationFrame(benchmark::State& state)
{
    // Built once on the heap and never destroyed, so repeated runs of the benchmark share one
    // scene and pay for loading only the first time.
    static CBenchScene* scene = new CBenchScene();
    if (!scene->IsValid())
    {
        state.SkipWithError("animation data or device not made");
        return;
    }
    for (auto _ : state)
    {
        scene->Frame();
        // The state changes are still recorded: drop them outside the measured time.
        state.PauseTiming();
        // The device still keeps the state changes it receives; clearing them each iteration keeps
        // that record from growing across iterations.
        scene->Device()->ClearCalls();
        state.ResumeTiming();
    }
    // Read after the loop, so it reports the live particle count at the end of the last measured
    // frame.
    state.counters["particles"] = double(scene->LiveParticles());
}
// Frames cost milliseconds, so results are reported in that unit.
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond);

} // namespace
