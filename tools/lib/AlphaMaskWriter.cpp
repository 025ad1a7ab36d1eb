/*
 * Turns per-pixel opacity masks into one binary dump. All masks are checked, sorted by name and
 * tested for duplicates before any byte is written, so bad input yields nothing. The dump is an
 * 8-byte header of tag and count, one fixed 112-byte entry per mask, then the run words of the
 * non-uniform masks in entry order, each entry pointing at its own runs by offset and byte length.
 */
#include "tools/lib/AlphaMaskWriter.h"

#include "core/StringBlock.h"
#include "tools/lib/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace mvtools
{

namespace
{

constexpr uint32_t kTag = 0x01485041;
constexpr size_t kEntrySize = 112;
constexpr int kNameCapacity = 88;
constexpr uint16_t kRunOpaque = 0x8000;
constexpr uint32_t kMaxRun = 0x7FFF;

// Also true for an empty mask, without reading opaque[0], as all_of then tests no element.
bool IsUniform(const std::vector<uint8_t>& opaque)
{
    return std::all_of(opaque.begin(), opaque.end(), [&](uint8_t o) { return (o != 0) == (opaque[0] != 0); });
}

} // namespace

// {0, 0, 5} gives 2 and 0x8001; 40,000 opaque pixels give 0xFFFF and 0x9C41; an empty mask gives
// no runs.
std::vector<uint16_t> EncodeAlphaRuns(const std::vector<uint8_t>& opaque)
{
    std::vector<uint16_t> runs;
    size_t i = 0;
    while (i < opaque.size())
    {
        const bool value = opaque[i] != 0;
        uint32_t length = 0;
        while (i < opaque.size() && (opaque[i] != 0) == value && length < kMaxRun)
        {
            ++length;
            ++i;
        }
        runs.push_back(static_cast<uint16_t>(length | (value ? kRunOpaque : 0)));
    }
    return runs;
}

bool WriteAlphaMaskDump(const std::vector<SAlphaMask>& masks, std::string& out)
{
    out.clear();
    std::vector<const SAlphaMask*> sorted;
    for (const SAlphaMask& mask : masks)
    {
        // A name of 88 bytes or more leaves no room for the terminator in the name block; an
        // embedded zero would cut the name short.
        if (mask.m_Name.size() >= kNameCapacity || mask.m_Name.find('\0') != std::string::npos ||
            mask.m_Opaque.size() != static_cast<size_t>(mask.m_Width) * mask.m_Height)
            return false;
        sorted.push_back(&mask);
    }
    // std::string orders by unsigned bytes, as strcmp does.
    std::sort(sorted.begin(), sorted.end(),
              [](const SAlphaMask* a, const SAlphaMask* b) { return a->m_Name < b->m_Name; });
    // Sorting puts equal names side by side, so one pass finds every duplicate.
    if (std::adjacent_find(sorted.begin(), sorted.end(),
                           [](const SAlphaMask* a, const SAlphaMask* b)
                           { return a->m_Name == b->m_Name; }) != sorted.end())
        return false;

    std::string bytes(8 + kEntrySize * sorted.size(), '\0');
    PutU32(bytes, 0, kTag);
    PutU32(bytes, 4, static_cast<uint32_t>(sorted.size()));
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        const SAlphaMask& mask = *sorted[i];
        const size_t entry = 8 + kEntrySize * i;
        mv::core::CStringBlock::Init(&bytes[entry], kNameCapacity, 1);
        mv::core::CStringBlock::Assign(&bytes[entry], mask.m_Name.c_str(), 1);
        mv::core::CStringBlock::UpdateHash(&bytes[entry], 1);
        PutU16(bytes, entry + 96, mask.m_Width);
        PutU16(bytes, entry + 98, mask.m_Height);
        bytes[entry + 110] = 1;
        if (IsUniform(mask.m_Opaque))
        {
            bytes[entry + 108] = 1;
            bytes[entry + 109] = static_cast<char>(!mask.m_Opaque.empty() && mask.m_Opaque[0] != 0);
            continue;
        }
        const std::vector<uint16_t> runs = EncodeAlphaRuns(mask.m_Opaque);
        // Offsets count from the dump's start; as all entries are preallocated, the first runs
        // begin at 8 + 112 × count.
        PutU32(bytes, entry + 100, static_cast<uint32_t>(bytes.size()));
        PutU32(bytes, entry + 104, static_cast<uint32_t>(2 * runs.size()));
        for (uint16_t run : runs)
            AppendU16(bytes, run);
    }
    out = std::move(bytes);
    return true;
}

} // namespace mvtools
