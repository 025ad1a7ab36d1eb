#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv::graphics
{

// The first mip level of a PVR texture, ready for a surface's upload.
struct PvrLevel
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    // Surface format code (1 ARGB 8888, 3 ARGB 4444, 5 RGB 565, 6 ARGB 1555, 11/13/15 DXT1/3/5,
    // 2, 4, 7, 8, 9, 10 formats no Direct3D texture takes).
    uint8_t m_Format = 0;
    // The matching Direct3D 9 format number, 0 when there is none.
    uint32_t m_D3DFormat = 0;
    // One row of pixels, or of 4 x 4 blocks for block-compressed formats, and the number of rows;
    // m_Data holds exactly m_RowBytes * m_Rows bytes.
    uint32_t m_RowBytes = 0;
    uint32_t m_Rows = 0;
    std::vector<uint8_t> m_Data;
};

// Reads PVR (version 2 header) texture files, plain (".pvr") or LZO1X-compressed (".pvrlzo").
// Main thread only: compressed files share one decompression buffer.
class CPvrReader
{
public:
    static constexpr size_t kHeaderSize = 52;
    static constexpr size_t kStaticBufferSize = 0x40000;

    // Any path containing ".pvrlzo" holds a compressed file.
    static bool IsCompressedPath(const char* path);

    // Size and format code of the file; each output may be null.
    static bool ReadInfo(const char* path, uint32_t* width, uint32_t* height, uint8_t* format);
    static bool Load(const char* path, PvrLevel& level);

    // The same over a file's bytes already in memory.
    static bool ReadInfo(const uint8_t* data, size_t size, bool compressed, uint32_t* width, uint32_t* height,
                         uint8_t* format);
    static bool Load(const uint8_t* data, size_t size, bool compressed, PvrLevel& level);

    // Whether the last decompression used the shared buffer rather than one of its own.
    static bool LastUsedStaticBuffer();
};

} // namespace mv::graphics
