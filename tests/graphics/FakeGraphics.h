/*
 * Test helpers that switch the graphics device holder to a recording fake device and read back
 * what reached it. UseFakeDevice must run first, because FakeDevice's cast holds only once the
 * holder builds fakes. Draws picks the draw calls out of the device's call log, and VerticesOf
 * turns each one's raw bytes back into vertices.
 */
#pragma once

#include "graphics/D3DDevice.h"
#include "graphics/Vertex.h"
#include "platform/gpu/FakeAdapter.h"
#include "platform/gpu/FakeDevice.h"
#include "platform/gpu/Texture.h"

#include <cstring>
#include <memory>
#include <vector>

namespace graphicstest
{

// Drops the holder's device and makes it create recording fakes from now on; a creation fails with
// createResult.
inline void UseFakeDevice(plat::gpu::HResult createResult = plat::gpu::kOk)
{
    mv::graphics::CD3DDevice* holder = mv::graphics::CD3DDevice::Instance();
    // The current device is released first, so the next one is built by the new factory.
    holder->Release(false);
    holder->SetAdapterFactory(
        [createResult]
        {
            auto adapter = std::make_unique<plat::gpu::CFakeAdapter>();
            adapter->SetCreateResult(createResult);
            return adapter;
        });
}

inline plat::gpu::CFakeDevice* FakeDevice()
{
    return static_cast<plat::gpu::CFakeDevice*>(mv::graphics::CD3DDevice::Instance()->GetDevice());
}

inline plat::gpu::CTexture* MakeFakeTexture(plat::gpu::CDevice* device, uint32_t width = 4,
                                            uint32_t height = 4)
{
    plat::gpu::CTexture* texture = nullptr;
    // The texture stays null unless CreateTexture fills it in.
    device->CreateTexture(width, height, 1, 0, plat::gpu::FMT_A8R8G8B8, plat::gpu::POOL_MANAGED, &texture);
    return texture;
}

// The draws that reached the fake device.
inline std::vector<const plat::gpu::SFakeCall*> Draws(const plat::gpu::CFakeDevice* device)
{
    std::vector<const plat::gpu::SFakeCall*> draws;
    for (const plat::gpu::SFakeCall& call : device->GetCalls())
    {
        if (call.kind == plat::gpu::EFakeCall::Draw)
            draws.push_back(&call);
    }
    return draws;
}

inline std::vector<mv::graphics::Vertex> VerticesOf(const plat::gpu::SFakeCall& draw)
{
    // The byte count is divided by the vertex size, so bytes short of a whole vertex are dropped.
    std::vector<mv::graphics::Vertex> vertices(draw.vertices.size() / sizeof(mv::graphics::Vertex));
    if (!vertices.empty())
        std::memcpy(vertices.data(), draw.vertices.data(), vertices.size() * sizeof(mv::graphics::Vertex));
    return vertices;
}

} // namespace graphicstest
