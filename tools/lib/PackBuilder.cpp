/*
 * Builds a resource pack from files kept in a name-sorted map. Build writes a 12-byte header
 * (magic, file count, total size), then a zero-filled 128-byte directory entry per file. It then
 * appends each file as a 4-byte size word followed by the data, and fills in the entry once the
 * data's offset is known. Write builds in memory and writes a temporary file that is renamed onto
 * the target path. Every failure stores its message through Fail, for GetError to return.
 */
#include "tools/lib/PackBuilder.h"

#include "core/StringBlock.h"
#include "tools/lib/FileBytes.h"
#include "tools/lib/LittleEndian.h"

#include <filesystem>
#include <system_error>

namespace mvtools
{

namespace
{

constexpr uint64_t kHeaderSize = 12;
constexpr uint64_t kEntrySize = 128;
constexpr size_t kNameCapacity = 112;

// Entry layout: name length u16 at 0, capacity u16 at 2, low 16 bits of the name hash at 4, zeros
// at 6 and 7, name bytes from 8, size u32 at 120, data offset u32 at 124.
void PutEntry(std::string& out, size_t at, const std::string& name, uint32_t size, uint32_t offset)
{
    const int length = static_cast<int>(name.size());
    PutU16(out, at, static_cast<uint32_t>(length));
    PutU16(out, at + 2, kNameCapacity);
    PutU16(out, at + 4, mv::core::CStringBlock::ComputeHash(name.data(), length, 1));
    // Add keeps names under 112 bytes, so a name ends by byte 118 and at least one zero byte of
    // the 112-byte field follows it before the size at 120.
    out.replace(at + 8, name.size(), name);
    PutU32(out, at + 120, size);
    PutU32(out, at + 124, offset);
}

} // namespace

bool CPackBuilder::Fail(const std::string& error) const
{
    m_Error = error;
    return false;
}

bool CPackBuilder::Add(const std::string& name, const std::string& bytes)
{
    // An embedded NUL is rejected, and the length must be below the capacity so that a terminating
    // zero stays inside the field.
    if (name.empty() || name.size() >= kNameCapacity || name.find('\0') != std::string::npos)
        return Fail("name cannot be stored in a pack: " + name);
    // Assignment replaces the bytes of a name added earlier, so the last Add for a name wins.
    m_Files[name] = bytes;
    return true;
}

bool CPackBuilder::AddFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    if (error)
        return Fail("cannot list " + folder + ": " + error.message());
    for (const fs::directory_entry& entry : it)
    {
        if (!entry.is_regular_file())
            continue;
        std::string bytes;
        if (!ReadFileBytes(entry.path().string(), bytes))
            return Fail("cannot read " + entry.path().string());
        // generic_string uses '/' between folders on every platform, so pack names do not depend
        // on the build machine.
        if (!Add(entry.path().lexically_relative(folder).generic_string(), bytes))
            return false;
    }
    return true;
}

bool CPackBuilder::Build(std::string& pack) const
{
    // Summed in 64 bits so the size check comes before any 32-bit cast. Two files of 10 bytes give
    // 12 + 256 + 2 * 14 = 296.
    uint64_t total = kHeaderSize + kEntrySize * m_Files.size();
    for (const auto& [name, bytes] : m_Files)
        total += 4 + bytes.size();
    if (total > 0xFFFFFFFFu)
        return Fail("the pack would exceed 4 GiB");
    // Header and directory are reserved as zeros first, because each entry's offset is known only
    // after the data before it has been appended.
    pack.assign(kHeaderSize + kEntrySize * m_Files.size(), '\0');
    pack.replace(0, 4, "MVP\x01", 4);
    PutU32(pack, 4, static_cast<uint32_t>(m_Files.size()));
    PutU32(pack, 8, static_cast<uint32_t>(total));
    size_t at = kHeaderSize;
    for (const auto& [name, bytes] : m_Files)
    {
        const uint32_t size = static_cast<uint32_t>(bytes.size());
        AppendU32(pack, size);
        // After AppendU32, pack.size() is the position just past the size word, so the entry's
        // offset points at the file's data itself.
        PutEntry(pack, at, name, size, static_cast<uint32_t>(pack.size()));
        pack += bytes;
        at += kEntrySize;
    }
    return true;
}

bool CPackBuilder::Write(const std::string& path) const
{
    std::string pack;
    if (!Build(pack))
        return false;
    const std::string temporary = path + ".tmp";
    if (!WriteFileBytes(temporary, pack))
        return Fail("cannot write " + temporary);
    std::error_code error;
    // The pack appears under `path` only after it has been written whole. If the rename fails, the
    // temporary file is left behind.
    std::filesystem::rename(temporary, path, error);
    if (error)
        return Fail("cannot rename " + temporary + ": " + error.message());
    return true;
}

} // namespace mvtools
