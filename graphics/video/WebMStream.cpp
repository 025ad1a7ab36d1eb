/*
 * Owns the reader, the index, the track cursor, the libvpx VP8 decoder and one read buffer sized
 * for the largest frame. Open and OpenMemory both end in OpenReader, which builds the index in one
 * parse and sets the rest up; on any failure they call Close, which also works on a closed stream.
 * Every decode reads the current block's frame into the buffer, decodes it and keeps libvpx's
 * image for ConvertImage and ConvertPair. DecodeAhead and the peeks move the cursor only between
 * SavePosition and RestorePosition.
 */
#include "graphics/video/WebMStream.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "graphics/video/MVMkvReader.h"
#include "graphics/video/WebMIndex.h"
#include "graphics/video/YuvConverter.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <new>

namespace mv::graphics
{

namespace
{

constexpr const char* kChannel = "video";

} // namespace

CWebMStream::CWebMStream() = default;

CWebMStream::~CWebMStream()
{
    Close();
}

bool CWebMStream::Open(const char* name)
{
    Close();
    if (!name)
        return false;
    m_Reader = std::make_unique<MVMkvReader>();
    uint32_t offset = 0, size = 0;
    // FindInPacks fills offset and size when the name lies in a pack; without a pack the name is
    // opened from disk.
    FILE* pack = core::CFileSystem::Instance().FindInPacks(name, offset, size);
    const int opened = pack ? m_Reader->OpenInPack(pack, offset, size) : m_Reader->OpenFile(name);
    if (opened != 0 || !OpenReader())
    {
        core::CLog::Instance().Write(kChannel, 2, "WebM video %s cannot be opened", name);
        Close();
        return false;
    }
    return true;
}

bool CWebMStream::OpenMemory(const uint8_t* data, int64_t size)
{
    Close();
    m_Reader = std::make_unique<MVMkvReader>();
    if (m_Reader->OpenMemory(data, size) != 0 || !OpenReader())
    {
        Close();
        return false;
    }
    return true;
}

bool CWebMStream::OpenReader()
{
    m_Index = std::make_unique<CWebMIndex>();
    if (!m_Index->Build(*m_Reader))
        return false;
    m_Track = std::make_unique<CWebMTrackReader>(m_Index->GetBlocks(), m_Index->GetDuration());
    // Frame sizes come from the file; the index has checked them against its length.
    const uint64_t largest = m_Index->GetLargestFrame();
    // At least one byte, so an index without blocks still gets a buffer; nothrow turns a size too
    // large to allocate into a failed open.
    m_FrameData.reset(new (std::nothrow) uint8_t[largest > 0 ? largest : 1]);
    if (!m_FrameData)
        return false;
    m_Decoder = std::make_unique<vpx_codec_ctx>();
    if (vpx_codec_dec_init(m_Decoder.get(), vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
        return false;
    // Set only after init succeeds, so Close destroys only a context libvpx initialised.
    m_DecoderReady = true;
    m_Open = true;
    return true;
}

void CWebMStream::Close()
{
    m_Track.reset();
    if (m_DecoderReady)
        vpx_codec_destroy(m_Decoder.get());
    m_DecoderReady = false;
    m_Decoder.reset();
    m_Reader.reset();
    m_Index.reset();
    m_FrameData.reset();
    m_Image = nullptr;
    m_Open = false;
}

int64_t CWebMStream::GetDuration() const
{
    return m_Index ? m_Index->GetDuration() : 0;
}

uint32_t CWebMStream::GetWidth() const
{
    return m_Index ? m_Index->GetWidth() : 0;
}

uint32_t CWebMStream::GetHeight() const
{
    return m_Index ? m_Index->GetHeight() : 0;
}

void CWebMStream::DecodeCurrent()
{
    const SWebMBlock* block = m_Track->CurrentBlock();
    // Cleared first, so a failed read or decode leaves no image from an earlier block.
    m_Image = nullptr;
    if (!block)
        return;
    if (m_Reader->ReadAt(int64_t(block->position), long(block->size), m_FrameData.get()) != 0)
    {
        core::CLog::Instance().Write(kChannel, 2, "WebM frame at %llu cannot be read",
                                     static_cast<unsigned long long>(block->position));
        return;
    }
    if (!FitsTrack(block->size) || vpx_codec_decode(m_Decoder.get(), m_FrameData.get(), unsigned(block->size),
                                                    nullptr, 1) != VPX_CODEC_OK)
        return;
    // libvpx hands out a decoded frame only once; it stays valid until the next decode.
    vpx_codec_iter_t iter = nullptr;
    m_Image = vpx_codec_get_frame(m_Decoder.get(), &iter);
}

bool CWebMStream::FitsTrack(uint64_t size) const
{
    // libvpx allocates and clears a key frame's whole size before it finds the frame data short, so
    // a header claiming a huge picture would cost seconds and a gigabyte for nothing.
    vpx_codec_stream_info_t info = {};
    info.sz = sizeof(info);
    // A header that cannot be peeked, or a frame that is not a key frame, is let through to
    // libvpx; only a key frame wider or taller than the track is refused, e.g. 4000x100 in a
    // 640x480 track.
    if (vpx_codec_peek_stream_info(vpx_codec_vp8_dx(), m_FrameData.get(), unsigned(size), &info) !=
            VPX_CODEC_OK ||
        !info.is_kf || (info.w <= GetWidth() && info.h <= GetHeight()))
        return true;
    core::CLog::Instance().Write(kChannel, 2, "WebM key frame of %ux%u refused in a track of %ux%u", info.w,
                                 info.h, GetWidth(), GetHeight());
    return false;
}

void CWebMStream::DecodeNext()
{
    if (m_Open && m_Track->NextBlock())
        DecodeCurrent();
}

uint32_t CWebMStream::DecodeAhead()
{
    if (!m_Open)
        return 0;
    // The cursor is restored afterwards, so the caller moves it past the decoded blocks later with
    // SkipBlocks.
    m_Track->SavePosition();
    uint32_t count = 0;
    while (m_Track->NextBlock())
    {
        DecodeCurrent();
        ++count;
        // A block lasting 0 ms does not end the run. Starting before blocks at 40, 40 and 80 ms,
        // the first 40 lasts 0 and the second lasts 40, giving a count of 2.
        if (m_Track->CurrentDuration() != 0)
            break;
    }
    m_Track->RestorePosition();
    return count;
}

void CWebMStream::SkipBlocks(uint32_t count)
{
    for (uint32_t i = 0; i < count && m_Open; ++i)
        m_Track->NextBlock();
}

void CWebMStream::SeekTo(int64_t t)
{
    // Times past the duration are ignored, leaving the current frame.
    if (!m_Open || t > GetDuration())
        return;
    const size_t decoded = m_Track->CurrentIndex();
    const CWebMTrackReader::SFound found = m_Track->FindBlockForTime(t);
    if (found.block == CWebMTrackReader::kNone)
        return;
    // Without mustDecode the cursor already sits on a block covering t; it is decoded only when it
    // differs from the block the decoder holds.
    if (!found.mustDecode)
    {
        if (m_Track->CurrentIndex() != decoded)
            DecodeCurrent();
        return;
    }
    uint32_t count = found.count;
    // When the decoder already holds the starting block, decoding begins one block later: with
    // block 5 decoded and block 7 the target, count 3 falls to 2, and blocks 6 and 7 are decoded.
    if (found.block == decoded)
    {
        --count;
        m_Track->NextBlock();
    }
    DecodeCurrent();
    for (uint32_t i = 1; i < count; ++i)
    {
        m_Track->NextBlock();
        DecodeCurrent();
    }
}

bool CWebMStream::HasImageOfSize() const
{
    // An image of another size or format is not converted, so both converters return false for it.
    return m_Image && m_Image->d_w == GetWidth() && m_Image->d_h == GetHeight() &&
           m_Image->fmt == VPX_IMG_FMT_I420;
}

bool CWebMStream::ConvertImage(uint8_t* pixels) const
{
    if (!pixels || !HasImageOfSize())
        return false;
    CYuvConverter::Convert(pixels, *m_Image);
    return true;
}

bool CWebMStream::ConvertPair(uint8_t* pixels, const CWebMStream& color, const CWebMStream& alpha)
{
    // Both streams must hold a frame of their own size, and the two sizes must match.
    if (!pixels || !color.HasImageOfSize() || !alpha.HasImageOfSize() ||
        color.GetWidth() != alpha.GetWidth() || color.GetHeight() != alpha.GetHeight())
        return false;
    CYuvConverter::ConvertWithAlpha(pixels, *color.m_Image, *alpha.m_Image);
    return true;
}

SVideoWindow CWebMStream::CurrentWindow()
{
    return m_Open ? m_Track->CurrentWindow() : SVideoWindow();
}

SVideoWindow CWebMStream::PeekNext()
{
    return m_Open ? m_Track->PeekNext() : SVideoWindow();
}

SVideoWindow CWebMStream::PeekNextLasting()
{
    SVideoWindow next = PeekNext();
    // A next block lasting no time is skipped over, and the peek one block further leaves the
    // cursor where it was.
    if (m_Open && next.start >= 0 && next.duration == 0)
    {
        m_Track->SavePosition();
        m_Track->NextBlock();
        next = m_Track->PeekNext();
        m_Track->RestorePosition();
    }
    return next;
}

} // namespace mv::graphics
