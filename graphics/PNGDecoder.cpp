#include "graphics/PNGDecoder.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace mv::misc::imagelib
{

namespace
{

// libpng reports errors by longjmp. Only the functions marked "jump frame" below call setjmp;
// they hold nothing with a destructor, and the callbacks the library jumps out of hold nothing
// either, so a jump never skips a C++ destructor. The session that owns the library's
// structures lives in the caller, above every jump frame, and frees them on every path.
struct PngSession
{
    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;
    char m_Message[256] = {};

    ~PngSession()
    {
        if (m_Png != nullptr)
            png_destroy_read_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr, nullptr);
    }
};

struct PngHeader
{
    png_uint_32 m_Width = 0;
    png_uint_32 m_Height = 0;
    int m_BitDepth = 0;
    int m_ColourType = 0;
    int m_Interlace = 0;
};

void ReadCallback(png_structp png, png_bytep out, size_t count)
{
    auto* stream = static_cast<CImageDecoder*>(png_get_io_ptr(png));
    if (stream->Read(out, count) != count)
        png_error(png, "Read Error");
}

[[noreturn]] void ErrorCallback(png_structp png, png_const_charp message)
{
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::strncpy(session->m_Message, message != nullptr ? message : "", sizeof(session->m_Message) - 1);
    png_longjmp(png, 1);
}

// Damaged chunks in a texture are not worth a line on stderr; errors still end the decode.
void WarningCallback(png_structp, png_const_charp) {}

bool OpenSession(PngSession& session, CImageDecoder& stream)
{
    session.m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (session.m_Png == nullptr)
        return false;
    session.m_Info = png_create_info_struct(session.m_Png);
    if (session.m_Info == nullptr)
        return false;
    png_set_read_fn(session.m_Png, &stream, ReadCallback);
    png_set_error_fn(session.m_Png, &session, ErrorCallback, WarningCallback);
    return true;
}

// Jump frame.
bool ReadInfo(PngSession& session, PngHeader& header)
{
    if (setjmp(png_jmpbuf(session.m_Png)))
        return false;
    png_read_info(session.m_Png, session.m_Info);
    png_get_IHDR(session.m_Png, session.m_Info, &header.m_Width, &header.m_Height, &header.m_BitDepth,
                 &header.m_ColourType, &header.m_Interlace, nullptr, nullptr);
    return true;
}

// Jump frame. Asks for B, G, R, A bytes whatever the file holds and reads every row (every pass
// of an interlaced image) into `pixels`, rows of width * 4 bytes.
bool ReadPixels(PngSession& session, const PngHeader& header, uint8_t* pixels)
{
    png_structp png = session.m_Png;
    png_infop info = session.m_Info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    const bool transparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparencyChunk)
        png_set_tRNS_to_alpha(png);
    if ((header.m_ColourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparencyChunk)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const size_t rowBytes = static_cast<size_t>(header.m_Width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes)
        return false;
    for (int pass = 0; pass < passes; ++pass)
    {
        for (png_uint_32 y = 0; y < header.m_Height; ++y)
            png_read_row(png, pixels + y * rowBytes, nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool CPNGDecoder::ReadHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    SetStream(data, size);
    PngSession session;
    PngHeader header;
    if (!OpenSession(session, *this) || !ReadInfo(session, header))
        return false;
    width = header.m_Width;
    height = header.m_Height;
    return true;
}

bool CPNGDecoder::Decode(const uint8_t* data, size_t size, ImageData& image)
{
    image.Reset();
    SetStream(data, size);
    PngSession session;
    PngHeader header;
    if (!OpenSession(session, *this) || !ReadInfo(session, header))
        return false;
    if (!IsPlaceableSize(header.m_Width, header.m_Height))
        return false;
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[static_cast<size_t>(header.m_Width) * header.m_Height]);
    if (!ReadPixels(session, header, reinterpret_cast<uint8_t*>(pixels.get())))
        return false;
    image.m_Width = header.m_Width;
    image.m_Height = header.m_Height;
    image.m_Pixels = std::move(pixels);
    return true;
}

} // namespace mv::misc::imagelib
