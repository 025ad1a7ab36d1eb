#include "graphics/JPEGDecoder.h"

#include "graphics/JpegErrorManager.h"

#include <jerror.h>

namespace mv::misc::imagelib
{

namespace
{

constexpr size_t kSourceBufferSize = 4096;

// Feeds the library from the decoder's stream. When the data runs out after the start it warns
// "premature end", supplies an end-of-image marker so the library finishes cleanly instead of
// failing half-way, and remembers that the file was cut short.
struct JpegSource
{
    jpeg_source_mgr m_Base;
    CImageDecoder* m_Stream;
    bool m_StartOfFile;
    bool m_Truncated;
    JOCTET m_Buffer[kSourceBufferSize];
};

JpegSource& SourceOf(j_decompress_ptr info)
{
    // m_Base is the first member, so the library's pointer is the source's.
    return *reinterpret_cast<JpegSource*>(info->src);
}

void InitSource(j_decompress_ptr info)
{
    SourceOf(info).m_StartOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr info)
{
    JpegSource& source = SourceOf(info);
    size_t count = source.m_Stream->Read(source.m_Buffer, kSourceBufferSize);
    if (count == 0)
    {
        if (source.m_StartOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source.m_Truncated = true;
        source.m_Buffer[0] = 0xFF;
        source.m_Buffer[1] = JPEG_EOI;
        count = 2;
    }
    source.m_Base.next_input_byte = source.m_Buffer;
    source.m_Base.bytes_in_buffer = count;
    source.m_StartOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& base = SourceOf(info).m_Base;
    size_t remaining = static_cast<size_t>(count);
    while (remaining > base.bytes_in_buffer)
    {
        remaining -= base.bytes_in_buffer;
        FillInputBuffer(info);
    }
    base.next_input_byte += remaining;
    base.bytes_in_buffer -= remaining;
}

void TermSource(j_decompress_ptr) {}

// Owns the library's decompressor for one call; destroying a never-created one is harmless.
struct JpegSession
{
    jpeg_decompress_struct m_Info = {};
    JpegErrorManager m_Errors = {};
    JpegSource m_Source = {};

    ~JpegSession() { jpeg_destroy_decompress(&m_Info); }
};

// Jump frame: makes the decompressor, reads the header and asks for RGB output, computing the
// output size.
bool ReadJpegHeader(JpegSession& session, CImageDecoder& stream)
{
    j_decompress_ptr info = &session.m_Info;
    info->err = InstallJpegErrors(session.m_Errors);
    if (setjmp(session.m_Errors.m_Jump))
        return false;
    jpeg_create_decompress(info);
    JpegSource& source = session.m_Source;
    source.m_Stream = &stream;
    source.m_Base.init_source = InitSource;
    source.m_Base.fill_input_buffer = FillInputBuffer;
    source.m_Base.skip_input_data = SkipInputData;
    source.m_Base.resync_to_restart = jpeg_resync_to_restart;
    source.m_Base.term_source = TermSource;
    info->src = &source.m_Base;
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(info);
    return true;
}

// Jump frame: decodes one scanline at a time into opaque 0xAARRGGBB words.
bool ReadJpegPixels(JpegSession& session, uint32_t* pixels, uint32_t width, uint32_t height)
{
    j_decompress_ptr info = &session.m_Info;
    if (setjmp(session.m_Errors.m_Jump))
        return false;
    jpeg_start_decompress(info);
    if (info->output_components != 3 || info->output_width != width || info->output_height != height)
        return false;
    JSAMPARRAY row =
        (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, width * 3, 1);
    while (info->output_scanline < height)
    {
        uint32_t* out = pixels + static_cast<size_t>(info->output_scanline) * width;
        if (jpeg_read_scanlines(info, row, 1) != 1)
            return false;
        const JSAMPLE* in = row[0];
        for (uint32_t x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | uint32_t(in[2]);
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

bool CJPEGDecoder::ReadHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    SetStream(data, size);
    JpegSession session;
    if (!ReadJpegHeader(session, *this))
        return false;
    width = session.m_Info.output_width;
    height = session.m_Info.output_height;
    return true;
}

bool CJPEGDecoder::Decode(const uint8_t* data, size_t size, ImageData& image)
{
    image.Reset();
    SetStream(data, size);
    JpegSession session;
    if (!ReadJpegHeader(session, *this))
        return false;
    const uint32_t width = session.m_Info.output_width;
    const uint32_t height = session.m_Info.output_height;
    if (!IsPlaceableSize(width, height))
        return false;
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[static_cast<size_t>(width) * height]);
    if (!ReadJpegPixels(session, pixels.get(), width, height) || session.m_Source.m_Truncated)
        return false;
    image.m_Width = width;
    image.m_Height = height;
    image.m_Pixels = std::move(pixels);
    return true;
}

} // namespace mv::misc::imagelib
