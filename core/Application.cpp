/*
 * Runs the game's life cycle around one renderer, one input router and an optional system
 * integration that owns the message loop. The constructor builds the parts, links them back to the
 * application through three small host adapters, loads strings and configuration and prepares the
 * user-data folder. Init opens the log and starts the integration, Run hands it the loop, and that
 * loop drives Tick, RenderFrame and OnWindowMessage until Shutdown tears everything down once.
 * Activity is derived from focus, minimization and session lock in UpdateActiveState, which pauses
 * the clock, audio and flash and frees the cursor. Optional subsystems are reached only through
 * m_Hooks, and each pointer is checked before it is called.
 */
#include "core/Application.h"

#include "core/Color.h"
#include "core/CrashHandler.h"
#include "core/FontManager.h"
#include "core/FpsCounter.h"
#include "core/FrameTimer.h"
#include "core/Log.h"
#include "core/Path.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Quad.h"
#include "core/Random.h"
#include "core/RectF.h"
#include "core/ResourceDeclarations.h"
#include "core/Settings.h"
#include "core/StandaloneApplicationWindows.h"
#include "core/StringTable.h"
#include "core/SystemIntegration.h"
#include "core/TextConversion.h"
#include "core/TextFormat.h"
#include "core/Thread.h"
#include "core/ThreadPool.h"
#include "core/TimeSystem.h"
#include "graphics/Renderer.h"
#include "graphics/RendererHost.h"
#include "graphics/TextureManager.h"
#include "gui/BaseWindow.h"
#include "gui/GuiHost.h"
#include "gui/InputHost.h"
#include "gui/InputRouter.h"
#include "gui/WidgetFactory.h"
#include "platform/Display.h"
#include "platform/FileOps.h"
#include "platform/Input.h"
#include "platform/System.h"
#include "platform/UserFolders.h"
#include "platform/WindowsMessages.h"
#include "sound/AudioManager.h"

#include <ctime>

namespace mv::core
{

namespace
{

// Set by the constructor and cleared only by the destructor of the same instance; GetInstance
// returns it.
CApplication* s_Application = nullptr;
// Read once by the constructor, so SetRandomSeed has an effect only when it is called before an
// application is built; zero means seed from the clock.
unsigned s_RandomSeed = 0;

constexpr uint32_t kInactiveSleepMs = 50;
constexpr uint32_t kVirtualKeyP = 0x50;
constexpr uint32_t kVirtualKeyF1 = 0x70;
constexpr double kStandardDpi = 96.0;
// Room left between a shrunk window and the edges of the work area, in logical pixels.
constexpr double kWorkAreaMargin = 15.0;

void Log(int level, const char* text)
{
    CLog::Instance().Write("app", level, "%s", text);
}

bool IsKeyDown(uint32_t virtualKey)
{
    // Only the down bit of the key state counts.
    return (plat::GetAsyncKeyState(virtualKey) & plat::KEY_STATE_DOWN) != 0;
}

} // namespace

// What the renderer asks of the application.
class CApplication::CRendererLink : public mv::graphics::CRendererHost
{
public:
    explicit CRendererLink(CApplication& application) : m_Application(application) {}

    void SetViewport(const CRectF& viewport, const CPointF& scale) override
    {
        m_Application.m_InputRouter->SetViewport(viewport, scale);
    }
    void GetWindowSize(uint32_t& width, uint32_t& height) override
    {
        // Answers with the last size asked for through SetScreenMode, not the renderer's current
        // size.
        m_Application.GetWindowSize(width, height);
    }
    bool SetScreenMode(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height) override
    {
        return m_Application.SetScreenMode(fullScreen, is32Bit, width, height);
    }

private:
    CApplication& m_Application;
};

// What the input router asks of the application: the main window and its message time come from
// the desktop host, the only host there is.
class CApplication::CInputLink : public mv::gui::CInputHost
{
public:
    explicit CInputLink(CApplication& application) : m_Application(application) {}

