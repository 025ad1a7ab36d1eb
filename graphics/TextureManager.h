#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

namespace plat::gpu
{
class CTexture;
}

namespace mv::graphics
{

class CSurface;
class CTexture;
class CTextureCatalog;

// Owns every surface and the texture handles of the catalogue's textures. Declared surfaces get
// their device texture when first drawn; the used ones are kept in least-recently-used order, and
// when the counted video memory passes the limit the least recently used on-demand surfaces are
// released until it is back under the target. Log channel "texman". Main thread only.
class CTextureManager
{
public:
    static constexpr uint32_t kDefaultMemoryLimit = 128u * 1024 * 1024;
    static constexpr uint32_t kDefaultMemoryTarget = 96u * 1024 * 1024;
    static constexpr const char* kChannel = "texman";

    // Made on first use and kept for the process.
    static CTextureManager& Instance();

    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // Every declared surface may be evicted; set from the settings before the build.
    void SetAllOnDemand(bool allOnDemand) { m_AllOnDemand = allOnDemand; }
    // One surface per file and one handle per texture of the catalogue, which must live as long as
    // the process; it is marked referenced, so that a reload sets its blob aside instead of freeing
    // what the surfaces and handles read. Once per catalogue load: a later call does nothing until
    // the catalogue has loaded again (another start in the same process), which builds a new table
    // and keeps the old one until DropEarlierTables. False when nothing was built.
    bool BuildTextureInfo(CTextureCatalog& catalog);
    bool IsBuilt() const { return m_Built; }

    // The handle of the texture with that name in the newest table, or null (also while the
    // catalogue holds another load than the table's); the pointer stays valid until a later table
    // is built and the earlier ones are dropped.
    CTexture* FindTexture(const char* name);
    // Changes whenever FindTexture may answer a name otherwise: a new table, or a catalogue load the
    // table was not built from (0 while no table answers). Lookups kept across frames compare it.
    uint32_t GetTableStamp() const;

    // A 32-bit surface whose device texture is made at once; null when that fails (the surface then
    // stays in the list).
    CSurface* CreateSurface(uint16_t width, uint16_t height);
    // The same as a render target.
    CSurface* CreateRenderTarget(uint16_t width, uint16_t height);
    // A new surface of the source's size and flags holding a copy of its pixels; null on failure.
    CSurface* CopySurface(CSurface* source);
    // The target becomes the source handle over a copy of its surface.
    bool CopyTexture(const CTexture& source, CTexture& target);

    // Queues the surfaces of the files whose names match the mask for loading ahead of their draw.
    void Preload(const char* mask);
    // Once per frame: loads queued surfaces for about 10 ms.
    void UpdatePreload();

    // Every device texture and pixel copy goes (shutdown).
    void ReleaseAll();
    // The render targets' device textures go (before a device reset).
    void ReleaseRenderTargets();
    // Every on-demand surface is released as eviction would.
    void EvictAll();
    // Remakes and refills the device texture of every surface not marked released.
    void RestoreAll();
    // Destroys the surfaces that no handle holds.
    void PurgeUnused();
    // Another start has built its table and reloaded what draws: the earlier tables go, with the
    // surfaces only they held. Returns the catalogue loads (their blobs) the earlier tables were built
    // from that no surface reads any more, each once: a load whose surface is still held (by a handle
    // copied from its table) is returned by a later call, once that surface is no longer held.
    std::vector<const uint8_t*> DropEarlierTables();

    CSurface* FindSurfaceByDeviceTexture(const plat::gpu::CTexture* texture) const;
    // Makes the surface's device texture when missing and fills it from its pixel copy or its file.
    bool LoadSurface(CSurface* surface);
    // (Re)makes the surface's device texture and counts its memory; false when it cannot be made.
    bool CreateDeviceTexture(CSurface* surface);

    // Counts video memory; passing the limit evicts down to the target.
    void AddMemory(uint32_t bytes);
    void SubMemory(uint32_t bytes);
    void SetMemoryLimit(uint32_t bytes) { m_MemoryLimit = bytes; }
    void SetMemoryTarget(uint32_t bytes) { m_MemoryTarget = bytes; }
    uint32_t GetBytesUsed() const { return m_BytesUsed; }
    uint32_t GetMemoryLimit() const { return m_MemoryLimit; }
    uint32_t GetMemoryTarget() const { return m_MemoryTarget; }

    size_t GetSurfaceCount() const { return m_Surfaces.size(); }
    // Name of the handle's information record; empty without one.
    const char* GetTextureName(const CTexture& texture) const;
    const char* GetSurfaceName(const CSurface& surface) const;

private:
    friend class CSurface;

    CTextureManager();
    ~CTextureManager();

    CSurface* AddSurface(uint16_t width, uint16_t height, uint8_t flags);
    CSurface* MakeDeclaredSurface(uint32_t index, bool& probed);
    void MakeTextureTable();
    bool FillFromFile(CSurface* surface);
    void EvictToTarget();
    // Destroys the surfaces `doomed` names, taking them out of the preload queue and the loads'
    // surface sets first.
    void RemoveSurfaces(const std::function<bool(const CSurface*)>& doomed);
    // The used list.
    void MoveToFront(CSurface* surface);
    void Unlink(CSurface* surface);

    std::list<std::unique_ptr<CSurface>> m_Surfaces;
    bool m_AllOnDemand = true;
    bool m_Built = false;
    // Counts the tables built; the newest one's number is its stamp.
    uint32_t m_TableCount = 0;
    const CTextureCatalog* m_Catalog = nullptr;
    // The blob the table was built from.
    const uint8_t* m_CatalogBlob = nullptr;
    std::vector<CTexture> m_Textures;
    // The surfaces made from the blob: their names point into it.
    std::unordered_set<const CSurface*> m_TableSurfaces;
    // A catalogue load an earlier table was built from: the table until DropEarlierTables (its
    // handles never move while anything may hold them), and the surfaces made from the load that
    // are still alive, which keep the load from being freed.
    struct SEarlierLoad
    {
        const uint8_t* m_Blob = nullptr;
        std::vector<CTexture> m_Table;
        std::unordered_set<const CSurface*> m_Surfaces;
    };
    std::list<SEarlierLoad> m_EarlierLoads;
    std::vector<CSurface*> m_PreloadQueue;
    size_t m_PreloadNext = 0;
    uint32_t m_BytesUsed = 0;
    uint32_t m_MemoryLimit = kDefaultMemoryLimit;
    uint32_t m_MemoryTarget = kDefaultMemoryTarget;
    CSurface* m_UsedFront = nullptr;
    CSurface* m_UsedBack = nullptr;
};

} // namespace mv::graphics
