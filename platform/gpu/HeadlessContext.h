#pragma once

#include "platform/gpu/Context.h"

namespace plat::gpu
{

// An OpenGL 3.3 core context without a window (EGL on Mesa's surfaceless platform), for tests and
// tools: frames stay in the device's back buffer, which ReadBackBuffer reads. Its "client size" is
// the size given at construction.
class CHeadlessContext : public CContext
{
public:
    CHeadlessContext(uint32_t width, uint32_t height);
    ~CHeadlessContext() override;
    CHeadlessContext(const CHeadlessContext&) = delete;
    CHeadlessContext& operator=(const CHeadlessContext&) = delete;

    bool IsValid() const { return m_Context != nullptr; }
    bool MakeCurrent() override;
    void GetDrawableSize(uint32_t& width, uint32_t& height) const override;
    bool HasWindow() const override { return false; }
    void SwapBuffers() override {}

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    uint32_t m_Width;
    uint32_t m_Height;
};

} // namespace plat::gpu
