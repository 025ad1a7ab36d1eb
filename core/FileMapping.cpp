/*
 * Maps whole data files read-only into a fixed table of kMaxMappedFiles slots, each owning one
 * plat::CMappedFile. MapFile resolves the data path, takes the first free slot and hands out the
 * start of the view. UnmapFile, GetMappedSize and IsMappedView use that pointer as the key and
 * find its slot again by a linear search. One mutex guards the table, so these calls may come from
 * any thread.
 */
#include "core/FileMapping.h"

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/TextConversion.h"
#include "platform/MappedFile.h"

#include <array>
#include <memory>
#include <mutex>

namespace mv::core
{

namespace
{

// Views are taken by any thread that reads data (sound streaming, video decoding).
struct SMappingTable
{
    std::mutex lock;
    std::array<std::unique_ptr<plat::CMappedFile>, kMaxMappedFiles> slots;
};

SMappingTable& Table()
{
    // A function-local static, so the table is built on first use whatever the order of static
    // initialisation.
    static SMappingTable table;
    return table;
}

// The slot holding the view, or -1. The table's lock is held by the caller.
int FindSlot(SMappingTable& table, const void* view)
{
    if (!view)
        return -1;
    for (int i = 0; i < kMaxMappedFiles; ++i)
    {
        if (table.slots[i] && table.slots[i]->GetData() == view)
            return i;
    }
    return -1;
}

} // namespace

const void* MapFile(const char* name, uint32_t& size)
{
    std::string path;
    // Checked first so that a missing file, which is common (overlay probes), logs nothing.
    if (!name || !FindDataFile(name, path))
        return nullptr;
    SMappingTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    int free = -1;
    // The loop stops at the first empty slot; for example, with slots 0 and 1 held, free becomes
    // 2.
    for (int i = 0; i < kMaxMappedFiles && free < 0; ++i)
    {
        if (!table.slots[i])
            free = i;
    }
    if (free < 0)
    {
        CLog::Instance().Write("files", 3, "Cannot map \"%s\": all %d file views are in use", name,
                               kMaxMappedFiles);
        return nullptr;
    }
    auto file = std::make_unique<plat::CMappedFile>();
    // A failed open, or a size outside 1 byte to 4 GiB, drops the unique_ptr, so the slot stays
    // free and nothing is logged.
    if (!file->Open(path) || file->GetSize() == 0 || file->GetSize() > 0xFFFFFFFFu)
        return nullptr;
    size = static_cast<uint32_t>(file->GetSize());
    table.slots[free] = std::move(file);
    return table.slots[free]->GetData();
}

const void* MapFileW(const char16_t* name, uint32_t& size)
{
    return name ? MapFile(WideToUtf8(name).c_str(), size) : nullptr;
}

void UnmapFile(const void* view)
{
    SMappingTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const int slot = FindSlot(table, view);
    // reset destroys the slot's CMappedFile and leaves the slot empty for the next MapFile.
    if (slot >= 0)
        table.slots[slot].reset();
}

uint32_t GetMappedSize(const void* view)
{
    SMappingTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const int slot = FindSlot(table, view);
    return slot >= 0 ? static_cast<uint32_t>(table.slots[slot]->GetSize()) : 0;
}

bool IsMappedView(const void* view)
{
    SMappingTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return FindSlot(table, view) >= 0;
}

int CountMappedFiles()
{
    SMappingTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    int count = 0;
    for (const auto& slot : table.slots)
        count += slot ? 1 : 0;
    return count;
}

} // namespace mv::core
