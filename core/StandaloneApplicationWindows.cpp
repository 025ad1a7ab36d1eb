/*
 * Hosts the application as a standalone program: it owns the main window, its rendering context, a
 * single-instance lock, the cursor state and a queue of posted messages. The message loop takes
 * one message per pass, either a posted one or one from the system, dispatches it through
 * WindowProc, then ticks the application and renders a frame. WindowProc keeps a bounded stack of
 * message records, so nested handlers can read and answer the current message through
 * GetCurrentMessage. Display, setting, paint and related messages are answered here, and the
 * remaining messages for the main window go to the application. The most recently constructed host
 * is reachable through GetInstance.
 */
#include "core/StandaloneApplicationWindows.h"

#include "core/Application.h"
#include "core/Log.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "core/TextConversion.h"
#include "graphics/Renderer.h"
#include "platform/Cursor.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/WindowsMessages.h"

namespace mv::core
{

namespace
{

// Set by the constructor, so the last host built wins; the destructor clears it only if it still
// points at that host.
CStandaloneApplicationWindows* s_Host = nullptr;

// The host ids the application announces at Init.
constexpr uint32_t kFirstHostId = 1;
constexpr uint32_t kLastHostId = 7;

} // namespace

CStandaloneApplicationWindows::CStandaloneApplicationWindows(bool resizable)
    : m_Window(resizable), m_Context(m_Window)
{
    s_Host = this;
    CaptureDesktopMode();
}

CStandaloneApplicationWindows::~CStandaloneApplicationWindows()
{
    if (s_Host == this)
        s_Host = nullptr;
}

CStandaloneApplicationWindows* CStandaloneApplicationWindows::GetInstance()
{
    return s_Host;
}

// If the desktop query fails, the previously captured mode is kept.
void CStandaloneApplicationWindows::CaptureDesktopMode()
{
    plat::SDisplayMode mode;
    if (plat::GetDesktopMode(mode))
        m_DesktopMode = mode;
}

bool CStandaloneApplicationWindows::Init()
{
    if (!plat::InitVideo())
    {
        // The log says why; a display that cannot be opened cannot show a box either.
        plat::ShowMessageBox("Error", "The game cannot open the display.");
        return false;
    }
    m_VideoReady = true;
    if (CApplication* application = CApplication::GetInstance())
    {
        // Announces each id from 1 to 7 inclusive, each with false.
        for (uint32_t id = kFirstHostId; id <= kLastHostId; ++id)
            application->NotifyHost(id, false);
    }
    return true;
}

void CStandaloneApplicationWindows::Run()
{
    RunMessageLoop();
}

void CStandaloneApplicationWindows::RunModal()
{
    RunMessageLoop();
}

bool CStandaloneApplicationWindows::CheckSingleInstance()
{
    CApplication* application = CApplication::GetInstance();
    const std::string product = application ? WideToUtf8(application->GetProduct()) : std::string();
    // With no application or an empty product name, no lock is taken and startup continues.
    if (product.empty())
        return true;
    if (m_SingleInstance.TryAcquire(product))
        return true;
    // A running instance holds the lock: it is woken to raise its window, and this start reports
    // failure.
    plat::CSingleInstance::SendWakeUp(product);
    return false;
}

bool CStandaloneApplicationWindows::SetWindowMode(bool fullScreen, bool, uint32_t width, uint32_t height)
{
    const bool created = m_Window.IsCreated();
    // Remembered before SetMode, so the one-time setup below runs only on the call that first
    // creates the window.
    if (!m_Window.SetMode(fullScreen, static_cast<int>(width), static_cast<int>(height)))
        return false;
    if (!created)
    {
        m_IconSetter.Attach(&m_Window, u"IDI_MAIN_ICON");
        plat::RegisterSessionNotification(m_Window);
        if (CApplication* application = CApplication::GetInstance())
        {
            m_Window.SetTitle(WideToUtf8(application->GetWindowTitle()));
            // The renderer draws through this host's context from the first window creation on.
            application->GetRenderer().SetContext(&m_Context);
        }
    }
    // Applied on every mode change, not only the first.
    m_IconSetter.SetIconic(fullScreen);
    return true;
}

bool CStandaloneApplicationWindows::GetDesktopResolution(uint32_t& width, uint32_t& height)
{
    // Always reports success; if no desktop mode was ever captured, these are whatever
    // m_DesktopMode was initialised to.
    width = m_DesktopMode.width;
    height = m_DesktopMode.height;
    return true;
}

void CStandaloneApplicationWindows::RunMessageLoop()
{
    // Either a break request or a quit ends the loop; m_Break is reset afterwards so the next Run
    // or RunModal starts fresh.
    while (!m_Break && RunOnePass())
    {
    }
    m_Break = false;
}

bool CStandaloneApplicationWindows::RunOnePass()
{
    // After a quit, no more messages are taken and the pass reports the end.
    if (!m_Quit)
        TakeOneMessage();
    if (m_Quit)
        return false;
    if (CApplication* application = CApplication::GetInstance())
    {
        // Every pass ticks and renders, even when no message was waiting.
        TickApplication(*application);
        RenderApplicationFrame(*application);
    }
    return true;
}

void CStandaloneApplicationWindows::TakeOneMessage()
{
    // A second instance started and asked for us.
    if (m_SingleInstance.PollWakeUp())
    {
        CLog::Instance().Write("app", 1, "another start of the game woke it: its window comes to the front");
        m_Window.RestoreAndRaise();
    }
    // Posted messages are handled one per pass, oldest first, before any system message is looked
    // at.
    if (!m_Posted.empty())
    {
        const SWindowMessage posted = m_Posted.front();
        m_Posted.pop_front();
        WindowProc(posted.window, posted.message, posted.wParam, posted.lParam);
        return;
    }
    plat::SMessage message;
    // Until Init has succeeded, system messages are not read at all.
    if (m_VideoReady && m_Window.PeekMessage(message))
    {
        m_LastMessageTime = message.time;
        WindowProc(message.window, message.message, message.wParam, message.lParam);
    }
}

int32_t CStandaloneApplicationWindows::WindowProc(plat::CWindow* window, uint32_t message, uint32_t wParam,
                                                  int32_t lParam)
{
    // Nesting is limited to kMessageRecords records; a deeper message is logged at level 3 and
    // answered with 0.
    if (m_Depth >= kMessageRecords)
    {
        CLog::Instance().Write("app", 3, "message 0x%x dropped: messages nested too deep", message);
        return 0;
    }
    SWindowMessage& record = m_Messages[m_Depth++];
    record = SWindowMessage{window, message, wParam, lParam, 0, 1};
    CApplication* application = CApplication::GetInstance();
    // Messages for other windows, or with no application, get the default handling; for the main
    // window, only messages the host does not consume reach the application.
    if (!window || window != &m_Window || !application)
        CallDefaultHandler();
    else if (!HandleHostMessage(record))
        application->OnWindowMessage();
    record.inHandling = 0;
    --m_Depth;
    // The result is whatever the host, the default handler or the application wrote into the
    // record.
    return record.result;
}

bool CStandaloneApplicationWindows::HandleHostMessage(SWindowMessage& record)
{
    CApplication& application = *CApplication::GetInstance();
    mv::graphics::CRenderer& renderer = application.GetRenderer();
    switch (record.message)
    {
    case plat::WM_DISPLAYCHANGE:
    {
        // The new size is packed into lParam: the low word is the width and the high word is the
        // height, so 1920x1080 arrives as 0x04380780. The wParam value 32 means 32 bits per pixel.
        const uint32_t width = plat::LowWord(static_cast<uint32_t>(record.lParam));
        const uint32_t height = plat::HighWord(static_cast<uint32_t>(record.lParam));
        const bool is32Bit = record.wParam == 32;
        record.result = 1;
        // A notice that matches the renderer's current size and depth changes nothing.
        if (width == renderer.GetWidth() && height == renderer.GetHeight() && is32Bit == renderer.Is32Bit())
            return true;
        CaptureDesktopMode();
        renderer.SetPendingWindowMode(is32Bit);
        return true;
    }
    case plat::WM_SETTINGCHANGE:
    case plat::WM_DWMNCRENDERINGCHANGED:
        // In fullscreen, the message is left to the application.
        if (renderer.IsFullscreen())
            return false;
        renderer.SetPendingWindowMode(renderer.Is32Bit());
        record.result = 1;
        return true;
    case plat::WM_GETMINMAXINFO:
        // The window manager keeps the window's rectangle when it is maximized.
        record.result = 1;
        return true;
    case plat::WM_PAINT:
        RenderApplicationFrame(application);
        record.result = 0;
        return true;
    case plat::WM_ERASEBKGND:
        record.result = 1;
        return true;
    case plat::WM_DWMSENDICONICTHUMBNAIL:
        m_IconSetter.OnSendIconicThumbnail(plat::HighWord(static_cast<uint32_t>(record.lParam)),
                                           plat::LowWord(static_cast<uint32_t>(record.lParam)));
        // Returning false after forwarding to the icon setter lets the application see the message
        // as well.
        return false;
    default:
        return false;
    }
}

SWindowMessage& CStandaloneApplicationWindows::GetCurrentMessage()
{
    // With no message in progress, this gives the first slot, which holds the last top-level
    // message.
    return m_Messages[m_Depth > 0 ? m_Depth - 1 : 0];
}

void CStandaloneApplicationWindows::CallDefaultHandler()
{
    SWindowMessage& record = GetCurrentMessage();
    record.result = 0;
    // The system's own answer that the engine relies on: a restore command puts the window back.
    // A close request does not destroy the window here; the application quits and Shutdown
    // destroys it after the device that draws into it.
    if (record.message == plat::WM_SYSCOMMAND && (record.wParam & 0xFFF0) == plat::SC_RESTORE)
        m_Window.RestoreAndRaise();
}

void CStandaloneApplicationWindows::Shutdown()
{
    // The window goes first, then the single-instance lock is released so a new start can take it.
    if (m_Window.IsCreated())
        m_Window.Destroy();
    m_SingleInstance.Release();
}

void CStandaloneApplicationWindows::GetClientRect(CRect& rect)
{
    int width = 0, height = 0;
    m_Window.GetClientSize(width, height);
    rect = CRect(0, 0, width, height);
}

void CStandaloneApplicationWindows::AdjustWindowSize(CRect& rect)
{
    m_Window.AdjustWindowSize(rect.width, rect.height);
}

void CStandaloneApplicationWindows::GetWorkArea(CRect& rect)
{
    plat::SRect area;
    // If the query fails, rect is left unchanged; otherwise the area's size is kept and its origin
    // becomes 0,0.
    if (plat::GetWorkArea(area))
        rect = CRect(0, 0, area.width, area.height);
}

void CStandaloneApplicationWindows::ScreenToClient(CPoint& point)
{
    plat::SPoint p{point.x, point.y};
    m_Window.ScreenToClient(p);
    point = CPoint(p.x, p.y);
}

void CStandaloneApplicationWindows::ClientToScreen(CPoint& point)
{
    plat::SPoint p{point.x, point.y};
    m_Window.ClientToScreen(p);
    point = CPoint(p.x, p.y);
}

void CStandaloneApplicationWindows::SetCursorPos(const CPoint& screenPoint)
{
    plat::SetCursorPos(plat::SPoint{screenPoint.x, screenPoint.y});
}

void CStandaloneApplicationWindows::GetCursorPos(CPoint& screenPoint)
{
    plat::SPoint p;
    plat::GetCursorPos(p);
    screenPoint = CPoint(p.x, p.y);
}

void CStandaloneApplicationWindows::SetSystemCursor(const mv::gui::CSystemCursor& cursor, bool apply)
{
    m_Cursor = cursor;
    // Without `apply`, the cursor is only stored and takes effect at the next
    // ShowSystemCursor(true).
    if (apply)
        ShowSystemCursor(true);
}

void CStandaloneApplicationWindows::ShowSystemCursor(bool show)
{
    m_CursorShown = show;
    if (!show)
    {
        plat::ShowCursor(false);
        return;
    }
    // The system knows its cursors by id only; a named cursor file falls back to the id's shape.
    plat::SetSystemCursor(m_Cursor.GetId());
    plat::ShowCursor(true);
}

void CStandaloneApplicationWindows::PostWindowMessage(uint32_t message, uint32_t wParam, int32_t lParam)
{
    // Queued messages are dispatched later by TakeOneMessage, one per loop pass, in the order they
    // were posted.
    m_Posted.push_back(SWindowMessage{&m_Window, message, wParam, lParam, 0, 0});
}

void CStandaloneApplicationWindows::ClipCursor(const CRect* screenRect)
{
    // Before the window exists, the call does nothing; a null rectangle releases any clip.
    if (!m_Window.IsCreated())
        return;
    if (!screenRect)
    {
        plat::ClipCursor(m_Window, nullptr);
        return;
    }
    const plat::SRect rect{screenRect->x, screenRect->y, screenRect->width, screenRect->height};
    plat::ClipCursor(m_Window, &rect);
}

} // namespace mv::core
