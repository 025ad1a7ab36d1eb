/*
 * Loads a fragment shader source file, has the device compile it, keeps the source in a heap
 * string owned by the object and creates a device shader from it. A file-local registry maps the
 * address of each kept string to its device shader. Through that map, the static ReleaseAll and
 * RecreateAll can drop and rebuild device shaders across a device change without reaching the
 * objects. GetHandle looks up through the same key, and Release erases the entry before freeing
 * the string. The expected order is ReleaseAll before the old device goes, then RecreateAll once a
 * new one exists.
 */
#include "graphics/PixelShader.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "graphics/D3DDevice.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/PixelShader.h"

#include <cstring>
#include <map>

namespace mv::graphics
{

namespace
{

constexpr const char* kChannel = "graphics";

// Each loaded shader's kept source and its device shader (null while released).
std::map<const std::string*, plat::gpu::CPixelShader*>& Registry()
{
    // The key is the address of the heap string in m_Source, which stays the same for as long as
    // the object keeps that string.
    static std::map<const std::string*, plat::gpu::CPixelShader*> registry;
    return registry;
}

plat::gpu::CDevice* Device()
{
    return CD3DDevice::Instance()->GetDevice();
}

plat::gpu::CPixelShader* CreateDeviceShader(plat::gpu::CDevice& device, const std::string& source)
{
    plat::gpu::CPixelShader* shader = nullptr;
    std::string log;
    // Failure gives null: Load then returns false, and RecreateAll leaves the entry null so that
    // its next call tries again.
    if (plat::gpu::Failed(device.CreatePixelShader(source, &shader, log)))
    {
        core::CLog::Instance().Write(kChannel, 3, "CreatePixelShader failed");
        return nullptr;
    }
    return shader;
}

} // namespace

CPixelShader::CPixelShader() = default;

CPixelShader::~CPixelShader()
{
    Release();
}

bool CPixelShader::Load(const char* fileName, const char* entryPoint, const char* /*profile*/)
{
    // Reloading first drops the previous entry and device shader, so any failure below leaves the
    // object unloaded.
    Release();
    plat::gpu::CDevice* device = Device();
    if (!device || !fileName)
        return false;
    // A null entry point is taken as main.
    if (entryPoint && std::strcmp(entryPoint, "main") != 0)
    {
        core::CLog::Instance().Write(kChannel, 3, "LoadShader failed: entry point %s is not main", entryPoint);
        return false;
    }
    core::CFileSystem& files = core::CFileSystem::Instance();
    uint32_t size = 0;
    const void* data = files.ReadFile(fileName, size);
    if (!data)
        return false;
    std::string source(static_cast<const char*>(data), size);
    files.FreeFile(data);
    std::string log;
    if (!device->CompileFragmentShader(source, log))
    {
        if (!log.empty())
            core::CLog::Instance().Write(kChannel, 3, "LoadShader failed: %s", log.c_str());
        return false;
    }
    // The source is kept before the device shader is made; if creation then fails there is no
    // registry entry, so GetHandle gives null and RecreateAll never sees it.
    m_Source = std::make_unique<std::string>(std::move(source));
    plat::gpu::CPixelShader* shader = CreateDeviceShader(*device, *m_Source);
    if (!shader)
        return false;
    Registry()[m_Source.get()] = shader;
    return true;
}

void CPixelShader::Release()
{
    if (!m_Source)
        return;
    auto& registry = Registry();
    // No entry exists when device shader creation failed in Load.
    const auto entry = registry.find(m_Source.get());
    if (entry != registry.end())
    {
        // The value is null between ReleaseAll and RecreateAll.
        if (entry->second)
            entry->second->Release();
        registry.erase(entry);
    }
    m_Source.reset();
}

plat::gpu::CPixelShader* CPixelShader::GetHandle(const CPixelShader* shader)
{
    if (!shader || !shader->m_Source)
        return nullptr;
    const auto& registry = Registry();
    const auto entry = registry.find(shader->m_Source.get());
    return entry != registry.end() ? entry->second : nullptr;
}

void CPixelShader::ReleaseAll()
{
    for (auto& entry : Registry())
    {
        if (entry.second)
            entry.second->Release();
        // The entry stays with a null value, which is how RecreateAll knows which shaders to make
        // again.
        entry.second = nullptr;
    }
}

void CPixelShader::RecreateAll()
{
    plat::gpu::CDevice* device = Device();
    if (!device)
        return;
    for (auto& entry : Registry())
    {
        if (!entry.second)
            entry.second = CreateDeviceShader(*device, *entry.first);
    }
}

} // namespace mv::graphics
