/*
 * Writes 32-bit pixels to a JPEG file with libjpeg. SaveJpeg checks the size, opens the file and
 * runs Compress inside a JpegWriteSession. Library errors longjmp back to Compress's setjmp and
 * come out as false, after which the session still destroys the compressor.
 */
#include "graphics/ImageWriter.h"

#include "core/TextConversion.h"
#include "graphics/JpegErrorManager.h"

#include <algorithm>

namespace mv::misc::imagelib
{

namespace
{

// Owns the library's compressor for one call; destroying a never-created one is harmless.
struct JpegWriteSession
{
    jpeg_compress_struct m_Info = {};
    JpegErrorManager m_Errors = {};

    ~JpegWriteSession() { jpeg_destroy_compress(&m_Info); }
};

// Jump frame: compresses the pixels into the open file, one scanline of R, G, B at a time.
bool Compress(JpegWriteSession& session, FILE* file, const uint32_t* pixels, uint32_t width, uint32_t height,
              int quality)
{
    j_compress_ptr info = &session.m_Info;
    info->err = InstallJpegErrors(session.m_Errors);
    // setjmp comes before jpeg_create_compress, so a failure during creation also returns here.
    if (setjmp(session.m_Errors.m_Jump))
        return false;
    jpeg_create_compress(info);
    jpeg_stdio_dest(info, file);
    info->image_width = width;
    info->image_height = height;
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    JSAMPARRAY row =
        (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, width * 3, 1);
    while (info->next_scanline < height)
    {
        const uint32_t* in = pixels + static_cast<size_t>(info->next_scanline) * width;
        JSAMPLE* out = row[0];
        for (uint32_t x = 0; x < width; ++x, out += 3)
        {
            // Conversion to JSAMPLE keeps the low byte, so the shifts pick red, green and blue and
            // drop alpha.
            out[0] = static_cast<JSAMPLE>(in[x] >> 16);
            out[1] = static_cast<JSAMPLE>(in[x] >> 8);
            out[2] = static_cast<JSAMPLE>(in[x]);
        }
        jpeg_write_scanlines(info, row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

bool SaveJpeg(const std::u16string& path, const uint32_t* pixels, uint32_t width, uint32_t height,
              int quality)
{
    if (pixels == nullptr || width == 0 || height == 0 || width > JPEG_MAX_DIMENSION ||
        height > JPEG_MAX_DIMENSION)
        return false;
    FILE* file = std::fopen(mv::core::WideToUtf8(path).c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = false;
    {
        JpegWriteSession session;
        // The inner scope destroys the compressor before the file is closed.
        ok = Compress(session, file, pixels, width, height, std::clamp(quality, 0, 100));
    }
    // A failed close, which can mean buffered bytes never reached the file, also gives false.
    if (std::fclose(file) != 0)
        ok = false;
    return ok;
}

} // namespace mv::misc::imagelib
