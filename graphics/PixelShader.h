#pragma once

#include <memory>
#include <string>

namespace plat::gpu
{
class CPixelShader;
}

namespace mv::graphics
{

// A pixel shader made at run time from a GLSL fragment source file, written to the contract of the
// device's pixel-shader stage (inputs vDiffuse, vSpecular, vTexCoord; samplers uTexture0 and
// uTexture1; output fragColor). A process-wide registry holds the device shader of every loaded
// shader, so that all of them can be released before the device goes and made again on a new one.
// Main thread only.
class CPixelShader
{
public:
    CPixelShader();
    virtual ~CPixelShader();
    CPixelShader(const CPixelShader&) = delete;
    CPixelShader& operator=(const CPixelShader&) = delete;

    // Compiles the file through the device and creates the device shader. A GLSL shader always
    // starts at main: another entry point is refused. The source carries its own #version, so the
    // profile chooses nothing. False, with a log line, on any failure.
    bool Load(const char* fileName, const char* entryPoint, const char* profile);
    // Forgets the source and releases the device shader.
    void Release();

    // The device shader; null without a loaded shader or while its device shader is released.
    static plat::gpu::CPixelShader* GetHandle(const CPixelShader* shader);
    // Releases every device shader; the shaders stay loaded (before the device goes).
    static void ReleaseAll();
    // Makes the released device shaders again from the kept sources (after a new device was made);
    // shaders that kept theirs through a device reset are left as they are.
    static void RecreateAll();

private:
    // The kept source ("compiled code"): null before a successful compile.
    std::unique_ptr<std::string> m_Source;
};

} // namespace mv::graphics
