/*
 * Reads the default framebuffer as BGRA pixels before each swap and stores them in m_Frame top row
 * first, since OpenGL returns rows bottom first.
 */
#include "tests/support/CapturingWindowContext.h"

#include "platform/gpu/GlHeaders.h"

#include <cstddef>

namespace mvtest
{

void CCapturingWindowContext::SwapBuffers()
{
    uint32_t width = 0, height = 0;
    GetDrawableSize(width, height);
    std::vector<uint32_t> rows(size_t(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    m_Frame.clear();
    // OpenGL reads the bottom row first.
    for (uint32_t row = height; row-- > 0;)
        m_Frame.insert(m_Frame.end(), rows.begin() + ptrdiff_t(row) * width,
                       rows.begin() + ptrdiff_t(row + 1) * width);
    // The capture runs before the base swap presents the frame.
    plat::gpu::CWindowContext::SwapBuffers();
}

} // namespace mvtest