    plat::CWindow* GetMainWindow() override
    {
        CStandaloneApplicationWindows* host = DesktopHost();
        // Null when the integration is absent or is not the desktop host, because the dynamic_cast
        // below then yields null.
        return host ? host->GetWindowHandle() : nullptr;
    }
    uint32_t GetLastMessageTime() override
    {
        CStandaloneApplicationWindows* host = DesktopHost();
        return host ? host->GetLastMessageTime() : 0;
    }
    bool IsFullscreen() override { return m_Application.m_Renderer->IsFullscreen(); }
    bool IsInputPlayerActive() override
    {
        const SApplicationHooks& hooks = m_Application.m_Hooks;
        // False when no input-player hook is installed.
        return hooks.inputPlayerIsActive && hooks.inputPlayerIsActive();
    }
    void ScreenToClient(plat::SPoint& point) override { Convert(point, &CSystemIntegration::ScreenToClient); }
    void ClientToScreen(plat::SPoint& point) override { Convert(point, &CSystemIntegration::ClientToScreen); }

private:
    CStandaloneApplicationWindows* DesktopHost() const
    {
        return dynamic_cast<CStandaloneApplicationWindows*>(m_Application.m_SystemIntegration);
    }
    void Convert(plat::SPoint& point, void (CSystemIntegration::*convert)(CPoint&))
    {
        // Without a system integration the point is left unconverted.
        if (!m_Application.m_SystemIntegration)
            return;
        CPoint p(point.x, point.y);
        (m_Application.m_SystemIntegration->*convert)(p);
        point = plat::SPoint{p.x, p.y};
    }

    CApplication& m_Application;
};

// What the widgets ask of the application: the window on top and the design size. Game time and
// interface sounds keep the host's own answers (the time system and the audio manager).
class CApplication::CGuiLink : public mv::gui::CGuiHost
{
public:
    explicit CGuiLink(CApplication& application) : m_Application(application) {}

