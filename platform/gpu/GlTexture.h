#pragma once

#include "platform/gpu/Texture.h"

namespace plat::gpu
{

// A texture of the OpenGL device: one GL texture of one level, and for render targets a framebuffer
// object drawing into it. Rows are stored top row first, so texture coordinate v = 0 is the first row.
class CGlTexture : public CTexture
{
public:
    CGlTexture(CDevice* device, const SSurfaceDesc& desc);

    // False when the GL objects could not be made.
    bool IsValid() const { return m_Name != 0; }
    unsigned GetName() const { return m_Name; }
    unsigned GetFramebuffer() const { return m_Framebuffer; }
    void ReleaseDeviceObjects() override;

protected:
    ~CGlTexture() override;
    bool Upload() override;
    bool ReadBack() override;

private:
    bool Create();

    unsigned m_Name = 0;
    unsigned m_Framebuffer = 0;
};

} // namespace plat::gpu
