#pragma once

#include "platform/gpu/DeviceObject.h"

namespace plat::gpu
{

// A pixel shader made from a fragment source. The GL device links it with its own vertex stage; the
// source sees the inputs `vDiffuse`, `vSpecular` (vec4, 0..1) and `vTexCoord` (vec2), the samplers
// `uTexture0` and `uTexture1`, and writes `fragColor`.
class CPixelShader : public CDeviceObject
{
public:
    using CDeviceObject::CDeviceObject;

protected:
    ~CPixelShader() override = default;
};

} // namespace plat::gpu
