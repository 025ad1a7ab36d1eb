#include "tests/bench/GameProbe.h"

#include "core/Atom.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/StandaloneApplicationWindows.h"
#include "core/TextConversion.h"
#include "game/menus/DifficultyWindow.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/RenderStateCache.h"
#include "graphics/Renderer.h"
#include "gui/BaseWindow.h"
#include "gui/InputRouter.h"
#include "gui/Widget.h"
#include "platform/Display.h"
#include "platform/WindowsMessages.h"
#include "platform/gpu/Device.h"
#include "quest/QuestRecords.h"
#include "quest/QuestStructure.h"
#include "tests/bench/AllocationCallers.h"
#include "tests/bench/AllocationCounter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace mvbench
{

namespace
{

// A scene flag: a close-up shown in a frame over its scene.
constexpr uint32_t kCloseUpFlag = 2;
// Passes between a player's presses on the logos and the video's skip button; the smoke run, whose
// figures nobody reads, presses at every pass.
constexpr int kPressEvery = 10;
constexpr int kLongWait = 6000;
constexpr int kShortWait = 600;

bool Fail(const char* what, const char* scene = "")
{
    std::fprintf(stderr, "game probe: %s %s\n", what, scene);
    return false;
}

bool IsUsable(const mv::gui::CBaseWidget* widget)
{
    return widget && (widget->GetFlags() & (mv::gui::WIDGET_DISABLED | mv::gui::WIDGET_HIDDEN)) == 0;
}

mv::gui::CBaseWidget* Child(const mv::gui::CBaseWidget* parent, const char* id)
{
    return parent ? parent->FindChild(mv::core::CAtom(mv::core::CFixedString(id)), false).get() : nullptr;
}

plat::gpu::CDevice* Device()
{
    return mv::graphics::CD3DDevice::Instance()->GetDevice();
}

} // namespace

CGameProbe::CGameProbe(const SGameProbeOptions& options) : m_Options(options), m_Result(options.resultPath)
{
    if (options.brief)
        m_Counts = SCounts{2, 3, 2, 3, 2};
}

CGameProbe::~CGameProbe()
{
    if (!m_App)
        return;
    m_App->Quit();
    m_App->Shutdown();
    m_App.reset();
    game::CProfileManager::DestroyInstance();
}

bool CGameProbe::Run()
{
    // As the game itself starts.
    plat::PreferThreadedGl();
    // SDL would unload the OpenGL driver with the game's window; its process-lifetime blocks would
    // then show as leaks of an unknown module in a sanitizer build.
    if (!plat::InitVideo() || SDL_GL_LoadLibrary(nullptr) != 0)
        return Fail("no video");
    // As the game itself runs: nothing reads its frames back, so it draws straight into the window.
    mv::graphics::CD3DDevice::Instance()->SetBackBufferReadable(false);
    m_App = std::make_unique<game::CGameApplication>();
    if (!m_App->Init())
        return Fail("the game did not start");
    if (!Pass())
        return Fail("the game quit before its first frame");
    const double firstFrame = MonotonicMs();
    if (!ReachMenuButtons())
        return false;
    m_Result.Write("startup first_frame_ms=%.3f buttons_ms=%.3f", firstFrame, MonotonicMs());
    if (m_Options.startupOnly)
        return true;
    MeasureIdle("main_menu");
    return EnterPlay() && VisitScenes() && MeasureAutosave();
}

bool CGameProbe::Pass()
{
    mv::core::CStandaloneApplicationWindows* host = mv::core::CStandaloneApplicationWindows::GetInstance();
    return host && host->RunOnePass() && !m_App->IsShutDown();
}

template <class Done> bool CGameProbe::PassUntil(Done done, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        if (done())
            return true;
        if (!Pass())
            return false;
    }
    return done();
}

// The logos give way to a press each; the intro video to its skip button where the player may
// skip it (not on a first run).
bool CGameProbe::ReachMenuButtons()
{
    if (!Menu())
        return Fail("the main menu is not the first screen");
    const float centreX = float(m_App->GetRenderer().GetSourceSize().x) / 2.0f;
    int pass = 0;
    const bool reached = PassUntil(
        [&]
        {
            if (ButtonsUsable())
                return true;
            if (++pass % (m_Options.brief ? 1 : kPressEvery) != 0)
                return false;
            game::CMainMenuWindow* menu = Menu();
            if (menu && menu->GetLogoIntro())
                PostClick(centreX, 384.0f);
            else if (mv::gui::CBaseWidget* skip = Child(menu, "skip_btn"); IsUsable(skip))
                ClickWidget(skip);
            return false;
        },
        kLongWait);
    return reached || Fail("the main menu's buttons never became usable");
}

