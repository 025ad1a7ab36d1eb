#include "tests/bench/FloorWindow.h"

#include <SDL.h>

#include <cstdio>

namespace mvbench
{

CFloorWindow::~CFloorWindow()
{
    if (m_Context)
        SDL_GL_DeleteContext(m_Context);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
}

bool CFloorWindow::Open()
{
    // The OpenGL driver stays loaded to the end, as in the game: unloaded with the window, its
    // process-lifetime blocks would show as leaks of an unknown module in a sanitizer build.
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0)
    {
        std::fprintf(stderr, "floor window: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_Window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1366, 768,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_Context = m_Window ? SDL_GL_CreateContext(m_Window) : nullptr;
    if (!m_Context)
    {
        std::fprintf(stderr, "floor window: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    SDL_GL_GetDrawableSize(m_Window, &m_Width, &m_Height);
    return true;
}

void CFloorWindow::Swap()
{
    SDL_GL_SwapWindow(m_Window);
}

} // namespace mvbench
