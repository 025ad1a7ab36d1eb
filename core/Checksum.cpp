/*
 * Builds the reflected CRC-32 table at compile time and runs the save-game checksum over memory or
 * over a mapped file. The gzip pair streams 32768-byte pieces through zlib into a "<target>.tmp"
 * file. Finish then syncs that file and renames it over the target, or removes it.
 */
#include "core/Checksum.h"

#include "core/FileMapping.h"
#include "core/Path.h"
#include "platform/FileOps.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

namespace mv::core
{

namespace
{

constexpr size_t kPieceSize = 32768;

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = value & 1 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

// Moves a finished temporary file over the target, or removes it.
bool Finish(bool written, const std::string& temporary, const std::string& target)
{
    // The temporary is synced before the rename. Any failed step, the rename included, removes the
    // temporary file.
    if (written && plat::SyncFile(temporary) && plat::RenameFile(temporary, target))
        return true;
    plat::RemoveFile(temporary);
    return false;
}

} // namespace

uint32_t Crc32Update(uint8_t byte, uint32_t crc)
{
    // The low byte of crc xor the input byte picks the table entry, which is xored into the
    // remaining 24 bits.
    return (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF];
}

uint32_t Crc32(const void* bytes, size_t length)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    // Starts at 0 with no final inversion, so an empty input gives 0.
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i)
        crc = Crc32Update(data[i], crc);
    return crc;
}

uint32_t FileCrc32(const char16_t* name)
{
    uint32_t size = 0;
    const void* view = MapFileW(name, size);
    if (!view)
        return 0xFFFFFFFF;
    const uint32_t crc = Crc32(view, size);
    UnmapFile(view);
    return crc;
}

bool GzipFile(const char16_t* source, const char16_t* target)
{
    FILE* in = std::fopen(ToDiskPath(source).c_str(), "rb");
    if (!in)
        return false;
    const std::string path = ToDiskPath(target);
    const std::string temporary = path + ".tmp";
    // Mode "wb6" asks zlib for gzip compression at level 6.
    gzFile out = gzopen(temporary.c_str(), "wb6");
    bool written = out != nullptr;
    std::vector<char> piece(kPieceSize);
    while (written)
    {
        const size_t count = std::fread(piece.data(), 1, piece.size(), in);
        if (count > 0 && gzwrite(out, piece.data(), static_cast<unsigned>(count)) != static_cast<int>(count))
            written = false;
        if (std::ferror(in))
            written = false;
        // A short read means end of file or a read error. Either way the loop stops after the
        // bytes read have been written.
        if (count < piece.size())
            break;
    }
    // gzclose writes the remaining compressed data, so a failed close also marks the output
    // incomplete.
    if (out && gzclose(out) != Z_OK)
        written = false;
    std::fclose(in);
    return out && Finish(written, temporary, path);
}

bool GunzipFile(const char16_t* source, const char16_t* target)
{
    gzFile in = gzopen(ToDiskPath(source).c_str(), "rb");
    if (!in)
        return false;
    const std::string path = ToDiskPath(target);
    const std::string temporary = path + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    bool written = out != nullptr;
    std::vector<char> piece(kPieceSize);
    while (written)
    {
        // gzread answers a negative count on error, 0 at the end of the stream, and otherwise the
        // number of uncompressed bytes.
        const int count = gzread(in, piece.data(), static_cast<unsigned>(piece.size()));
        if (count < 0)
            written = false;
        else if (count == 0)
            break;
        else if (std::fwrite(piece.data(), 1, static_cast<size_t>(count), out) != static_cast<size_t>(count))
            written = false;
    }
    // A cut stream ends like a whole one (a read of 0); only the close tells them apart.
    if (gzclose(in) != Z_OK)
        written = false;
    if (out && !plat::FlushToDisk(out))
        written = false;
    // A failure to flush or to close counts as an incomplete output, which Finish then removes.
    if (out && std::fclose(out) != 0)
        written = false;
    return out && Finish(written, temporary, path);
}

} // namespace mv::core