    boost::intrusive_ptr<mv::gui::CBaseWindow> GetTopWindow() override
    {
        return m_Application.GetTopWindow();
    }
    CPoint GetDesignSize() override { return m_Application.m_Renderer->GetSourceSize(); }

private:
    CApplication& m_Application;
};

CApplication::CApplication()
    : m_Settings(std::make_unique<CSettings>()),
      m_ResourceDeclarations(std::make_unique<CResourceDeclarations>()),
      m_Renderer(std::make_unique<mv::graphics::CRenderer>()),
      m_InputRouter(std::make_unique<mv::gui::CInputRouter>()),
      m_RendererLink(std::make_unique<CRendererLink>(*this)),
      m_InputLink(std::make_unique<CInputLink>(*this)), m_GuiLink(std::make_unique<CGuiLink>(*this)),
      m_FpsCounter(std::make_unique<CFpsCounter>())
{
    // The string table, the packs and the user-data folder speak before Init opens the log.
    CLog::Instance().HoldUntilOpen();
    // The hosts are linked before anything else, so the renderer, the input router and the widgets
    // can call back from the start; the destructor unlinks them.
    m_Renderer->SetHost(m_RendererLink.get());
    m_InputRouter->SetHost(m_InputLink.get());
    mv::gui::SetGuiHost(m_GuiLink.get());
    plat::SetProcessDpiAware();
    SeedRand(s_RandomSeed != 0 ? s_RandomSeed : static_cast<unsigned>(std::time(nullptr)));
    s_Application = this;
    // The string table must load before ReadConfiguration, which resolves the company, product and
    // title through it.
    StringTable::Instance().Load();
    ReadConfiguration();
    // Needs the company and product from ReadConfiguration, and must come before
    // SetCrashDumpFolder, which takes the path built here.
    MakeUserDataFolder();
    mv::diag::SetCrashDumpFolder(m_UserDataPath);
}

CApplication::~CApplication()
{
    // The qualified call runs this class's Shutdown; it returns at once if shutdown has already
    // run.
    CApplication::Shutdown();
    // The clock outlives the application: a pause made here is given back.
    if (m_TimePausedByDeactivation)
        GetTimeSystem().Pause(false);
    Log(1, "app destroyed");
    CLog::Instance().Flush();
    // The renderer must not call back into a destroyed application.
    m_Renderer->SetHost(nullptr);
    m_InputRouter->SetHost(nullptr);
    // The global GUI host is cleared only while it is still this application's link, so a host
    // installed by someone else stays.
    if (&mv::gui::GetGuiHost() == m_GuiLink.get())
        mv::gui::SetGuiHost(nullptr);
    if (s_Application == this)
        s_Application = nullptr;
}

CApplication* CApplication::GetInstance()
{
    return s_Application;
}

void CApplication::SetRandomSeed(unsigned seed)
{
    s_RandomSeed = seed;
}

void CApplication::ReadConfiguration()
{
    m_Settings->LoadXml("game.xml");
    const SettingsGroupPtr settings = m_Settings->GetChild("settings", true);
    settings->ReadInt("debug", m_DebugLevel);
    settings->ReadInt("version", m_Version);
    settings->ReadWString("full_version", m_FullVersion);
    const StringTable& strings = StringTable::Instance();
    m_Company = strings.Substitute(settings->GetAttribute("company").c_str());
    m_Product = strings.Substitute(settings->GetAttribute("product").c_str());
    m_WindowTitle = strings.Substitute(settings->GetAttribute("window_title").c_str());
    // An explicit window_title wins. Otherwise full_version is appended to the product. Otherwise
    // m_Version is split into major and minor: 105 gives "1.5", 1203 gives "12.3" and 150 gives
    // "1.50".
    if (!m_WindowTitle.empty())
        return;
    if (!m_FullVersion.empty())
    {
        m_WindowTitle = m_Product + u" " + m_FullVersion;
        return;
    }
    char16_t version[32];
    FormatWide(version, 32, u"%i.%i", static_cast<int>(m_Version / 100), static_cast<int>(m_Version % 100));
    m_WindowTitle = m_Product + u" " + version;
}

void CApplication::MakeUserDataFolder()
{
    const std::u16string appData = Utf8ToWide(plat::GetAppDataFolder());
    m_UserDataPath = AppendPath(AppendPath(appData, m_Company), m_Product);
    // New folders are the user's alone; nobody else is given access to the player's files.
    if (!PathExists(m_UserDataPath) && !MakeDirectories(m_UserDataPath.c_str()))
        CLog::Instance().Write("app", 3, "cannot create the user-data folder %s",
                               WideToUtf8(m_UserDataPath).c_str());
    // A folder left open to all (by hand or an older version) is closed too.
    plat::MakeFolderPrivate(ToDiskPath(m_UserDataPath.c_str()));
}

void CApplication::OpenLog()
{
    // The log file lives in the user-data folder, so it needs the path MakeUserDataFolder built in
    // the constructor.
    CLog::Instance().Open(WideToUtf8(AppendPath(m_UserDataPath, kLogFileName)));
    Log(1, "app created");
}

bool CApplication::Init()
{
    // A second instance must not open (and so truncate) the log of the running one: the check
    // comes before the log.
    if (m_SystemIntegration && !m_SystemIntegration->CheckSingleInstance())
    {
        // Lets main tell that the start failed only because the running copy took over, so the
        // exit status can still report success.
        m_HandedToRunningInstance = true;
        return false;
    }
    OpenLog();
    Log(1, "app init...");
    m_Renderer->EnumDisplayModes();
    mv::gui::CWidgetFactory::Instance().RegisterStandardWidgets();
    bool allOnDemand = true;
    // all_on_demand defaults to true. It is read before the integration starts but applied to
    // textures and sounds only after the integration's Init succeeds.
    m_Settings->GetChild("settings", true)->ReadBool("all_on_demand", allOnDemand);
    // A missing integration counts as a failed start; the log is already open, so the error is
    // written there.
    if (!m_SystemIntegration || !m_SystemIntegration->Init())
    {
        Log(3, "error in m_SystemIntegration->Init");
        return false;
    }
    if (m_Hooks.textureManagerSetAllOnDemand)
        m_Hooks.textureManagerSetAllOnDemand(allOnDemand);
    if (m_Hooks.audioManagerSetPreloadSounds)
        m_Hooks.audioManagerSetPreloadSounds(allOnDemand);
    if (m_Hooks.audioManagerSetDebugLevel)
        m_Hooks.audioManagerSetDebugLevel(m_DebugLevel);
    // The thread pool exists only after a successful Init; Shutdown destroys it.
    mv::mt::CThreadPool::Create();
    Log(1, "app init complete...");
    return true;
}

void CApplication::Run()
{
    if (m_SystemIntegration)
        m_SystemIntegration->Run();
}

void CApplication::Quit()
{
    // OnQuit runs before the host is asked to leave its loop.
    OnQuit();
    if (m_SystemIntegration)
        m_SystemIntegration->RequestQuit();
}

void CApplication::Load()
{
    Log(1, "loading...");
    m_State = StateLoading;
    DoLoad();
    // If Shutdown ran during DoLoad, the state stays StateShutDown instead of becoming
    // StateLoaded.
    if (m_State != StateShutDown)
        m_State = StateLoaded;
    Log(1, "loading complete");
}

void CApplication::DoLoad()
{
    Log(0, "CApplication::DoLoad() start");
    m_ReservedCounters[0] = 0;
    m_ReservedCounters[1] = 0;
    Log(0, "CApplication::DoLoad() end");
}

void CApplication::Tick()
{
    // While inactive, each tick sleeps 50 ms and then returns, unless loading is under way in
    // either loading state; loading therefore keeps going in the background.
    if (!IsActive())
    {
        mv::mt::Sleep(kInactiveSleepMs);
        if (m_State != StateLoading && m_State != StateLoadingInactive)
            return;
    }
    // Every update waits for the frame timer first, which paces the loop.
    CFrameTimer::Instance().Wait();
    if (m_Hooks.inputPlayerUpdate)
        m_Hooks.inputPlayerUpdate(m_InputRouter.get());
    m_FpsCounter->Tick();
    m_InputRouter->Update();
    GetTimeSystem().Update();
    if (m_Hooks.audioManagerUpdate)
        m_Hooks.audioManagerUpdate();
    if (m_Hooks.textureManagerUpdatePreload)
        m_Hooks.textureManagerUpdatePreload();
    Update();
    // The cursor hook runs only while the cursor is inside the client area. The cursor is first
    // taken from screen to client coordinates, then tested against the client rectangle.
    if (m_SystemIntegration && m_Hooks.cursorManagerUpdate)
    {
        CPoint cursor;
        m_SystemIntegration->GetCursorPos(cursor);
        m_SystemIntegration->ScreenToClient(cursor);
        CRect client;
        m_SystemIntegration->GetClientRect(client);
        if (client.Contains(cursor.x, cursor.y))
            m_Hooks.cursorManagerUpdate();
    }
    // A shutdown requested during the frame runs at its end, after all updates.
    if (m_ShutdownRequested)
        Shutdown();
}

void CApplication::RenderFrame()
{
    // A pending window mode is applied even without focus; only minimization holds it back.
    if (!m_Minimized)
        m_Renderer->ApplyPendingWindowMode();
    // Nothing is drawn once shut down, while minimized or without focus. A failed BeginFrame skips
    // EndFrame too.
    if (m_ShutDown || m_Minimized || !m_Focused)
        return;
    if (!m_Renderer->BeginFrame())
        return;
    Render(*m_Renderer);
    if (m_Hooks.inputPlayerRenderMarkers)
        m_Hooks.inputPlayerRenderMarkers();
    if (m_Hooks.inputRecorderRenderMarkers)
        m_Hooks.inputRecorderRenderMarkers();
    if (IsActive() && m_Hooks.cursorManagerRender)
        m_Hooks.cursorManagerRender();
    // The letterbox is drawn after the game, the markers and the cursor, and just before EndFrame.
    DrawLetterbox();
    m_Renderer->EndFrame();
}

void CApplication::Render(mv::graphics::CRenderer& renderer)
{
    m_InputRouter->Render(&renderer);
}

void CApplication::DrawLetterbox()
{
    const CPointF offset = m_Renderer->GetAspectOffset();
    const CPointF scale = m_Renderer->GetAspectK();
    uint32_t designWidth = 0, designHeight = 0;
    m_Renderer->GetSourceSize(designWidth, designHeight);
    const float width = static_cast<float>(designWidth);
    const float height = static_cast<float>(designHeight);
    const CColor black(0xFF000000u);
    if (offset.x > 0.0f)
    {
        // The offset is in window pixels and the scale maps design units to window pixels, so the
        // quotient is the bar width in design units: an offset of 160 at scale 1.5 gives about
        // 106.7. One bar starts at -bar and one at the design width. Side bars take precedence
        // when both offsets are positive.
        const float bar = offset.x / scale.x;
        m_Renderer->FillQuad(CQuad(-bar, 0.0f, bar, height), black);
        m_Renderer->FillQuad(CQuad(width, 0.0f, bar, height), black);
    }
    else if (offset.y > 0.0f)
    {
        const float bar = offset.y / scale.y;
        m_Renderer->FillQuad(CQuad(0.0f, -bar, width, bar), black);
        m_Renderer->FillQuad(CQuad(0.0f, height, width, bar), black);
    }
}

bool CApplication::SetScreenMode(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height)
{
    // A request for the desktop size (0 x 0) is no window size to come back to later.
    if (width != 0 && height != 0)
    {
        m_RequestedWidth = width;
        m_RequestedHeight = height;
    }
    return ChangeScreenMode(fullScreen, is32Bit, width, height);
}

bool CApplication::MatchDisplayMode(const std::vector<mv::graphics::DisplayMode>& modes, uint32_t& width,
                                    uint32_t& height, bool& is32Bit)
{
    // Returns false only for an empty list; otherwise width, height and depth end up describing a
    // mode from the list.
    if (modes.empty())
        return false;
    bool otherDepthOnly = false;
    bool found = false;
    for (const mv::graphics::DisplayMode& mode : modes)
    {
        // A mode with width and height swapped also counts: asking for 768x1024 matches a 1024x768
        // mode, and width and height keep the values asked for.
        const bool sameSize =
            (mode.width == width && mode.height == height) || (mode.width == height && mode.height == width);
        if (!sameSize)
            continue;
        found = true;
        // An exact depth match returns at once. A size found only at the other depth flips is32Bit
        // after the loop.
        if ((mode.is32Bit != 0) == is32Bit)
            return true;
        otherDepthOnly = true;
    }
    if (found)
    {
        if (otherDepthOnly)
            is32Bit = !is32Bit;
        return true;
    }
    // No mode has this size, so the last mode in the list is used, whatever its size.
    const mv::graphics::DisplayMode& last = modes.back();
    width = last.width;
    height = last.height;
    is32Bit = last.is32Bit != 0;
    return true;
}

void CApplication::ChooseFullScreenMode(bool desktopSize, uint32_t& width, uint32_t& height, bool& is32Bit)
{
    const std::vector<mv::graphics::DisplayMode>& modes = m_Renderer->GetDisplayModes();
    // Kept so the log can tell whether the mode asked for was replaced by a fallback.
    const uint32_t askedWidth = width, askedHeight = height;
    // The full-screen window covers the desktop at the desktop's own mode: a known desktop size
    // is the size, whatever the list of modes says (it may lack the desktop's, or be empty).
    if (desktopSize && width != 0 && height != 0)
    {
        CLog::Instance().Write("app", 1, "full screen %ux%u: the desktop's size (%zu display modes listed)",
                               width, height, modes.size());
        return;
    }
    if (!MatchDisplayMode(modes, width, height, is32Bit))
    {
        // Without any listed mode the requested size is kept: the desktop full screen scales it.
        CLog::Instance().Write("app", 1, "full screen %ux%u: the size asked for, no display modes listed",
                               width, height);
        return;
    }
    if (width == askedWidth && height == askedHeight)
        CLog::Instance().Write("app", 1, "full screen %ux%u: a listed display mode", width, height);
    else
        CLog::Instance().Write(
            "app", 1,
            "full screen %ux%u: the last listed display mode, as %ux%u is not among the %zu "
            "listed",
            width, height, askedWidth, askedHeight, modes.size());
}

bool CApplication::ChangeScreenMode(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height)
{
    OnScreenModeChanging(fullScreen, is32Bit, width, height);
    // The old values are captured to tell whether the switch changed anything. The return value
    // means that change, not success: a successful switch to identical settings returns false.
    const uint32_t oldWidth = m_Renderer->GetWidth();
    const uint32_t oldHeight = m_Renderer->GetHeight();
    const bool old32Bit = m_Renderer->Is32Bit();
    const bool oldFullScreen = m_Renderer->IsFullscreen();
    const bool desktopSize = width == 0 || height == 0;
    // A 0 x 0 request becomes the desktop's resolution, forced to 32-bit full screen.
    if (desktopSize && m_SystemIntegration)
    {
        m_SystemIntegration->GetDesktopResolution(width, height);
        is32Bit = true;
        fullScreen = true;
    }
    if (fullScreen)
        ChooseFullScreenMode(desktopSize, width, height, is32Bit);
    // The clock is paused across the switch and resumed afterwards, whether or not the switch
    // succeeded.
    GetTimeSystem().Pause(true);
    if (!fullScreen)
    {
        // Only windowed sizes are fitted to the work area; full screen keeps the mode chosen
        // above.
        const CRect fitted = FitWindowToWorkArea(width, height);
        width = static_cast<uint32_t>(fitted.width);
        height = static_cast<uint32_t>(fitted.height);
    }
    Log(1, "change screen mode...");
    bool changed = false;
    // The host window changes first, and the renderer only if the host succeeded.
    if (m_SystemIntegration && m_SystemIntegration->SetWindowMode(fullScreen, is32Bit, width, height) &&
        m_Renderer->SetScreenMode(fullScreen, is32Bit, width, height))
    {
        changed = m_Renderer->GetWidth() != oldWidth || m_Renderer->GetHeight() != oldHeight ||
                  m_Renderer->Is32Bit() != old32Bit || m_Renderer->IsFullscreen() != oldFullScreen;
        Log(1, "screen mode changed");
        if (changed)
            OnScreenModeChanged(fullScreen, is32Bit, width, height);
    }
    GetTimeSystem().Pause(false);
    // Afterwards the window counts as not minimized, activity is recomputed and the cursor clip is
    // reapplied to the new viewport.
    m_Minimized = false;
    UpdateActiveState();
    ClipCursorToViewport();
    Log(1, "change screen mode complete");
    return changed;
}

CRect CApplication::FitWindowToWorkArea(uint32_t width, uint32_t height)
{
    if (!m_SystemIntegration)
        return CRect(0, 0, static_cast<int>(width), static_cast<int>(height));
    CRect outer(0, 0, static_cast<int>(width), static_cast<int>(height));
    m_SystemIntegration->AdjustWindowSize(outer);
    float dpiX = 0.0f, dpiY = 0.0f;
    plat::GetDisplayDpi(dpiX, dpiY);
    // Sizes go from logical pixels (96 dpi) to physical ones: at 144 dpi a 1024x768 request
    // becomes 1536x1152.
    const double scaleX = dpiX / kStandardDpi;
    const double scaleY = dpiY / kStandardDpi;
    outer.width = static_cast<int>(outer.width * scaleX);
    outer.height = static_cast<int>(outer.height * scaleY);
    int w = static_cast<int>(width * scaleX);
    int h = static_cast<int>(height * scaleY);
    CRect work;
    m_SystemIntegration->GetWorkArea(work);
    // An unknown work area leaves nothing to fit into.
    if (work.width <= 0 || work.height <= 0 || (outer.width <= work.width && outer.height <= work.height))
        return CRect(0, 0, w, h);
    const int borderWidth = outer.width - w;
    const int borderHeight = outer.height - h;
    // The frame size is what AdjustWindowSize added, and the margin is scaled like the sizes. With
    // a frame of 16 by 39 at 96 dpi and a 1366x728 work area, the client room is 1366-16-15 = 1335
    // by 728-39-15 = 674.
    const int fittedWidth = static_cast<int>(work.width - borderWidth - kWorkAreaMargin * scaleX);
    const int fittedHeight = static_cast<int>(work.height - borderHeight - kWorkAreaMargin * scaleY);
    // A work area smaller than the window frame cannot hold any window: keep the size asked for.
    if (fittedWidth <= 0 || fittedHeight <= 0)
        return CRect(0, 0, w, h);
    w = fittedWidth;
    h = fittedHeight;
    uint32_t designWidth = 0, designHeight = 0;
    m_Renderer->GetSourceSize(designWidth, designHeight);
    // Without a design size there is no aspect to keep.
    if (designWidth == 0 || designHeight == 0)
        return CRect(0, 0, w, h);
    const double designAspect = static_cast<double>(designWidth) / designHeight;
    // The relatively longer side shrinks to the design aspect: 1335x674 with a 1024x768 design
    // gives 898x674.
    if (static_cast<double>(w) / h > designAspect)
        w = static_cast<int>(h * designAspect);
    else
        h = static_cast<int>(w / designAspect);
    return CRect(0, 0, w, h);
}

void CApplication::SetFrameRate(uint32_t rate)
{
    CFrameTimer::Instance().SetRate(rate);
}

void CApplication::SetRootWindow(const WindowPtr& window)
{
    m_InputRouter->SetRootWindow(window);
}

CApplication::WindowPtr CApplication::GetRootWindow() const
{
    return m_InputRouter->GetRootWindow();
}

CApplication::WindowPtr CApplication::GetTopWindow() const
{
    WindowPtr window = GetRootWindow();
    // Follows the popup chain to its last window, which counts as the top.
    while (window && window->GetPopup())
        window = window->GetPopup();
    return window;
}

void CApplication::PauseByApplication(bool pause)
{
    if (m_Hooks.audioManagerPauseAll)
        m_Hooks.audioManagerPauseAll(pause);
    if (m_Hooks.flashPauseAll)
        m_Hooks.flashPauseAll(pause);
    // The flag lets UpdateActiveState and HandleSize pause or resume only when the state actually
    // changes.
    m_PausedByApplication = pause;
}

void CApplication::UpdateActiveState()
{
    // Active means focused, not minimized and the session unlocked; nothing happens while that
    // value is unchanged.
    const bool active = m_Focused && !m_Minimized && !m_SessionLocked;
    if (active == m_Active)
        return;
    m_Active = active;
    // A deactivation while loading leaves the clock running; only a pause made here is resumed,
    // so a resume never undoes somebody else's pause.
    if (!active && m_State != StateLoading)
    {
        GetTimeSystem().Pause(true);
        m_TimePausedByDeactivation = true;
    }
    else if (active && m_TimePausedByDeactivation)
    {
        GetTimeSystem().Pause(false);
        m_TimePausedByDeactivation = false;
    }
    if (active)
    {
        // Loading that was held back as inactive goes on as normal loading.
        if (m_State == StateLoadingInactive)
            m_State = StateLoading;
        ClipCursorToViewport();
        if (m_PausedByApplication)
            PauseByApplication(false);
    }
    else
    {
        // Only full-screen loading is marked inactive; Tick lets both loading states through
        // anyway.
        if (m_Renderer->IsFullscreen() && m_State == StateLoading)
            m_State = StateLoadingInactive;
        // On deactivation the mouse capture is released and the system cursor is unclipped and
        // shown.
        m_InputRouter->ReleaseCapture();
        if (m_SystemIntegration)
        {
            m_SystemIntegration->ClipCursor(nullptr);
            m_SystemIntegration->ShowSystemCursor(true);
        }
        if (!m_PausedByApplication)
            PauseByApplication(true);
    }
    // OnActivate is told last, after all pausing and cursor handling, so an override sees the new
    // state.
    OnActivate(active);
}

void CApplication::ClipCursorToViewport()
{
    // Does nothing unless SetCursorClip has enabled clipping.
    if (!m_CursorClipEnabled || !m_SystemIntegration)
        return;
    const CPointF scale = m_Renderer->GetAspectK();
    const CPointF offset = m_Renderer->GetAspectOffset();
    const CRect& clip = m_CursorClipRect;
    // The design-space rectangle is mapped to client pixels with scale and offset, then to the
    // screen. For example, clip 0,0,1024,768 at scale 1.5 and offset 160,0 gives client corners
    // 160,0 and 1696,1152.
    CPoint topLeft(static_cast<int>(clip.x * scale.x + offset.x),
                   static_cast<int>(clip.y * scale.y + offset.y));
    CPoint bottomRight(static_cast<int>((clip.x + clip.width) * scale.x + offset.x),
                       static_cast<int>((clip.y + clip.height) * scale.y + offset.y));
    m_SystemIntegration->ClientToScreen(topLeft);
    m_SystemIntegration->ClientToScreen(bottomRight);
    const CRect screen(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    m_SystemIntegration->ClipCursor(&screen);
}

void CApplication::SetCursorClip(bool enable, const CRect& rect)
{
    m_CursorClipEnabled = enable;
    // The rectangle is kept, in design coordinates, for the re-clips made on activation, window
    // moves and mode changes.
    m_CursorClipRect = rect;
    if (enable)
        ClipCursorToViewport();
    else if (m_SystemIntegration)
        m_SystemIntegration->ClipCursor(nullptr);
}

void CApplication::NotifyHost(uint32_t id, bool flag)
{
    if (m_SystemIntegration)
        m_SystemIntegration->NotifyHost(id, flag);
}

bool CApplication::QueryHost(uint32_t id)
{
    if (m_SystemIntegration)
        m_SystemIntegration->QueryHost(id);
    return true;
}

CTimeSystem& CApplication::GetTimeSystem()
{
    return CTimeSystem::Instance();
}

mv::graphics::CTextureManager& CApplication::GetTextureManager()
{
    return mv::graphics::CTextureManager::Instance();
}

CFontManager& CApplication::GetFontManager()
{
    return CFontManager::Instance();
}

mv::sound::CAudioManager& CApplication::GetAudioManager()
{
    return mv::sound::CAudioManager::Instance();
}

void CApplication::GetWindowSize(uint32_t& width, uint32_t& height) const
{
    // The last size asked for, not the renderer's; requests for the desktop size never overwrite
    // it.
    width = m_RequestedWidth;
    height = m_RequestedHeight;
}

void CApplication::SetFocused(bool focused)
{
    if (focused == m_Focused)
        return;
    m_Focused = focused;
    UpdateActiveState();
}

void CApplication::SetMinimized(bool minimized)
{
    if (minimized == m_Minimized)
        return;
    m_Minimized = minimized;
    UpdateActiveState();
}

void CApplication::HandleSize(uint32_t wParam)
{
    // Minimization pauses or resumes through PauseByApplication right away. m_Minimized is already
    // updated, so the UpdateActiveState below sees the new value and, thanks to the pause flag,
    // does not pause twice.
    const bool minimized = wParam == plat::SIZE_MINIMIZED;
    if (minimized != m_Minimized)
    {
        m_Minimized = minimized;
        if (minimized && !m_PausedByApplication)
            PauseByApplication(true);
        else if (!minimized && m_PausedByApplication)
            PauseByApplication(false);
    }
    UpdateActiveState();
}

bool CApplication::HandleReplayKey(uint32_t virtualKey)
{
    // Only Ctrl+Alt together with P or F1 is taken. The key counts as consumed even when no replay
    // hook is installed.
    if ((virtualKey != kVirtualKeyP && virtualKey != kVirtualKeyF1) || !IsKeyDown(plat::VK_MENU) ||
        !IsKeyDown(plat::VK_CONTROL))
        return false;
    // Toggles replay: a running player is stopped, otherwise the "replay" recording is loaded and
    // started.
    if (m_Hooks.inputPlayerIsActive && m_Hooks.inputPlayerIsActive())
    {
        if (m_Hooks.inputPlayerStop)
            m_Hooks.inputPlayerStop();
    }
    else if (m_Hooks.inputPlayerLoadAndStart)
        m_Hooks.inputPlayerLoadAndStart("replay");
    return true;
}

void CApplication::OnWindowMessage()
{
    if (!m_SystemIntegration)
        return;
    CSystemIntegration& host = *m_SystemIntegration;
    SWindowMessage& message = host.GetCurrentMessage();
    // After shutdown, every message goes straight to the default handler.
    if (m_ShutDown)
    {
        host.CallDefaultHandler();
        return;
    }
    switch (message.message)
    {
    case plat::WM_MOVE:
        // Only windowed moves re-clip the cursor.
        if (!m_Renderer->IsFullscreen())
            ClipCursorToViewport();
        break;
    case plat::WM_SIZE:
        // The game never maximizes: the window is put back instead.
        if (message.wParam == plat::SIZE_MAXIMIZED)
        {
            // Returns without the default handler; the posted restore brings the window back.
            host.PostWindowMessage(plat::WM_SYSCOMMAND, plat::SC_RESTORE, 0);
            return;
        }
        HandleSize(message.wParam);
        break;
    case plat::WM_CLOSE:
    case plat::WM_QUIT:
    case plat::WM_ENDSESSION:
        // Close, quit and end of session all leave by the same Quit path.
        Quit();
        break;
    case plat::WM_SETCURSOR:
        if (m_Hooks.cursorManagerRefresh)
            m_Hooks.cursorManagerRefresh();
        break;
    case plat::WM_ACTIVATEAPP:
        // Activation and session-lock messages are answered with 0 and are neither routed to the
        // input router nor passed to the default handler.
        m_Focused = message.wParam != 0;
        UpdateActiveState();
        message.result = 0;
        return;
    case plat::WM_WTSSESSION_CHANGE:
        m_SessionLocked = message.wParam == plat::WTS_SESSION_LOCK;
        UpdateActiveState();
        message.result = 0;
        return;
    case plat::WM_SYSCOMMAND:
        // The keyboard system-menu command returns before the default handler.
        if (message.wParam == plat::SC_KEYMENU)
            return;
        break;
    case plat::WM_KEYDOWN:
        // A consumed replay key is answered with 1 and kept from the input router and the default
        // handler.
        if (HandleReplayKey(message.wParam))
        {
            message.result = 1;
            return;
        }
        break;
    default:
        break;
    }
    // Input reaches the router only while the application is active. Every message that did not
    // return above then goes to the default handler.
    if (IsActive())
        m_InputRouter->HandleMessage(message.window, message.message, message.wParam, message.lParam);
    host.CallDefaultHandler();
}

void CApplication::Shutdown()
{
    // Runs once: the destructor calls it again, and later calls return here.
    if (m_ShutDown)
        return;
    Log(0, "shutdown...");
    // The state becomes StateShutDown first, so Load keeps that state when a shutdown happens
    // during DoLoad.
    m_State = StateShutDown;
    m_InputRouter->Clear();
    if (m_Hooks.audioManagerShutdown)
        m_Hooks.audioManagerShutdown();
    m_Renderer->ReleaseDeviceObjects(false);
    if (m_SystemIntegration)
    {
        m_SystemIntegration->Shutdown();
        // The cursor clip is released after the host has shut down.
        m_SystemIntegration->ClipCursor(nullptr);
    }
    CFrameTimer::Instance().Stop();
    mv::mt::CThreadPool::Destroy();
    m_ShutDown = true;
    Log(1, "shutdown complete...");
}

} // namespace mv::core
