#pragma once

#include "core/Rect.h"
#include "graphics/DisplayMode.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mv::graphics
{
class CRenderer;
class CTextureManager;
} // namespace mv::graphics

namespace mv::sound
{
class CAudioManager;
}

namespace mv::gui
{
class CBaseWindow;
class CInputRouter;
} // namespace mv::gui

namespace mv::core
{

class CFontManager;
class CFpsCounter;
class CResourceDeclarations;
class CSettings;
class CSystemIntegration;
class CTimeSystem;

// The per-frame and activation calls into engine services that are built on top of the core
// (texture and audio managers, Flash movies, the cursor manager, input replay). Each service
// installs its own entries; an empty entry does nothing, an empty query answers false.
struct SApplicationHooks
{
    // Init, with the "all_on_demand" setting.
    std::function<void(bool)> textureManagerSetAllOnDemand;
    std::function<void(bool)> audioManagerSetPreloadSounds;
    // Init, with the "debug" level (3 and above writes sound statistics).
    std::function<void(int)> audioManagerSetDebugLevel;
    // Shutdown, after the root windows are gone: every sound stops and the device closes.
    std::function<void()> audioManagerShutdown;
    // Once per tick, in this order.
    std::function<void()> audioManagerUpdate;
    std::function<void()> textureManagerUpdatePreload;
    // Deactivation and minimizing pause (true) and resume (false).
    std::function<void(bool)> audioManagerPauseAll;
    std::function<void(bool)> flashPauseAll;
    // Apply the current cursor (each tick while the mouse is over the client area), re-apply it
    // (when the system asks for the cursor) and draw it (each frame while active).
    std::function<void()> cursorManagerUpdate;
    std::function<void()> cursorManagerRefresh;
    std::function<void()> cursorManagerRender;
    // Recorded input: replay what is due, draw the markers, and the Alt+Ctrl+P toggle.
    std::function<void(mv::gui::CInputRouter*)> inputPlayerUpdate;
    std::function<void()> inputPlayerRenderMarkers;
    std::function<void()> inputRecorderRenderMarkers;
    std::function<bool()> inputPlayerIsActive;
    std::function<void()> inputPlayerStop;
    // Loads the recording file and starts replaying it.
    std::function<void(const char*)> inputPlayerLoadAndStart;
};

// The spine of the engine: one object per process that owns the settings root, the renderer, the
// input router and the frame counter, reads "game.xml", makes the user-data folder and the log,
// and drives the main loop through a platform host. The game derives its application from it and
// customises it through the virtual operations. Main thread only.
class CApplication
{
public:
    using WindowPtr = boost::intrusive_ptr<mv::gui::CBaseWindow>;

    // The log's file in the user-data folder.
    static constexpr const char16_t* kLogFileName = u"log.mvlog";

    enum EState : uint32_t
    {
        StateCreated = 0,
        StateLoading = 1,
        StateLoadingInactive = 2,
        StateLoaded = 3,
        StateShutDown = 4
    };

    CApplication();
    virtual ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // --- Hooks of the game ---
    virtual bool Init();
    virtual void Shutdown();
    // Init declined because another instance runs and was woken instead: nothing failed.
    bool IsHandedToRunningInstance() const { return m_HandedToRunningInstance; }
    // Before the host is told to quit; the game saves here.
    virtual void OnQuit() {}
    virtual void OnReservedHook() {}
    // Handles the host's current message.
    virtual void OnWindowMessage();
    virtual void OnScreenModeChanged(bool, bool, uint32_t, uint32_t) {}
    virtual void OnScreenModeChanging(bool, bool, uint32_t, uint32_t) {}
    virtual void OnActivate(bool) {}
    virtual void Render(mv::graphics::CRenderer& renderer);
    virtual void Update() {}
    virtual void DoLoad();

    // The process's application: the one constructed last and not yet destroyed.
    static CApplication* GetInstance();
    // The seed that applications built from now on start the random generator with, in place of
    // the clock's, so that runs repeat; 0 goes back to the clock.
    static void SetRandomSeed(unsigned seed);

    void SetSystemIntegration(CSystemIntegration* host) { m_SystemIntegration = host; }
    void Run();
    void Quit();
    void Load();
    void Tick();
    void RenderFrame();

    bool SetScreenMode(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height);
    // True when the renderer's mode changed.
    bool ChangeScreenMode(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height);
    // Full screen: the listed mode for the requested size (either orientation), preferring the
    // requested depth; width, height and the depth flag are changed to the mode found. No match:
    // the last listed mode. False (nothing changed) when the list is empty.
    static bool MatchDisplayMode(const std::vector<mv::graphics::DisplayMode>& modes, uint32_t& width,
                                 uint32_t& height, bool& is32Bit);
    // The client size to ask for in windowed mode, shrunk to the work area (design aspect kept)
    // when the window would not fit: (0, 0, w, h).
    CRect FitWindowToWorkArea(uint32_t width, uint32_t height);
    void SetFrameRate(uint32_t rate);

