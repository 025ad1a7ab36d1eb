/*
 * Backs the engine's textures with one-level GL textures. The constructor makes the GL texture
 * from the zeroed staging buffer and, for render targets, a framebuffer object with that texture
 * as its colour attachment. Upload copies the whole staging buffer into the level, and ReadBack
 * copies a render target's pixels back into the staging buffer. Both go through the format table
 * below, so memory and GL agree on the byte layout. If anything fails while the objects are made,
 * the texture is left with no GL objects, which is how IsValid reports it.
 */
#include "platform/gpu/GlTexture.h"

#include "platform/gpu/GlHeaders.h"

#include "core/Log.h"

namespace plat::gpu
{

namespace
{

// Texture unit used for uploads, so that the units the stages sample from keep their bindings.
constexpr GLenum kScratchUnit = GL_TEXTURE2;

struct SGlFormat
{
    GLint internalFormat;
    GLenum format; // 0 for block-compressed formats
    GLenum type;
};

// An unknown format gives internalFormat 0, which Create treats as failure. A format field of 0
// selects the compressed upload calls.
SGlFormat GlFormat(uint32_t format)
{
    // Memory layouts: 0xAARRGGBB words are the bytes B, G, R, A; the 16-bit formats are words with
    // the first-named channel in the top bits, which the REV packings of GL_BGRA describe.
    switch (format)
    {
    case FMT_A8R8G8B8:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case FMT_X8R8G8B8:
        return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
    case FMT_A4R4G4B4:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case FMT_R5G6B5:
        // Without REV, 5_6_5 puts the first component, red, in the top bits, which matches the
        // word layout, so plain GL_RGB is enough.
        return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case FMT_A1R5G5B5:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case FMT_DXT1:
        return {0x83F1, 0, 0}; // COMPRESSED_RGBA_S3TC_DXT1
    case FMT_DXT3:
        return {0x83F2, 0, 0}; // COMPRESSED_RGBA_S3TC_DXT3
    case FMT_DXT5:
        return {0x83F3, 0, 0}; // COMPRESSED_RGBA_S3TC_DXT5
    default:
        return {0, 0, 0};
    }
}

} // namespace

CGlTexture::CGlTexture(CDevice* device, const SSurfaceDesc& desc) : CTexture(device, desc)
{
    // A half-made texture is taken apart at once, so m_Name is 0 and IsValid is false. Create can
    // fail after glGenTextures or after the framebuffer has been made.
    if (!Create())
        ReleaseDeviceObjects();
}

CGlTexture::~CGlTexture()
{
    ReleaseDeviceObjects();
}

bool CGlTexture::Create()
{
    const SGlFormat gl = GlFormat(m_Desc.format);
    if (gl.internalFormat == 0)
        return false;
    glGenTextures(1, &m_Name);
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    // With base and max level both 0, the single level makes the texture complete whatever min
    // filter samples it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const GLsizei width = GLsizei(m_Desc.width);
    const GLsizei height = GLsizei(m_Desc.height);
    // The level starts as the zeroed staging buffer, so a texture never shows stale memory.
    if (gl.format == 0)
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GLenum(gl.internalFormat), width, height, 0,
                               GLsizei(m_Staging.size()), m_Staging.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, gl.internalFormat, width, height, 0, gl.format, gl.type,
                     m_Staging.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // glGetError reports any error pending since it was last read, so this one check covers every
    // call above.
    if (glGetError() != GL_NO_ERROR)
    {
        mv::core::CLog::Instance().Write("gpu", 3, "texture %ux%u format 0x%x could not be made",
                                         m_Desc.width, m_Desc.height, m_Desc.format);
        return false;
    }
    if (!IsRenderTarget())
        return true;

    // The draw framebuffer bound on entry is bound again afterwards, so making a render target
    // does not change where the device draws.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // An incomplete framebuffer fails the whole texture, and the constructor then deletes both
    // objects.
    if (!complete)
        mv::core::CLog::Instance().Write("gpu", 3, "render target %ux%u is incomplete", m_Desc.width,
                                         m_Desc.height);
    return complete;
}

void CGlTexture::ReleaseDeviceObjects()
{
    // Names are zeroed after deletion, so a second call does nothing, as when the destructor runs
    // after a failed Create.
    if (m_Framebuffer != 0)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_Name != 0)
        glDeleteTextures(1, &m_Name);
    m_Framebuffer = 0;
    m_Name = 0;
}

bool CGlTexture::Upload()
{
    // A texture whose creation failed has nothing to upload into.
    if (m_Name == 0)
        return false;
    const SGlFormat gl = GlFormat(m_Desc.format);
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    const GLsizei width = GLsizei(m_Desc.width);
    const GLsizei height = GLsizei(m_Desc.height);
    // The whole level is always sent; for compressed formats that is m_Staging.size() bytes.
    if (gl.format == 0)
        glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GLenum(gl.internalFormat),
                                  GLsizei(m_Staging.size()), m_Staging.data());
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, gl.format, gl.type, m_Staging.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR;
}

bool CGlTexture::ReadBack()
{
    // Only render targets have a framebuffer to read from.
    if (m_Framebuffer == 0)
        return false;
    const SGlFormat gl = GlFormat(m_Desc.format);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    // Framebuffer row 0 is the texture's first row, so pixels come back top row first, in the same
    // layout Upload sends.
    glReadPixels(0, 0, GLsizei(m_Desc.width), GLsizei(m_Desc.height), gl.format, gl.type, m_Staging.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return glGetError() == GL_NO_ERROR;
}

} // namespace plat::gpu
