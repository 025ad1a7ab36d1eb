#include "graphics/PvrReader.h"

#include "core/LittleEndian.h"
#include "graphics/ImageDecoder.h"

#include <algorithm>
#include <cstring>
#include <lzo/lzo1x.h>
#include <memory>

namespace mv::graphics
{

using namespace core::bytes;

namespace
{

constexpr size_t kTrailerSize = 8;
// No texture file comes near this; a damaged trailer must not make us allocate gigabytes.
constexpr uint32_t kMaxUncompressedSize = 256u << 20;
// An LZO1X stream grows at most about 255 times (a run of zero length bytes, 255 each); a trailer
// claiming more than this is damaged, and is refused before any buffer is allocated for it.
constexpr uint64_t kMaxLzoRatio = 1024;
constexpr uint32_t kMaxSide = 0xFFFF;

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

struct PixelType
{
    uint8_t m_Type;
    uint8_t m_Format;
    uint32_t m_D3DFormat;
};

constexpr PixelType kPixelTypes[] = {
    {0x00, 3, 26},                          // ARGB 4444: D3DFMT_A4R4G4B4
    {0x01, 6, 25},                          // ARGB 1555: D3DFMT_A1R5G5B5
    {0x02, 5, 23},                          // RGB 565: D3DFMT_R5G6B5
    {0x05, 1, 21},                          // ARGB 8888: D3DFMT_A8R8G8B8
    {0x10, 4, 0},                           // RGBA 4444
    {0x11, 7, 0},                           // RGBA 5551
    {0x12, 2, 0},                           // RGBA 8888
    {0x13, 5, 23},                          // RGB 565
    {0x18, 9, 0},                           // PVRTC 2 bits per pixel
    {0x19, 8, 0},                           // PVRTC 4 bits per pixel
    {0x20, 11, FourCC('D', 'X', 'T', '1')}, // DXT1
    {0x22, 13, FourCC('D', 'X', 'T', '3')}, // DXT3
    {0x24, 15, FourCC('D', 'X', 'T', '5')}, // DXT5
    {0x36, 10, 0},                          // ETC1
};

const PixelType* FindPixelType(uint32_t type)
{
    for (const PixelType& entry : kPixelTypes)
    {
        if (entry.m_Type == type)
            return &entry;
    }
    return nullptr;
}

// Shared by every call on the main thread so that small files need no allocation.
uint8_t g_StaticBuffer[CPvrReader::kStaticBufferSize];
bool g_LastUsedStatic = false;

// A file's PVR bytes for one call: the file itself, or its decompressed contents.
class CPvrBytes
{
public:
    bool Open(const uint8_t* data, size_t size, bool compressed)
    {
        if (data == nullptr)
            return false;
        if (!compressed)
        {
            m_Data = data;
            m_Size = size;
            return true;
        }
        return Decompress(data, size);
    }

    const uint8_t* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }

private:
    // The stream is the file less its trailer, whose last four bytes hold the size it must
    // decompress to, exactly: a damaged stream or trailer gives false, never an overrun.
    bool Decompress(const uint8_t* data, size_t size)
    {
        static const bool s_LzoReady = lzo_init() == LZO_E_OK;
        if (!s_LzoReady || size < kTrailerSize)
            return false;
        const uint32_t expected = ReadU32(data + size - 4);
        const uint64_t streamSize = size - kTrailerSize;
        if (expected < CPvrReader::kHeaderSize || expected > kMaxUncompressedSize ||
            expected > streamSize * kMaxLzoRatio)
            return false;
        uint8_t* output = g_StaticBuffer;
        g_LastUsedStatic = expected <= CPvrReader::kStaticBufferSize;
        if (!g_LastUsedStatic)
        {
            m_Heap.reset(new uint8_t[expected]);
            output = m_Heap.get();
        }
        lzo_uint produced = expected;
        const int result = lzo1x_decompress_safe(data, streamSize, output, &produced, nullptr);
        if (result != LZO_E_OK || produced != expected)
            return false;
        m_Data = output;
        m_Size = produced;
        return true;
    }

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    std::unique_ptr<uint8_t[]> m_Heap;
};

struct PvrHeader
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_DataSize = 0;
    const PixelType* m_Type = nullptr;
};

