/*
 * A single texture manager builds texture handles and surfaces from a texture catalogue, owns the
 * surfaces it makes, creates their device textures and keeps counted texture memory under a limit
 * by evicting on-demand surfaces from the least recently used end. BuildTextureInfo makes one
 * surface per declared surface record and one handle per catalogue entry. A rebuild moves the
 * previous handles and surfaces into m_EarlierLoads, and DropEarlierTables later frees the
 * unreferenced ones and hands back blobs no longer used here. CreateDeviceTexture counts each
 * texture's bytes through AddMemory. MoveToFront and Unlink keep the used list, running from
 * m_UsedFront (most recent) to m_UsedBack (least), which sets the order EvictToTarget evicts in.
 */
#include "graphics/TextureManager.h"

#include "core/FileSystem.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/TimeSystem.h"
#include "graphics/D3DDevice.h"
#include "graphics/ImageDecoder.h"
#include "graphics/ImageLib.h"
#include "graphics/PvrReader.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureCatalog.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace mv::graphics
{

namespace
{

constexpr float kPreloadBudgetMs = 10.0f;

bool IsPvrPath(const char* path)
{
    return std::strstr(path, ".pvr") != nullptr;
}

void Log(int level, const char* format, const char* text)
{
    core::CLog::Instance().Write(CTextureManager::kChannel, level, format, text);
}

} // namespace

CTextureManager& CTextureManager::Instance()
{
    // Never destroyed, so the reference stays valid until the program ends.
    static CTextureManager* instance = new CTextureManager;
    return *instance;
}

CTextureManager::CTextureManager() = default;

CTextureManager::~CTextureManager() = default;

// --- Building ---

bool CTextureManager::BuildTextureInfo(CTextureCatalog& catalog)
{
    // Returns false and changes nothing when there is no blob, or when this catalogue's current
    // blob is already built; a changed blob is rebuilt.
    if (!catalog.GetBlob() || (m_Built && m_Catalog == &catalog && m_CatalogBlob == catalog.GetBlob()))
        return false;
    if (m_Built)
        m_EarlierLoads.push_back({m_CatalogBlob, std::move(m_Textures), std::move(m_TableSurfaces)});
    m_Textures.clear();
    m_TableSurfaces.clear();
    m_Catalog = &catalog;
    m_CatalogBlob = catalog.GetBlob();
    m_Built = true;
    // Each build raises the count, so GetTableStamp returns a new value after every rebuild.
    ++m_TableCount;
    catalog.MarkReferenced();
    const float start = core::CTimeSystem::Instance().GetRealTime();

    const uint32_t surfaceCount = catalog.GetSurfaceCount();
    std::vector<CSurface*> surfaces(surfaceCount);
    std::vector<bool> probed(surfaceCount);
    // Surfaces are made in record order, so surface i belongs to surface record i, as the
    // catalogue's surface index expects.
    for (uint32_t i = 0; i < surfaceCount; ++i)
    {
        bool wasProbed = false;
        surfaces[i] = MakeDeclaredSurface(i, wasProbed);
        probed[i] = wasProbed;
    }
    m_TableSurfaces.insert(surfaces.begin(), surfaces.end());

    const uint32_t textureCount = catalog.GetTextureCount();
    // The handles never move once made: the table is sized once.
    m_Textures.reserve(textureCount);
    for (uint32_t j = 0; j < textureCount; ++j)
    {
        const TextureInfo* info = catalog.GetInfo(*catalog.GetEntry(j));
        const int index = info ? catalog.GetSurfaceIndex(info->GetSurfaceOffset()) : -1;
        // An entry without a record or surface still gets an empty handle, keeping handle j at
        // entry j, which FindTexture relies on.
        if (index < 0)
        {
            m_Textures.emplace_back();
            continue;
        }
        CSurface* surface = surfaces[size_t(index)];
        // An unprobed surface matches its record, so the handle uses the record itself.
        if (!probed[size_t(index)])
        {
            m_Textures.emplace_back(surface, info);
            continue;
        }
        // A probed file may differ from the catalogue's size: one frame of the file's own size (PVR
        // surfaces were declared at twice their frame size).
        const bool pvr = IsPvrPath(surface->GetName());
        // For example, a 512x256 PVR file gives one 256x128 frame.
        const int width = pvr ? surface->GetWidth() / 2 : surface->GetWidth();
        const int height = pvr ? surface->GetHeight() / 2 : surface->GetHeight();
        m_Textures.emplace_back(surface, info->GetName(), width, height);
    }

    const int elapsed = int(core::CTimeSystem::Instance().GetRealTime() - start);
    core::CLog::Instance().Write(kChannel, 0, "Texture information created in %dms", elapsed);
    return true;
}

CSurface* CTextureManager::MakeDeclaredSurface(uint32_t index, bool& probed)
{
    const SSurfaceRecord& record = *m_Catalog->GetSurface(index);
    const char* path = record.GetName();
    uint8_t flags = uint8_t(record.GetFlags());
    // Forcing every surface to on-demand and released leaves loading to first use.
    if (m_AllOnDemand)
        flags |= CSurface::kFlagOnDemand | CSurface::kFlagReleased;

    uint32_t width = record.GetWidth(), height = record.GetHeight();
    uint8_t format = uint8_t(record.GetFormat());
    // A surface is probed when its record asks for it or a localized file exists; the file header
    // then sets its size and, for PVR, its format.
    probed = (record.GetFlags() & SSurfaceRecord::kFlagProbe) != 0 ||
             core::CFileSystem::Instance().HasLocalizedFile(path);
    if (probed)
    {
        format = CSurface::kFormatARGB8888;
        const bool read = IsPvrPath(path) ? CPvrReader::ReadInfo(path, &width, &height, &format)
                                          : misc::imagelib::ReadImageInfo(path, width, height);
        // A failed read or a side over 0xFFFF gives a 0x0 surface, since the size is stored in 16
        // bits (70000 would otherwise wrap to 4464).
        if (!read || width > 0xFFFF || height > 0xFFFF)
            width = height = 0;
    }
    CSurface* surface = AddSurface(uint16_t(width), uint16_t(height), flags);
    surface->SetFormat(format);
    surface->SetName(path);
    return surface;
}

CSurface* CTextureManager::AddSurface(uint16_t width, uint16_t height, uint8_t flags)
{
    m_Surfaces.push_back(std::make_unique<CSurface>(width, height, flags));
    return m_Surfaces.back().get();
}

uint32_t CTextureManager::GetTableStamp() const
{
    // Zero when nothing is built or the catalogue's blob has changed since the build, so
    // FindTexture refuses handles of a stale table.
    return m_Built && m_Catalog->GetBlob() == m_CatalogBlob ? m_TableCount : 0;
}

CTexture* CTextureManager::FindTexture(const char* name)
{
    if (!name || !*name || GetTableStamp() == 0)
        return nullptr;
    const core::CFixedString fixed(name);
    if (fixed.IsEmpty())
        return nullptr;
    const int index = m_Catalog->FindEntryIndex(fixed);
    // The index is checked against the handle table as well before indexing it.
    if (index < 0 || size_t(index) >= m_Textures.size())
        return nullptr;
    return &m_Textures[size_t(index)];
}

// --- Surfaces made at run time ---

CSurface* CTextureManager::CreateSurface(uint16_t width, uint16_t height)
{
    CSurface* surface = AddSurface(width, height, 0);
    return CreateDeviceTexture(surface) ? surface : nullptr;
}

CSurface* CTextureManager::CreateRenderTarget(uint16_t width, uint16_t height)
{
    CSurface* surface = AddSurface(width, height, CSurface::kFlagRenderTarget);
    return CreateDeviceTexture(surface) ? surface : nullptr;
}

CSurface* CTextureManager::CopySurface(CSurface* source)
{
    if (!source)
        return nullptr;
    // The copy drops the released flag, so the target counts as loaded.
    CSurface* target = AddSurface(source->GetWidth(), source->GetHeight(),
                                  uint8_t(source->GetFlags() & ~CSurface::kFlagReleased));
    if (!CreateDeviceTexture(target))
        return nullptr;
    // The source's pixels: its copy, or a read-back held only for this call.
    const bool hadCopy = source->GetPixelCopy() != nullptr;
    // Without a pixel copy, one is allocated and read back from the device. On failure it is
    // freed, leaving the source as it was.
    if (!hadCopy && (!source->AllocPixelCopy() || !source->ReadBack()))
    {
        source->FreePixelCopy();
        return nullptr;
    }
    const bool uploaded = target->UploadPixels(source->GetPixelCopy());
    // Only a copy made by this call is freed.
    if (!hadCopy)
        source->FreePixelCopy();
    return uploaded ? target : nullptr;
}

bool CTextureManager::CopyTexture(const CTexture& source, CTexture& target)
{
    CSurface* copy = CopySurface(source.GetSurface());
    if (!copy)
        return false;
    // The target takes all of the source's fields, then its own surface.
    target = source;
    target.SetSurface(copy);
    return true;
}

// --- Preloading ---

void CTextureManager::Preload(const char* mask)
{
    // A new call discards any earlier queue. Each enumerated file queues the first surface with
    // the same name; files with no surface are skipped.
    m_PreloadQueue.clear();
    m_PreloadNext = 0;
    core::CFileSystem::Instance().EnumerateFiles(
        mask,
        [](const char* name, void* user)
        {
            auto* manager = static_cast<CTextureManager*>(user);
            for (const auto& surface : manager->m_Surfaces)
                if (std::strcmp(surface->GetName(), name) == 0)
                {
                    manager->m_PreloadQueue.push_back(surface.get());
                    return;
                }
        },
        this);
}

void CTextureManager::UpdatePreload()
{
    if (m_PreloadQueue.empty())
        return;
    const core::CTimeSystem& time = core::CTimeSystem::Instance();
    const float start = time.GetRealTime();
    // The do-while loads at least one surface per call even when the budget is already spent.
    // Loading stops once the real time since the start reaches kPreloadBudgetMs.
    do
        m_PreloadQueue[m_PreloadNext++]->GetDeviceTexture();
    while (m_PreloadNext < m_PreloadQueue.size() && time.GetRealTime() - start < kPreloadBudgetMs);
    // A finished queue is reset, so later calls return at once.
    if (m_PreloadNext >= m_PreloadQueue.size())
    {
        m_PreloadQueue.clear();
        m_PreloadNext = 0;
    }
}

// --- Releasing ---

void CTextureManager::ReleaseAll()
{
    for (const auto& surface : m_Surfaces)
    {
        surface->Release();
        surface->FreePixelCopy();
    }
}

// Render targets are the surfaces whose textures were created in the default pool.
void CTextureManager::ReleaseRenderTargets()
{
    for (const auto& surface : m_Surfaces)
        if (surface->GetFlags() & CSurface::kFlagRenderTarget)
            surface->Release();
}

void CTextureManager::EvictAll()
{
    for (const auto& surface : m_Surfaces)
        if (surface->GetFlags() & CSurface::kFlagOnDemand)
            surface->EvictRelease();
}

// Released surfaces stay unloaded. A surface that still has its device texture gets its pixel copy
// uploaded again; any other is loaded in full.
void CTextureManager::RestoreAll()
{
    for (const auto& surface : m_Surfaces)
    {
        if (surface->GetFlags() & CSurface::kFlagReleased)
            continue;
        if (surface->PeekDeviceTexture())
            surface->UploadPixelCopy();
        else
            LoadSurface(surface.get());
    }
}

void CTextureManager::PurgeUnused()
{
    RemoveSurfaces([](const CSurface* surface) { return surface->GetRefCount() == 0; });
}

std::vector<const uint8_t*> CTextureManager::DropEarlierTables()
{
    std::unordered_set<const CSurface*> earlier;
    for (SEarlierLoad& load : m_EarlierLoads)
    {
        // Earlier handles are dropped first, so surfaces held only by them become unreferenced and
        // are removed below.
        load.m_Table = {};
        earlier.insert(load.m_Surfaces.begin(), load.m_Surfaces.end());
    }
    RemoveSurfaces([&earlier](const CSurface* surface)
                   { return surface->GetRefCount() == 0 && earlier.count(surface) != 0; });
    // A surface still held keeps its load: its name points into it, and so may its holder's record.
    std::vector<const uint8_t*> unread;
    for (auto load = m_EarlierLoads.begin(); load != m_EarlierLoads.end();)
    {
        if (!load->m_Surfaces.empty())
        {
            ++load;
            continue;
        }
        // A load whose surfaces have all gone is erased, and its blob is returned for the caller
        // to dispose of.
        unread.push_back(load->m_Blob);
        load = m_EarlierLoads.erase(load);
    }
    return unread;
}

void CTextureManager::RemoveSurfaces(const std::function<bool(const CSurface*)>& doomed)
{
    // Queued surfaces about to go leave the queue first. The next position moves back by the
    // loaded ones that left, so it still names the first surface not loaded; a queue with nothing
    // left to load ends.
    const auto loaded = m_PreloadQueue.begin() + ptrdiff_t(m_PreloadNext);
    // For example, with queue [A, B, C, D], next 2 and A and C doomed, one loaded surface leaves,
    // so next becomes 1 and names D in [B, D].
    m_PreloadNext -= size_t(std::count_if(m_PreloadQueue.begin(), loaded, doomed));
    std::erase_if(m_PreloadQueue, doomed);
    if (m_PreloadNext >= m_PreloadQueue.size())
    {
        m_PreloadQueue.clear();
        m_PreloadNext = 0;
    }
    // Surfaces leave the current table and every earlier load before m_Surfaces destroys them.
    std::erase_if(m_TableSurfaces, doomed);
    for (SEarlierLoad& load : m_EarlierLoads)
        std::erase_if(load.m_Surfaces, doomed);
    m_Surfaces.remove_if([&doomed](const std::unique_ptr<CSurface>& surface)
                         { return doomed(surface.get()); });
}

CSurface* CTextureManager::FindSurfaceByDeviceTexture(const plat::gpu::CTexture* texture) const
{
    if (!texture)
        return nullptr;
    // A linear search over all surfaces; null when none owns the texture.
    for (const auto& surface : m_Surfaces)
        if (surface->PeekDeviceTexture() == texture)
            return surface.get();
    return nullptr;
}

// --- Loading ---

bool CTextureManager::LoadSurface(CSurface* surface)
{
    // A new device texture gets the pixel copy uploaded if there is one. With a copy present the
    // surface is loaded; otherwise it is filled from its file.
    if (!surface->PeekDeviceTexture())
    {
        if (!CreateDeviceTexture(surface))
        {
            core::CLog::Instance().Write(kChannel, 3, "Can't create surface");
            return false;
        }
        surface->UploadPixelCopy();
    }
    if (surface->GetPixelCopy())
        return true;
    return FillFromFile(surface);
}

bool CTextureManager::FillFromFile(CSurface* surface)
{
    const char* path = surface->GetName();
    if (IsPvrPath(path))
    {
        PvrLevel level;
        // A file of another size or format than its surface would not fit the texture.
        if (!CPvrReader::Load(path, level) || level.m_Format != surface->GetFormat() ||
            !surface->Upload(level.m_Data.data(), level.m_Data.size(), level.m_Width, level.m_Height))
        {
            Log(3, "Cannot load surface data with pvrimagecontainer: \"%s\"", path);
            return false;
        }
        return true;
    }
    // A surface without file keeps a blank texture for its user to fill.
    if (!*path)
        return true;
    misc::imagelib::ImageData image;
    if (!misc::imagelib::LoadImage(path, image))
    {
        Log(3, "Cannot load surface data with imagelib: \"%s\"", path);
        return false;
    }
    // A decoded image of another size fails without a log entry.
    if (image.m_Width != surface->GetWidth() || image.m_Height != surface->GetHeight())
        return false;
    return surface->UploadPixels(image.m_Pixels.get());
}

bool CTextureManager::CreateDeviceTexture(CSurface* surface)
{
    const bool renderTarget = (surface->GetFlags() & CSurface::kFlagRenderTarget) != 0;
    // Any existing texture is released before a new one is made.
    surface->Release();
    const uint32_t format = CSurface::GetDeviceFormat(surface->GetFormat());
    // A device format of 0 means the surface format has no device equivalent.
    if (format == 0)
    {
        core::CLog::Instance().Write(kChannel, 3, "unknown format for windows texture: %d",
                                     surface->GetFormat());
        return false;
    }
    plat::gpu::CDevice* device = CD3DDevice::Instance()->GetDevice();
    if (!device)
        return false;
    plat::gpu::CTexture* texture = nullptr;
    const plat::gpu::HResult hr = device->CreateTexture(
        surface->GetWidth(), surface->GetHeight(), 1, renderTarget ? plat::gpu::USAGE_RENDERTARGET : 0,
        format, renderTarget ? plat::gpu::POOL_DEFAULT : plat::gpu::POOL_MANAGED, &texture);
    // Only a texture that exists is counted: a failed attempt, retried on every draw, must not pile
    // up memory that would evict everything else.
    if (CheckResult(hr, "Create texture", 3) || !texture)
        return false;
    surface->m_DeviceTexture = texture;
    // Computed in 64 bits before narrowing; for example, 32 bpp at 256x128 counts 131072 bytes.
    const uint64_t bytes = uint64_t(CSurface::GetBitsPerPixel(surface->GetFormat())) * surface->GetWidth() *
                           surface->GetHeight() / 8;
    surface->m_CountedBytes = uint32_t(bytes);
    AddMemory(surface->m_CountedBytes);
    return true;
}

// --- Memory and the used list ---

void CTextureManager::AddMemory(uint32_t bytes)
{
    // Passing the limit evicts down to the lower target, not merely back under the limit.
    m_BytesUsed += bytes;
    if (m_BytesUsed > m_MemoryLimit)
        EvictToTarget();
}

void CTextureManager::SubMemory(uint32_t bytes)
{
    // Clamped so the count never goes below zero.
    m_BytesUsed -= std::min(bytes, m_BytesUsed);
}

void CTextureManager::EvictToTarget()
{
    // Walks from the least recent end toward more recent surfaces, evicting only on-demand ones
    // until usage is at or under the target. The next link is read first so the walk can go on
    // past the evicted surface.
    CSurface* surface = m_UsedBack;
    while (surface && m_BytesUsed > m_MemoryTarget)
    {
        CSurface* next = surface->m_MoreRecent;
        if (surface->GetFlags() & CSurface::kFlagOnDemand)
            surface->EvictRelease();
        surface = next;
    }
}

void CTextureManager::MoveToFront(CSurface* surface)
{
    if (m_UsedFront == surface)
        return;
    // Unlink does nothing for a surface not in the list. When the list is empty, the surface
    // becomes both the front and the back.
    Unlink(surface);
    surface->m_LessRecent = m_UsedFront;
    surface->m_MoreRecent = nullptr;
    if (m_UsedFront)
        m_UsedFront->m_MoreRecent = surface;
    m_UsedFront = surface;
    if (!m_UsedBack)
        m_UsedBack = surface;
    surface->m_InUsedList = true;
}

void CTextureManager::Unlink(CSurface* surface)
{
    if (!surface->m_InUsedList)
        return;
    // At either end of the list, the manager's own front or back pointer moves instead of a
    // neighbour's link.
    if (surface->m_MoreRecent)
        surface->m_MoreRecent->m_LessRecent = surface->m_LessRecent;
    else
        m_UsedFront = surface->m_LessRecent;
    if (surface->m_LessRecent)
        surface->m_LessRecent->m_MoreRecent = surface->m_MoreRecent;
    else
        m_UsedBack = surface->m_MoreRecent;
    surface->m_MoreRecent = surface->m_LessRecent = nullptr;
    surface->m_InUsedList = false;
}

const char* CTextureManager::GetTextureName(const CTexture& texture) const
{
    // A handle without a record has the empty name.
    return texture.GetInfo() ? texture.GetInfo()->GetName() : "";
}

const char* CTextureManager::GetSurfaceName(const CSurface& surface) const
{
    return surface.GetName();
}

} // namespace mv::graphics
