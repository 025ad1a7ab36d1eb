/*
 * Implements the texture handle: the constructors, copy and assignment all route the surface
 * through SetSurface and the record through SetRecord, which also caches whether the record
 * animates. A record is either only pointed at or a raw byte block allocated here and freed by
 * FreeRecord; copying duplicates any record not flagged shared, so no two handles free the same
 * block. Frame queries forward to the record and fall back to defaults without one. Pixel access
 * maps frame coordinates through the frame's UV rectangle into the surface's system-memory copy.
 */
#include "graphics/Texture.h"

#include "graphics/Surface.h"

#include <cstring>

namespace mv::graphics
{

namespace
{

// The whole surface in UV space, returned whenever there is no record or no rectangle to use.
constexpr SUVRect kWholeSurface{0.0f, 0.0f, 1.0f, 1.0f};

} // namespace

// An empty name and the surface's own size; a null surface gives a 0 by 0 frame.
CTexture::CTexture(CSurface* surface)
    : CTexture(surface, "", surface ? surface->GetWidth() : 0, surface ? surface->GetHeight() : 0)
{
}

CTexture::CTexture(CSurface* surface, const char* name, int frameWidth, int frameHeight)
{
    SetSurface(surface);
    // The record's size depends on its UV count, so it is allocated as raw bytes; FreeRecord
    // deletes it as a byte array to match this new[].
    auto* info = reinterpret_cast<TextureInfo*>(new uint8_t[TextureInfo::GetRecordSize(1)]);
    info->Clear(1);
    info->SetName(name);
    info->SetUV(0, kWholeSurface);
    // Unused slots read as the dump writes them: delay -1, map entry 0xFF.
    for (int i = 0; i < TextureInfo::kMaxFrames; ++i)
    {
        info->SetFrameDelay(i, i == 0 ? 0 : -1);
        info->SetFrameMapEntry(i, 0xFF);
    }
    // A count of 1 makes SetRecord below cache m_Animated as false.
    info->SetFrameCount(1);
    info->SetFrameSize(uint16_t(frameWidth), uint16_t(frameHeight));
    // Owned, so the destructor and assignment free it.
    SetRecord(info, true);
}

CTexture::CTexture(CSurface* surface, const TextureInfo* info)
{
    SetSurface(surface);
    // Not owned and not copied: the record is only pointed at.
    SetRecord(info, false);
}

CTexture::CTexture(const CTexture& other)
{
    SetSurface(other.m_Surface);
    // A record not flagged shared is copied into a block of this handle's own; a shared one is
    // pointed at.
    TakeRecord(other.m_Info);
}

CTexture& CTexture::operator=(const CTexture& other)
{
    // Without this guard FreeRecord would delete the very block TakeRecord is about to copy.
    if (this == &other)
        return *this;
    SetSurface(other.m_Surface);
    FreeRecord();
    TakeRecord(other.m_Info);
    return *this;
}

CTexture::~CTexture()
{
    SetSurface(nullptr);
    FreeRecord();
}

TextureInfo* CTexture::CopyRecord(const TextureInfo& info)
{
    // GetRecordSize() covers the whole variable-length record, so the byte copy carries every UV
    // slot.
    const size_t size = info.GetRecordSize();
    auto* bytes = new uint8_t[size];
    std::memcpy(bytes, &info, size);
    return reinterpret_cast<TextureInfo*>(bytes);
}

void CTexture::TakeRecord(const TextureInfo* info)
{
    const bool owns = info && !info->IsShared();
    SetRecord(owns ? CopyRecord(*info) : info, owns);
}

void CTexture::SetRecord(const TextureInfo* info, bool owns)
{
    m_Info = info;
    m_OwnsInfo = owns;
    m_Animated = info && info->GetFrameCount() > 1;
}

void CTexture::FreeRecord()
{
    if (m_OwnsInfo)
        delete[] reinterpret_cast<const uint8_t*>(m_Info);
    SetRecord(nullptr, false);
}

void CTexture::SetSurface(CSurface* surface)
{
    // The new reference is added before the old one is released, so setting the same surface again
    // never drops its count to zero on the way.
    if (surface)
        surface->AddRef();
    if (m_Surface)
        m_Surface->ReleaseRef();
    m_Surface = surface;
}

int CTexture::GetWidth() const
{
    return m_Info ? m_Info->GetFrameWidth() : 0;
}

int CTexture::GetHeight() const
{
    return m_Info ? m_Info->GetFrameHeight() : 0;
}

SUVRect CTexture::GetFrameUV(int frame) const
{
    if (!m_Info)
        return kWholeSurface;
    // Out-of-range frames fall back to rectangle 0: frame 5 of a record with 3 rectangles reads
    // rectangle 0.
    if (frame < 0 || frame >= m_Info->GetUVCount())
        frame = 0;
    return m_Info->GetUV(frame);
}

SUVRect CTexture::GetUVRect() const
{
    if (!m_Info || m_Info->GetUVCount() == 0)
        return kWholeSurface;
    return m_Info->GetUV(0);
}

int CTexture::GetFrameAtTime(int ms) const
{
    return m_Info ? m_Info->GetFrameAtTime(ms) : -1;
}

int CTexture::GetFrameStartTime(int position) const
{
    return m_Info ? m_Info->GetFrameStartTime(position) : 0;
}

bool CTexture::EnsurePixelCopy()
{
    if (!m_Surface)
        return false;
    return m_Surface->GetPixelCopy() || m_Surface->AllocPixelCopy();
}

bool CTexture::ReadPixelsFromDevice()
{
    return m_Surface && m_Surface->ReadBack();
}

uint32_t* CTexture::GetPixelPtr(int x, int y, int frame)
{
    return const_cast<uint32_t*>(GetPixelPtrConst(x, y, frame));
}

const uint32_t* CTexture::GetPixelPtrConst(int x, int y, int frame) const
{
    if (!m_Surface || !m_Surface->GetPixelCopy() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return nullptr;
    // Frame -1 selects the first rectangle through GetUVRect.
    const SUVRect uv = frame == -1 ? GetUVRect() : GetFrameUV(frame);
    const int surfaceWidth = m_Surface->GetWidth(), surfaceHeight = m_Surface->GetHeight();
    // The frame's corner is found in surface pixels: a surface 512 wide with uv.m_Left 0.25 starts
    // the frame at column 128, so x 10 reads column 138.
    const int column = x + int(float(surfaceWidth) * uv.m_Left);
    const int row = y + int(float(surfaceHeight) * uv.m_Top);
    // A record that does not fit its surface must not lead outside the copy.
    if (column < 0 || row < 0 || column >= surfaceWidth || row >= surfaceHeight)
        return nullptr;
    // The copy is row-major with a stride of the surface width.
    return m_Surface->GetPixelCopy() + size_t(row) * size_t(surfaceWidth) + size_t(column);
}

bool CTexture::UploadPixelCopy()
{
    return m_Surface && m_Surface->UploadPixelCopy();
}

void CTexture::FreePixelCopy()
{
    if (m_Surface)
        m_Surface->FreePixelCopy();
}

void CTexture::Evict()
{
    if (m_Surface)
        m_Surface->EvictRelease();
}

} // namespace mv::graphics