bool CGameProbe::ButtonsUsable() const
{
    game::CMainMenuWindow* menu = Menu();
    return menu && !menu->GetLogoIntro() &&
           menu->GetRemainingVideoTime() <= game::CMainMenuWindow::kButtonsUsableAt &&
           IsUsable(Child(menu, "play_button"));
}

bool CGameProbe::EnterPlay()
{
    // The game window replaces the menu as root, which would release it.
    const boost::intrusive_ptr<mv::gui::CBaseWindow> menu(Menu());
    if (!ClickChild(menu.get(), "play_button"))
        return Fail("no play button");
    const bool asked = PassUntil([&] { return Window() || menu->GetPopup(); }, kShortWait);
    if (asked && !Window() && dynamic_cast<game::CDifficultyWindow*>(menu->GetPopup().get()))
        ClickChild(menu->GetPopup().get(), "ok");
    return PassUntil([&] { return Window() != nullptr; }, kShortWait) || Fail("play did not open the game");
}

void CGameProbe::MeasureIdle(const char* where)
{
    const double wall = MonotonicMs();
    const double main = ThreadCpuMs();
    const double process = ProcessCpuMs();
    int frames = 0;
    while (frames < m_Counts.idle && Pass())
        ++frames;
    const double seconds = (MonotonicMs() - wall) / 1000.0;
    m_Result.Write("idle where=%s frames=%d seconds=%.3f main_ms=%.3f process_ms=%.3f", where, frames,
                   seconds, ThreadCpuMs() - main, ProcessCpuMs() - process);
}

bool CGameProbe::VisitScenes()
{
    const qe::CQuestStructure& quest = qe::CQuestStructure::Instance();
    // The stillest scene (the least drawing) is where the game idles afterwards.
    const qe::SLevelRecord* stillLevel = nullptr;
    const qe::SSceneRecord* stillScene = nullptr;
    double stillCost = 0.0;
    for (int level = 0; level < quest.GetLevelCount(); ++level)
    {
        const qe::SLevelRecord* record = quest.GetLevelRecord(level);
        bool fullSeen = false, closeUpSeen = false;
        for (const qe::SSceneRecord& scene : record->m_Scenes)
        {
            const bool closeUp = (scene.m_Flags & kCloseUpFlag) != 0;
            // Briefly: one scene and one close-up per level.
            if (m_Options.brief && (closeUp ? closeUpSeen : fullSeen))
                continue;
            if (!OpenScene(record->m_Id.CStr(), scene))
                return false;
            (closeUp ? closeUpSeen : fullSeen) = true;
            const double cost = MeasureScene(scene.m_Id.CStr(), closeUp);
            if (!closeUp && (!stillScene || cost < stillCost))
            {
                stillLevel = record;
                stillScene = &scene;
                stillCost = cost;
            }
        }
    }
    if (!stillScene || !OpenScene(stillLevel->m_Id.CStr(), *stillScene))
        return false;
    MeasureIdle(stillScene->m_Id.CStr());
    return true;
}

// A scene starts its level afresh at it; a close-up opens over the scene started last.
bool CGameProbe::OpenScene(const char* level, const qe::SSceneRecord& scene)
{
    game::CGameWindow* window = Window();
    if (!window)
        return Fail("the game window is gone before", scene.m_Id.CStr());
    if ((scene.m_Flags & kCloseUpFlag) == 0)
    {
        if (!window->StartLevel(level, scene.m_Id.CStr()))
            return Fail("could not start", scene.m_Id.CStr());
    }
    else
        window->OpenScene(scene.m_Id.CStr(), false, false);
    for (int i = 0; i < m_Counts.settle; ++i)
    {
        if (!Pass())
            return Fail("the game quit in", scene.m_Id.CStr());
    }
    return true;
}

