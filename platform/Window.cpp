/*
 * Wraps one SDL window with an OpenGL 3.3 core context and turns its SDL events into engine
 * messages. SetMode creates the window and context on the first call and restyles that window
 * afterwards. It keeps m_FullScreen in step, and the geometry helpers read that flag. PeekMessage
 * takes at most one SDL event per call, drops events for other windows, queues the translated
 * messages in m_Pending and hands them out one per call. Destroy, also run by the destructor,
 * releases the context before the window and empties the queue.
 */
#include "platform/Window.h"

#include "platform/Display.h"

#include "core/Log.h"

#include <SDL.h>

namespace plat
{

namespace
{

void LogSdlError(const char* what)
{
    mv::core::CLog::Instance().Write("platform", 3, "%s failed: %s", what, SDL_GetError());
}

} // namespace

CWindow::CWindow(bool resizable) : m_Resizable(resizable) {}

CWindow::~CWindow()
{
    Destroy();
}

bool CWindow::SetMode(bool fullScreen, int width, int height)
{
    // A zero or negative size is refused before any SDL call, so a bad request never changes an
    // existing window.
    if (width <= 0 || height <= 0)
    {
        mv::core::CLog::Instance().Write("platform", 3, "window size %ix%i refused", width, height);
        return false;
    }
    // Which path runs depends only on whether the SDL window exists. After Destroy, or after a
    // failed Create, the next call creates the window again.
    const bool done = m_Window ? Restyle(fullScreen, width, height) : Create(fullScreen, width, height);
    if (!done)
        return false;
    // The flag changes only after success. Restyle reads the value from before this call to decide
    // whether to centre again.
    m_FullScreen = fullScreen;
    // Full screen turns the screen saver off, and windowed mode turns it back on.
    ApplyDisplayRequired(fullScreen);
    return true;
}

SPoint CWindow::CentredPosition(int width, int height) const
{
    SRect work;
    // When the work area cannot be had, SDL is left to centre the window itself.
    if (!GetWorkArea(work))
        return SPoint{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    int outerWidth = width, outerHeight = height;
    // Before the window exists, AdjustWindowSize adds no frame, so on the first creation the
    // client size itself is centred.
    AdjustWindowSize(outerWidth, outerHeight);
    // The outer rectangle is centred; SDL places the client area, inside the frame.
    int top = 0, left = 0;
    if (m_Window)
        SDL_GetWindowBordersSize(m_Window, &top, &left, nullptr, nullptr);
    // Example: work area at (0,0), 1920x1040, outer size 810x633, top border 28, left border 5: x
    // = 960 - 405 + 5 = 560 and y = 520 - 316 + 28 = 232.
    return SPoint{work.width / 2 + work.x - outerWidth / 2 + left,
                  work.height / 2 + work.y - outerHeight / 2 + top};
}

bool CWindow::Create(bool fullScreen, int width, int height)
{
    if (!InitVideo())
        return false;
    // SDL applies these GL attributes to the context made from the next window, so they must be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    // Full screen uses the desktop's mode and size; the resizable flag is applied only to a
    // windowed window.
    if (fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (m_Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    const SPoint position = CentredPosition(width, height);
    m_Window = SDL_CreateWindow("", position.x, position.y, width, height, flags);
    if (!m_Window)
    {
        LogSdlError("SDL_CreateWindow");
        return false;
    }
    // If the context cannot be made, the window is destroyed again and m_Window is nulled. The
    // object is then "not created", and the next SetMode tries Create afresh.
    m_GlContext = SDL_GL_CreateContext(m_Window);
    if (!m_GlContext)
    {
        LogSdlError("SDL_GL_CreateContext");
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
        return false;
    }
    return true;
}

bool CWindow::Restyle(bool fullScreen, int width, int height)
{
    if (fullScreen)
    {
        // Going to full screen keeps the desktop mode, so width and height are not used on this
        // path.
        if (SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        {
            LogSdlError("SDL_SetWindowFullscreen");
            return false;
        }
        return true;
    }
    // This flag is still the value from before this call, because SetMode updates it only after
    // Restyle returns.
    const bool wasFullScreen = m_FullScreen;
    if (SDL_SetWindowFullscreen(m_Window, 0) != 0)
    {
        LogSdlError("SDL_SetWindowFullscreen");
        return false;
    }
    // The resizable setting is reapplied here, since Create leaves it off for a window first made
    // full screen.
    SDL_SetWindowResizable(m_Window, m_Resizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(m_Window, width, height);
    // A window leaving full screen is centred again; a window that was already windowed keeps its
    // place and only changes size.
    if (wasFullScreen)
    {
        const SPoint position = CentredPosition(width, height);
        SDL_SetWindowPosition(m_Window, position.x, position.y);
    }
    return true;
}

void CWindow::ApplyDisplayRequired(bool fullScreen)
{
    // The display must not blank while the game fills the screen; windowed, the desktop decides.
    if (fullScreen)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void CWindow::Destroy()
{
    // The context is deleted before the window it was made from.
    if (m_GlContext)
        SDL_GL_DeleteContext(m_GlContext);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    m_GlContext = nullptr;
    m_Window = nullptr;
    // Clearing these leaves IsFullScreen false and drops messages that were still queued from the
    // old window.
    m_FullScreen = false;
    m_Pending.clear();
}

bool CWindow::IsMinimized() const
{
    return m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
}

void CWindow::SetTitle(const std::string& titleUtf8)
{
    if (m_Window)
        SDL_SetWindowTitle(m_Window, titleUtf8.c_str());
}

void CWindow::RestoreAndRaise()
{
    if (!m_Window)
        return;
    // Only a minimized window is restored, so a maximized window keeps its state before it is
    // raised.
    if (IsMinimized())
        SDL_RestoreWindow(m_Window);
    SDL_RaiseWindow(m_Window);
}

SPoint CWindow::GetClientOrigin() const
{
    SPoint origin;
    // Without a window the origin keeps SPoint's default value.
    if (m_Window)
        SDL_GetWindowPosition(m_Window, &origin.x, &origin.y);
    return origin;
}

bool CWindow::GetClientSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    // Width and height are zeroed first, so callers see 0x0 together with false when there is no
    // window.
    if (!m_Window)
        return false;
    SDL_GetWindowSize(m_Window, &width, &height);
    return true;
}

void CWindow::ScreenToClient(SPoint& point) const
{
    const SPoint origin = GetClientOrigin();
    // Example: with the client origin at (100,50), the screen point (130,70) becomes (30,20).
    point.x -= origin.x;
    point.y -= origin.y;
}

void CWindow::ClientToScreen(SPoint& point) const
{
    const SPoint origin = GetClientOrigin();
    point.x += origin.x;
    point.y += origin.y;
}

void CWindow::AdjustWindowSize(int& width, int& height) const
{
    int top = 0, left = 0, bottom = 0, right = 0;
    // The frame is added only for an existing windowed window whose borders SDL can report (a
    // result of 0). Otherwise the size is left as given. With borders of 28, 5, 5 and 5, a client
    // of 800x600 becomes 810x633.
    if (m_Window && !m_FullScreen && SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) == 0)
    {
        width += left + right;
        height += top + bottom;
    }
}

bool CWindow::IsOurEvent(const SDL_Event& event) const
{
    // Window, keyboard, text and mouse events name their window; the others belong to the process.
    const bool named =
        event.type == SDL_WINDOWEVENT || (event.type >= SDL_KEYDOWN && event.type < SDL_JOYAXISMOTION);
    if (!named)
        return true;
    // Keys while no window has the focus come without a window; they are ours too.
    const uint32_t windowId = event.window.windowID;
    // A window id of 0 is taken as this window's, and any other id must match this SDL window.
    return windowId == 0 || (m_Window && windowId == SDL_GetWindowID(m_Window));
}

STranslationContext CWindow::MakeContext(const SDL_Event& event) const
{
    STranslationContext context;
    context.clientOrigin = GetClientOrigin();
    context.keyModifiers = SDL_GetModState();
    // Desktop size and depth are filled in only for display events and display-change window
    // events; other messages keep the context's defaults.
    const bool displayEvent =
        event.type == SDL_DISPLAYEVENT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED);
    SDisplayMode desktop;
    if (displayEvent && GetDesktopMode(desktop))
    {
        context.desktopWidth = desktop.width;
        context.desktopHeight = desktop.height;
        context.desktopBitsPerPixel = desktop.bitsPerPixel;
    }
    return context;
}

bool CWindow::PeekMessage(SMessage& message)
{
    if (m_Pending.empty())
    {
        SDL_Event event;
        if (!SDL_PollEvent(&event))
            return false;
        // An event for another window is consumed and dropped. This pass then returns false,
        // although more events may still be waiting in SDL's queue.
        if (!IsOurEvent(event))
            return false;
        // The scratch vector is cleared so that only this event's messages are appended to the
        // queue.
        m_Scratch.clear();
        m_Translator.Translate(event, MakeContext(event), this, m_Scratch);
        m_Pending.insert(m_Pending.end(), m_Scratch.begin(), m_Scratch.end());
    }
    // The translator may turn an event into no message at all.
    if (m_Pending.empty())
        return false;
    message = m_Pending.front();
    m_Pending.pop_front();
    return true;
}

void CWindow::SwapBuffers()
{
    // Without a window there is nothing to swap.
    if (m_Window)
        SDL_GL_SwapWindow(m_Window);
}

} // namespace plat
