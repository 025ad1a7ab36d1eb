/*
 * Creates an OpenGL 3.3 core context on a surfaceless EGL display and makes it current with no
 * surface, so drawing lands only in framebuffer objects. Every construction failure leaves the
 * context null, which IsValid reports and which makes MakeCurrent return false; all but a failed
 * API bind are logged.
 */
#include "platform/gpu/HeadlessContext.h"

#include "core/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace plat::gpu
{

CHeadlessContext::CHeadlessContext(uint32_t width, uint32_t height) : m_Width(width), m_Height(height)
{
    // The platform display entry point is an extension, so it is looked up at run time; without it
    // there is no display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        mv::core::CLog::Instance().Write("gpu", 3, "no surfaceless EGL display");
        return;
    }
    m_Display = display;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    if (!eglBindAPI(EGL_OPENGL_API))
        return;
    // No config is needed, because this context is never given a surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        mv::core::CLog::Instance().Write("gpu", 3, "no OpenGL 3.3 core context: 0x%x", eglGetError());
        return;
    }
    m_Context = context;
}

CHeadlessContext::~CHeadlessContext()
{
    if (m_Context)
    {
        // The context is released from the calling thread before it is destroyed.
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_Display, m_Context);
    }
    // The display is not terminated: EGL hands the same display to every context of the process.
}

bool CHeadlessContext::MakeCurrent()
{
    return m_Context && eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context);
}

void CHeadlessContext::GetDrawableSize(uint32_t& width, uint32_t& height) const
{
    // This is the size given at construction, since there is no window to measure.
    width = m_Width;
    height = m_Height;
}

} // namespace plat::gpu
