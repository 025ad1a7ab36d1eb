#pragma once

#include "platform/EventTranslator.h"
#include "platform/Message.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct SDL_Window;

namespace plat
{

// The main window: an SDL window with an OpenGL 3.3 core context. Full screen is the desktop's
// full screen (the desktop mode is kept; the renderer scales into it); windowed is a window with
// the requested client size centred in the work area.
class CWindow
{
public:
    explicit CWindow(bool resizable = false);
    ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Creates the window on the first call and restyles it on later ones. A window that goes from
    // full screen to windowed is centred again; a windowed one keeps its place and changes size.
    bool SetMode(bool fullScreen, int width, int height);
    void Destroy();

    bool IsCreated() const { return m_Window != nullptr; }
    bool IsFullScreen() const { return m_FullScreen; }
    bool IsMinimized() const;
    void SetTitle(const std::string& titleUtf8);
    // A second instance asked for us: restored when minimized, then raised and focused.
    void RestoreAndRaise();

    // The client origin in screen coordinates and the client size.
    SPoint GetClientOrigin() const;
    bool GetClientSize(int& width, int& height) const;
    void ScreenToClient(SPoint& point) const;
    void ClientToScreen(SPoint& point) const;
    // Grows a client size to the outer size of a windowed window (the frame the window manager
    // draws, where it tells; nothing otherwise).
    void AdjustWindowSize(int& width, int& height) const;

    // Takes at most one SDL event and hands on its next message; false when there is none this pass.
    bool PeekMessage(SMessage& message);

    void SwapBuffers();
    SDL_Window* GetSdlWindow() const { return m_Window; }
    // The SDL_GLContext of the window.
    void* GetGlContext() const { return m_GlContext; }

private:
    bool Create(bool fullScreen, int width, int height);
    bool Restyle(bool fullScreen, int width, int height);
    SPoint CentredPosition(int width, int height) const;
    void ApplyDisplayRequired(bool fullScreen);
    bool IsOurEvent(const SDL_Event& event) const;
    STranslationContext MakeContext(const SDL_Event& event) const;

    bool m_Resizable;
    bool m_FullScreen = false;
    SDL_Window* m_Window = nullptr;
    void* m_GlContext = nullptr;
    CEventTranslator m_Translator;
    // Messages of an event that made several (a typed text); handed on one per pass.
    std::deque<SMessage> m_Pending;
    std::vector<SMessage> m_Scratch;
};

} // namespace plat
