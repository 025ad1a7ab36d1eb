/*
 * Forwards the device's context calls to the main window, and answers false or zero while the
 * window is not created.
 */
#include "platform/gpu/WindowContext.h"

#include "platform/Window.h"

#include <SDL.h>

namespace plat::gpu
{

bool CWindowContext::MakeCurrent()
{
    return m_Window.IsCreated() && SDL_GL_MakeCurrent(m_Window.GetSdlWindow(), m_Window.GetGlContext()) == 0;
}

void CWindowContext::GetDrawableSize(uint32_t& width, uint32_t& height) const
{
    int w = 0, h = 0;
    if (m_Window.IsCreated())
        SDL_GL_GetDrawableSize(m_Window.GetSdlWindow(), &w, &h);
    // Sizes not above zero, including the 0 left when there is no window, are reported as 0.
    width = static_cast<uint32_t>(w > 0 ? w : 0);
    height = static_cast<uint32_t>(h > 0 ? h : 0);
}

bool CWindowContext::HasWindow() const
{
    return m_Window.IsCreated();
}

void CWindowContext::SwapBuffers()
{
    m_Window.SwapBuffers();
}

} // namespace plat::gpu