bool ParseHeader(const CPvrBytes& bytes, PvrHeader& header)
{
    const uint8_t* data = bytes.Data();
    // The first word (the header's size) is not read: other writers put other values there.
    if (bytes.Size() < CPvrReader::kHeaderSize || std::memcmp(data + 44, "PVR!", 4) != 0)
        return false;
    header.m_Height = ReadU32(data + 4);
    header.m_Width = ReadU32(data + 8);
    header.m_Type = FindPixelType(ReadU32(data + 16) & 0xFF);
    header.m_DataSize = ReadU32(data + 20);
    return header.m_Type != nullptr && header.m_Width > 0 && header.m_Height > 0 &&
           header.m_Width <= kMaxSide && header.m_Height <= kMaxSide;
}

// Fills the row size and count of the first level.
void MeasureLevel(const PvrHeader& header, PvrLevel& level)
{
    const uint32_t w = header.m_Width;
    const uint32_t h = header.m_Height;
    switch (header.m_Type->m_Type)
    {
    case 0x05:
    case 0x12:
        level.m_RowBytes = w * 4;
        level.m_Rows = h;
        break;
    case 0x18:
        level.m_RowBytes = std::max(w / 8, 2u) * 8;
        level.m_Rows = std::max(h / 4, 2u);
        break;
    case 0x19:
        level.m_RowBytes = std::max(w / 4, 2u) * 8;
        level.m_Rows = std::max(h / 4, 2u);
        break;
    case 0x20:
    case 0x36:
        level.m_RowBytes = (w + 3) / 4 * 8;
        level.m_Rows = (h + 3) / 4;
        break;
    case 0x22:
    case 0x24:
        level.m_RowBytes = (w + 3) / 4 * 16;
        level.m_Rows = (h + 3) / 4;
        break;
    default: // the 16-bit layouts
        level.m_RowBytes = w * 2;
        level.m_Rows = h;
        break;
    }
}

bool IsPvrtc(const PvrHeader& header)
{
    return header.m_Type->m_Type == 0x18 || header.m_Type->m_Type == 0x19;
}

} // namespace

bool CPvrReader::IsCompressedPath(const char* path)
{
    return path != nullptr && std::strstr(path, ".pvrlzo") != nullptr;
}

bool CPvrReader::ReadInfo(const char* path, uint32_t* width, uint32_t* height, uint8_t* format)
{
    mv::misc::imagelib::CFileBlock file;
    if (!file.Read(path))
        return false;
    return ReadInfo(file.Data(), file.Size(), IsCompressedPath(path), width, height, format);
}

bool CPvrReader::Load(const char* path, PvrLevel& level)
{
    mv::misc::imagelib::CFileBlock file;
    if (path == nullptr || *path == '\0' || !file.Read(path))
        return false;
    return Load(file.Data(), file.Size(), IsCompressedPath(path), level);
}

bool CPvrReader::ReadInfo(const uint8_t* data, size_t size, bool compressed, uint32_t* width,
                          uint32_t* height, uint8_t* format)
{
    CPvrBytes bytes;
    PvrHeader header;
    if (!bytes.Open(data, size, compressed) || !ParseHeader(bytes, header))
        return false;
    if (width != nullptr)
        *width = header.m_Width;
    if (height != nullptr)
        *height = header.m_Height;
    if (format != nullptr)
        *format = header.m_Type->m_Format;
    return true;
}

bool CPvrReader::Load(const uint8_t* data, size_t size, bool compressed, PvrLevel& level)
{
    level = PvrLevel();
    CPvrBytes bytes;
    PvrHeader header;
    if (!bytes.Open(data, size, compressed) || !ParseHeader(bytes, header))
        return false;
    PvrLevel result;
    result.m_Width = header.m_Width;
    result.m_Height = header.m_Height;
    result.m_Format = header.m_Type->m_Format;
    result.m_D3DFormat = header.m_Type->m_D3DFormat;
    MeasureLevel(header, result);

    // The stated data size covers every level; the first must lie inside it, and it inside the file.
    const uint64_t available = bytes.Size() - kHeaderSize;
    const uint64_t levelBytes = uint64_t(result.m_RowBytes) * result.m_Rows;
    const uint64_t limit = IsPvrtc(header) ? available : std::min<uint64_t>(header.m_DataSize, available);
    if ((!IsPvrtc(header) && header.m_DataSize > available) || levelBytes > limit)
        return false;
    const uint8_t* pixels = bytes.Data() + kHeaderSize;
    result.m_Data.assign(pixels, pixels + levelBytes);
    level = std::move(result);
    return true;
}

bool CPvrReader::LastUsedStaticBuffer()
{
    return g_LastUsedStatic;
}

} // namespace mv::graphics
