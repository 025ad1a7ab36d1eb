#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mv::misc::imagelib
{

// Decoded pixels: 0xAARRGGBB words (bytes B, G, R, A in memory), rows top to bottom, each
// exactly width words long.
struct ImageData
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::unique_ptr<uint32_t[]> m_Pixels;

    void Reset();
};

// Largest picture the decoders accept: no texture is bigger, and a damaged header must not make
// us allocate gigabytes.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = 8192ull * 8192ull;
bool IsPlaceableSize(uint64_t width, uint64_t height);

// The whole bytes of one data file, held for the length of one call.
class CFileBlock
{
public:
    CFileBlock() = default;
    ~CFileBlock();
    CFileBlock(const CFileBlock&) = delete;
    CFileBlock& operator=(const CFileBlock&) = delete;

    // Reads through the file system (packs, language overlay, disk); false when absent.
    bool Read(const char* path);
    const uint8_t* Data() const { return static_cast<const uint8_t*>(m_Data); }
    size_t Size() const { return m_Size; }

private:
    void Free();

    const void* m_Data = nullptr;
    uint32_t m_Size = 0;
};

// Base of the decoders: an in-memory stream over one file's bytes. Decoders are made on the
// stack for one call.
class CImageDecoder
{
public:
    virtual bool ReadHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);
    virtual bool ReadHeaderFromFile(const char* path, uint32_t& width, uint32_t& height);
    virtual bool Decode(const uint8_t* data, size_t size, ImageData& image);
    virtual bool DecodeFile(const char* path, ImageData& image);

    // Copies min(n, remaining) bytes from the read position and advances; returns the count.
    size_t Read(void* buffer, size_t n);

protected:
    void SetStream(const uint8_t* data, size_t size);

private:
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Pos = 0;
};

} // namespace mv::misc::imagelib
