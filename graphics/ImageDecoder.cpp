/*
 * Reads whole data files into memory and serves their bytes as a stream to the image decoders. The
 * file methods hold a CFileBlock for the call and pass its bytes to the virtual ReadHeader or
 * Decode, whose base versions accept nothing. A derived decoder aims the stream at those bytes
 * with SetStream and pulls them through Read.
 */
#include "graphics/ImageDecoder.h"

#include "core/FileSystem.h"

#include <cstring>

namespace mv::misc::imagelib
{

void ImageData::Reset()
{
    m_Width = 0;
    m_Height = 0;
    m_Pixels.reset();
}

bool IsPlaceableSize(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

CFileBlock::~CFileBlock()
{
    Free();
}

void CFileBlock::Free()
{
    if (m_Data)
        core::CFileSystem::Instance().FreeFile(m_Data);
    m_Data = nullptr;
    m_Size = 0;
}

bool CFileBlock::Read(const char* path)
{
    // Releases any earlier block first, so a failed or empty-path read leaves the block empty.
    Free();
    if (path == nullptr || *path == '\0')
        return false;
    m_Data = core::CFileSystem::Instance().ReadFile(path, m_Size);
    return m_Data != nullptr;
}

bool CImageDecoder::ReadHeader(const uint8_t*, size_t, uint32_t&, uint32_t&)
{
    return false;
}

bool CImageDecoder::ReadHeaderFromFile(const char* path, uint32_t& width, uint32_t& height)
{
    CFileBlock file;
    if (!file.Read(path))
        return false;
    return ReadHeader(file.Data(), file.Size(), width, height);
}

bool CImageDecoder::Decode(const uint8_t*, size_t, ImageData& image)
{
    // Cleared even on failure, so a caller never keeps pixels from an earlier decode.
    image.Reset();
    return false;
}

bool CImageDecoder::DecodeFile(const char* path, ImageData& image)
{
    CFileBlock file;
    if (!file.Read(path))
    {
        image.Reset();
        return false;
    }
    return Decode(file.Data(), file.Size(), image);
}

size_t CImageDecoder::Read(void* buffer, size_t n)
{
    if (m_Data == nullptr || buffer == nullptr || n == 0 || m_Pos >= m_Size)
        return 0;
    // With 10 bytes left and n of 16, this copies 10, and the next call returns 0.
    const size_t count = n < m_Size - m_Pos ? n : m_Size - m_Pos;
    std::memcpy(buffer, m_Data + m_Pos, count);
    m_Pos += count;
    return count;
}

void CImageDecoder::SetStream(const uint8_t* data, size_t size)
{
    m_Data = data;
    m_Size = data != nullptr ? size : 0;
    m_Pos = 0;
}

} // namespace mv::misc::imagelib