double CGameProbe::MeasureScene(const char* name, bool closeUp)
{
    const std::string snapshot = TakeSnapshot(name);
    CFrameSamples samples(size_t(m_Counts.measure));
    plat::gpu::CDevice* device = Device();
    device->ClearCounters();
    const double wall = MonotonicMs();
    for (int i = 0; i < m_Counts.measure; ++i)
    {
        samples.Begin();
        Pass();
        samples.End();
    }
    const double seconds = (MonotonicMs() - wall) / 1000.0;
    const plat::gpu::CDevice::SCounters counters = device->GetCounters();
    // Frame by frame: a steady frame is the median one; what a frame now and then does (a sound
    // starting, a save) shows as the most in one frame.
    std::vector<double> total(size_t(m_Counts.allocations)), ours(size_t(m_Counts.allocations));
    double worst = 0.0;
    std::vector<CAllocationCounter::SCaller> worstCallers;
    for (size_t i = 0; i < total.size(); ++i)
    {
        CAllocationCounter::Start();
        Pass();
        const CAllocationCounter::SCounts counts = CAllocationCounter::Stop();
        total[i] = double(counts.total);
        ours[i] = double(counts.ours);
        if (ours[i] > worst)
        {
            worst = ours[i];
            worstCallers = CAllocationCounter::GetCallers();
        }
    }
    const double frames = double(samples.GetCount());
    m_Result.Write(
        "scene name=%s close_up=%d main_min=%.4f main_median=%.4f process_min=%.4f process_median=%.4f "
        "draws=%.2f changes=%.2f allocations=%.1f ours=%.1f ours_most=%.0f ours_callers=%s counted=%d "
        "resident_kb=%llu fps=%.2f snapshot=%s",
        name, closeUp ? 1 : 0, samples.MainMin(), samples.MainMedian(), samples.ProcessMin(),
        samples.ProcessMedian(), double(counters.draws) / frames,
        double(counters.textureChanges + counters.blendChanges) / frames, Median(total), Median(ours), worst,
        JoinCallers(worstCallers).c_str(), CAllocationCounter::IsAvailable() ? 1 : 0,
        (unsigned long long)ResidentKb(), seconds > 0 ? frames / seconds : 0.0,
        snapshot.empty() ? "-" : snapshot.c_str());
    return samples.ProcessMedian();
}

// The autosave's frame against the frames between, on the wall clock (a save waits for the disk),
// with as many players as the game keeps: every one of them has a profile that a save may write.
bool CGameProbe::MeasureAutosave()
{
    game::CProfileManager* profiles = game::CProfileManager::Instance();
    while (profiles->GetProfileCount() < game::CProfileManager::kMaxProfiles)
        profiles->AddProfile(u"Bench");
    profiles->Save();
    game::CGameWindow* window = Window();
    if (!window || !PassUntil([window] { return window->StoreState(); }, kShortWait))
        return Fail("no game state to save");
    std::vector<double> frames, saving;
    for (int i = 0; i < m_Counts.autosaves; ++i)
    {
        double start = MonotonicMs();
        Pass();
        frames.push_back(MonotonicMs() - start);
        start = MonotonicMs();
        window->SaveGame();
        Pass();
        saving.push_back(MonotonicMs() - start);
    }
    m_Result.Write("autosave players=%u frame_median=%.4f save_median=%.4f save_most=%.4f",
                   profiles->GetProfileCount(), Median(frames), Median(saving),
                   *std::max_element(saving.begin(), saving.end()));
    return true;
}

// One frame recorded by the render snapshot, kept under the scene's name (the snapshot's own file
// name only tells the second it was written).
std::string CGameProbe::TakeSnapshot(const char* name)
{
    namespace fs = std::filesystem;
    m_App->GetRenderer().GetRenderStateCache().RequestSnapshot();
    Pass();
    const fs::path folder = mv::core::WideToUtf8(m_App->GetUserDataPath());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        if (entry.path().filename().string().starts_with("render_snapshot_at_"))
        {
            const fs::path kept = folder / (std::string("snapshot_") + name + ".txt");
            fs::rename(entry.path(), kept, error);
            return error ? std::string() : kept.string();
        }
    }
    return std::string();
}

void CGameProbe::PostClick(float x, float y)
{
    mv::core::CStandaloneApplicationWindows* host = mv::core::CStandaloneApplicationWindows::GetInstance();
    mv::core::CPoint window;
    m_App->GetInputRouter().GuiToScreen(window, mv::core::CPoint(int(x), int(y)));
    const int32_t at = (window.y << 16) | (window.x & 0xFFFF);
    host->PostWindowMessage(plat::WM_MOUSEMOVE, 0, at);
    host->PostWindowMessage(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, at);
    host->PostWindowMessage(plat::WM_LBUTTONUP, 0, at);
}

bool CGameProbe::ClickWidget(const mv::gui::CBaseWidget* widget)
{
    if (!widget)
        return false;
    const mv::core::CPointF at = widget->GetAbsolutePosition(true);
    const mv::core::CPointF size = widget->GetSize();
    PostClick(at.x + size.x / 2.0f, at.y + size.y / 2.0f);
    return true;
}

bool CGameProbe::ClickChild(const mv::gui::CBaseWidget* parent, const char* id)
{
    return ClickWidget(Child(parent, id));
}

game::CMainMenuWindow* CGameProbe::Menu() const
{
    return dynamic_cast<game::CMainMenuWindow*>(m_App->GetRootWindow().get());
}

game::CGameWindow* CGameProbe::Window() const
{
    return dynamic_cast<game::CGameWindow*>(m_App->GetRootWindow().get());
}

} // namespace mvbench