    // The window becomes the GUI root at the router's next Update.
    void SetRootWindow(const WindowPtr& window);
    WindowPtr GetRootWindow() const;
    // The innermost open popup above the root window (the root itself when it has none).
    WindowPtr GetTopWindow() const;

    void UpdateActiveState();
    bool IsActive() const { return !m_Minimized && m_Focused; }
    void ClipCursorToViewport();
    void SetCursorClip(bool enable, const CRect& rect);
    bool IsShutDown() const { return m_ShutDown; }
    void RequestShutdown() { m_ShutdownRequested = true; }
    void NotifyHost(uint32_t id, bool flag);
    bool QueryHost(uint32_t id);

    // --- Accessors ---
    mv::graphics::CRenderer& GetRenderer() { return *m_Renderer; }
    mv::gui::CInputRouter& GetInputRouter() { return *m_InputRouter; }
    CSettings& GetSettings() { return *m_Settings; }
    CResourceDeclarations& GetResourceDeclarations() { return *m_ResourceDeclarations; }
    CSystemIntegration* GetSystemIntegration() const { return m_SystemIntegration; }
    const std::u16string& GetUserDataPath() const { return m_UserDataPath; }
    int GetDebugLevel() const { return m_DebugLevel; }
    const std::u16string& GetWindowTitle() const { return m_WindowTitle; }
    const std::u16string& GetProduct() const { return m_Product; }
    const std::u16string& GetCompany() const { return m_Company; }
    uint32_t GetVersion() const { return m_Version; }
    void GetWindowSize(uint32_t& width, uint32_t& height) const;
    uint32_t GetState() const { return m_State; }
    const CFpsCounter& GetFpsCounter() const { return *m_FpsCounter; }
    SApplicationHooks& GetHooks() { return m_Hooks; }
    // The process's engine services.
    static CTimeSystem& GetTimeSystem();
    static mv::graphics::CTextureManager& GetTextureManager();
    static CFontManager& GetFontManager();
    static mv::sound::CAudioManager& GetAudioManager();

private:
    friend class CSystemIntegration;
    class CRendererLink;
    class CInputLink;
    class CGuiLink;

    void ReadConfiguration();
    void MakeUserDataFolder();
    void OpenLog();
    void PauseByApplication(bool pause);
    void DrawLetterbox();
    void HandleSize(uint32_t wParam);
    // The full-screen size: the desktop's when the desktop size was asked for and is known, else the
    // listed mode MatchDisplayMode finds (the size asked for when none is listed). Logs why.
    void ChooseFullScreenMode(bool desktopSize, uint32_t& width, uint32_t& height, bool& is32Bit);
    bool HandleReplayKey(uint32_t virtualKey);
    void SetFocused(bool focused);
    void SetMinimized(bool minimized);

    uint32_t m_State = StateCreated;
    bool m_HandedToRunningInstance = false;
    std::u16string m_Company;
    std::u16string m_Product;
    uint32_t m_Version = 0;
    std::u16string m_FullVersion;
    std::u16string m_WindowTitle;
    std::unique_ptr<CSettings> m_Settings;
    std::unique_ptr<CResourceDeclarations> m_ResourceDeclarations;
    CSystemIntegration* m_SystemIntegration = nullptr;
    std::unique_ptr<mv::graphics::CRenderer> m_Renderer;
    std::unique_ptr<mv::gui::CInputRouter> m_InputRouter;
    std::unique_ptr<CRendererLink> m_RendererLink;
    std::unique_ptr<CInputLink> m_InputLink;
    std::unique_ptr<CGuiLink> m_GuiLink;
    bool m_Minimized = false;
    bool m_Focused = true;
    bool m_SessionLocked = false;
    bool m_Active = true;
    bool m_PausedByApplication = false;
    // The time system was paused by a deactivation and awaits its resume.
    bool m_TimePausedByDeactivation = false;
    int m_DebugLevel = 0;
    CRect m_CursorClipRect;
    bool m_CursorClipEnabled = false;
    bool m_ShutDown = false;
    bool m_ShutdownRequested = false;
    std::u16string m_UserDataPath;
    std::unique_ptr<CFpsCounter> m_FpsCounter;
    uint32_t m_ReservedCounters[2] = {0, 0};
    uint32_t m_RequestedWidth = 1024;
    uint32_t m_RequestedHeight = 768;
    SApplicationHooks m_Hooks;
};

} // namespace mv::core
