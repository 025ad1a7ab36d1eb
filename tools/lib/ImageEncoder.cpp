/*
 * Encodes 0xAARRGGBB pixels into PNG or JPEG bytes held in a std::string, and makes a synthetic
 * pattern for tests. For PNG, PlanLayout checks the colour type against the bit depth and builds
 * any palette, PackRow packs each pixel row through CRowPacker, and WritePng drives libpng under a
 * setjmp frame. For JPEG, the pixels become 1, 3 or 4 bytes each, and WriteJpeg drives libjpeg,
 * whose error handler jumps back to it. The session structs own the library objects, so their
 * destructors release them on each return path.
 */
#include "tools/lib/ImageEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <png.h>

#include <jpeglib.h>

namespace mvtools
{

namespace
{

uint8_t Channel(uint32_t pixel, int shift)
{
    // Gives the byte at the shift: 24 for alpha, 16 for red, 8 for green and 0 for blue.
    return static_cast<uint8_t>(pixel >> shift);
}

// Packs samples of `depth` bits (1..16) big-endian into one PNG row.
class CRowPacker
{
public:
    CRowPacker(std::vector<uint8_t>& row, int depth) : m_Row(row), m_Depth(depth) {}

    void Put(uint32_t sample)
    {
        if (m_Depth == 16)
        {
            m_Row.push_back(static_cast<uint8_t>(sample >> 8));
            m_Row.push_back(static_cast<uint8_t>(sample));
            return;
        }
        if (m_Depth == 8)
        {
            m_Row.push_back(static_cast<uint8_t>(sample));
            return;
        }
        // Below 8 bits, m_Bit counts the bits already used in the last byte, and a new zero byte
        // starts when it is 0. At depth 2 the samples 3, 1, 0 and 2 pack into one byte, 0xD2.
        // Samples must fit in m_Depth bits, or they reach into the bits of earlier samples.
        if (m_Bit == 0)
            m_Row.push_back(0);
        m_Bit += m_Depth;
        m_Row.back() |= static_cast<uint8_t>(sample << (8 - m_Bit));
        m_Bit %= 8;
    }

private:
    std::vector<uint8_t>& m_Row;
    int m_Depth;
    int m_Bit = 0;
};

// An 8-bit channel at the file's depth: 16 bits repeat the byte, fewer keep the top bits.
uint32_t Scale(uint8_t value, int depth)
{
    // At 16 bits, 0xFF becomes 0xFFFF and 0x80 becomes 0x8080; at depth 4, 0xB7 keeps only 0xB.
    if (depth == 16)
        return value * 257u;
    return value >> (8 - depth);
}

struct PngLayout
{
    int m_Type = 0;
    std::vector<png_color> m_Palette;
    std::vector<png_byte> m_Alpha;
    // Maps each distinct 0xAARRGGBB value to its palette index; m_Alpha runs parallel to
    // m_Palette.
    std::map<uint32_t, uint8_t> m_Index;
};

bool PlanLayout(const Pixels& pixels, const PngOptions& options, PngLayout& layout)
{
    const int depth = options.m_BitDepth;
    switch (options.m_Colour)
    {
    case PngColour::Rgba:
        layout.m_Type = PNG_COLOR_TYPE_RGBA;
        // The direct colour types accept only 8 or 16 bits; plain grey also allows 1, 2 and 4.
        return depth == 8 || depth == 16;
    case PngColour::Rgb:
        layout.m_Type = PNG_COLOR_TYPE_RGB;
        return depth == 8 || depth == 16;
    case PngColour::GreyAlpha:
        layout.m_Type = PNG_COLOR_TYPE_GRAY_ALPHA;
        return depth == 8 || depth == 16;
    case PngColour::Grey:
        layout.m_Type = PNG_COLOR_TYPE_GRAY;
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case PngColour::Palette:
        break;
    }
    layout.m_Type = PNG_COLOR_TYPE_PALETTE;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8)
        return false;
    // Palette entries follow first appearance, and two pixels that differ only in alpha become
    // separate entries. More distinct values than 2^depth fail: depth 1 allows two colours, depth
    // 8 allows 256.
    for (uint32_t pixel : pixels)
    {
        if (layout.m_Index.count(pixel) != 0)
            continue;
        if (layout.m_Palette.size() >= (1u << depth))
            return false;
        layout.m_Index[pixel] = static_cast<uint8_t>(layout.m_Palette.size());
        layout.m_Palette.push_back({Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0)});
        layout.m_Alpha.push_back(Channel(pixel, 24));
    }
    // The alpha list is kept for tRNS only when some entry is not fully opaque.
    bool opaque = true;
    for (png_byte alpha : layout.m_Alpha)
        opaque = opaque && alpha == 255;
    if (opaque)
        layout.m_Alpha.clear();
    return true;
}

std::vector<uint8_t> PackRow(const uint32_t* in, uint32_t width, const PngOptions& options,
                             const PngLayout& layout)
{
    std::vector<uint8_t> row;
    // A fresh packer per row makes every row begin on a byte boundary.
    CRowPacker packer(row, options.m_BitDepth);
    const int depth = options.m_BitDepth;
    for (uint32_t x = 0; x < width; ++x)
    {
        const uint32_t p = in[x];
        switch (options.m_Colour)
        {
        case PngColour::Rgba:
        case PngColour::Rgb:
            packer.Put(Scale(Channel(p, 16), depth));
            packer.Put(Scale(Channel(p, 8), depth));
            packer.Put(Scale(Channel(p, 0), depth));
            if (options.m_Colour == PngColour::Rgba)
                packer.Put(Scale(Channel(p, 24), depth));
            break;
        case PngColour::Grey:
        case PngColour::GreyAlpha:
            // Grey takes the red byte alone, with no weighting of green or blue.
            packer.Put(Scale(Channel(p, 16), depth));
            if (options.m_Colour == PngColour::GreyAlpha)
                packer.Put(Scale(Channel(p, 24), depth));
            break;
        case PngColour::Palette:
            // at() finds the pixel because PlanLayout indexed every pixel of the same image.
            packer.Put(layout.m_Index.at(p));
            break;
        }
    }
    return row;
}

void AppendCallback(png_structp png, png_bytep data, size_t size)
{
    // The io pointer is the output string given to png_set_write_fn; output stays in memory, so
    // the flush callback does nothing.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void FlushCallback(png_structp) {}

struct PngWriteSession
{
    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;

    // The info pointer is passed only if it was created. This runs on each return from EncodePng
    // once the write struct exists, including after an error jump.
    ~PngWriteSession()
    {
        if (m_Png != nullptr)
            png_destroy_write_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr);
    }
};

// Jump frame: nothing here has a destructor, so libpng's error jump skips none.
bool WritePng(PngWriteSession& session, std::string* out, uint32_t width, uint32_t height, int depth,
              bool interlaced, const PngLayout* layout, png_bytepp rows)
{
    png_structp png = session.m_Png;
    png_infop info = session.m_Info;
    // libpng reports errors by a longjmp to here; the function then returns false, and the
    // caller's session frees the structs.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendCallback, FlushCallback);
    png_set_IHDR(png, info, width, height, depth, layout->m_Type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Only palette images get PLTE, and they get tRNS only when PlanLayout kept alpha values.
    if (layout->m_Type == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_PLTE(png, info, layout->m_Palette.data(), static_cast<int>(layout->m_Palette.size()));
        if (!layout->m_Alpha.empty())
            png_set_tRNS(png, info, layout->m_Alpha.data(), static_cast<int>(layout->m_Alpha.size()),
                         nullptr);
    }
    png_write_info(png, info);
    // rows must hold height pointers to packed rows that match the width, depth and type given to
    // png_set_IHDR.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

struct JpegWriteSession
{
    jpeg_compress_struct m_Info = {};
    jpeg_error_mgr m_Errors = {};
    jmp_buf m_Jump;
    // Filled by jpeg_mem_dest, and freed with std::free in the destructor.
    unsigned char* m_Buffer = nullptr;
    unsigned long m_Size = 0;

    ~JpegWriteSession()
    {
        jpeg_destroy_compress(&m_Info);
        std::free(m_Buffer);
    }
};

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    // Replaces libjpeg's default error exit, which ends the process, with a jump back to
    // WriteJpeg's setjmp; client_data carries the session.
    longjmp(static_cast<JpegWriteSession*>(info->client_data)->m_Jump, 1);
}

// Jump frame: `samples` holds height rows of width x components bytes.
bool WriteJpeg(JpegWriteSession& session, const uint8_t* samples, uint32_t width, uint32_t height,
               JpegColour colour, int quality)
{
    j_compress_ptr info = &session.m_Info;
    // The handler is installed before jpeg_create_compress, so errors raised during creation also
    // jump back.
    info->err = jpeg_std_error(&session.m_Errors);
    session.m_Errors.error_exit = JpegErrorExit;
    info->client_data = &session;
    if (setjmp(session.m_Jump))
        return false;
    jpeg_create_compress(info);
    jpeg_mem_dest(info, &session.m_Buffer, &session.m_Size);
    info->image_width = width;
    info->image_height = height;
    // The component count must match how EncodeJpeg laid out the samples: 1 for grey, 4 for CMYK,
    // 3 for RGB.
    info->input_components = colour == JpegColour::Grey ? 1 : colour == JpegColour::Cmyk ? 4 : 3;
    info->in_color_space = colour == JpegColour::Grey   ? JCS_GRAYSCALE
                           : colour == JpegColour::Cmyk ? JCS_CMYK
                                                        : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it. TRUE in
    // jpeg_set_quality limits the quantisation tables to baseline values.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    const size_t stride = size_t(width) * info->input_components;
    // next_scanline advances with each written row, so rows go in one at a time until all height
    // rows are written. libjpeg's row type is non-const, hence the cast.
    while (info->next_scanline < height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(samples + info->next_scanline * stride);
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

Pixels MakeTestPattern(uint32_t width, uint32_t height)
{
    Pixels pixels(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            // At x 1, y 2 the pixel is red 59, green 115, blue 21 and alpha 240; alpha masks the
            // product before subtracting it from 255.
            const uint32_t r = (x * 37 + y * 11) & 0xFF;
            const uint32_t g = (x * 5 + y * 23 + 64) & 0xFF;
            const uint32_t b = ((x ^ y) * 7) & 0xFF;
            const uint32_t a = 255 - ((x + 2 * y) * 3 & 0xFF);
            pixels[size_t(y) * width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return pixels;
}

bool EncodePng(const Pixels& pixels, uint32_t width, uint32_t height, const PngOptions& options,
               std::string& out)
{
    // Cleared first, so input rejected below leaves it empty.
    out.clear();
    PngLayout layout;
    // Rejects an empty image, a pixel count other than width x height, or a colour and depth that
    // PlanLayout cannot serve.
    if (width == 0 || height == 0 || pixels.size() != size_t(width) * height ||
        !PlanLayout(pixels, options, layout))
        return false;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_bytep> rowPointers;
    for (uint32_t y = 0; y < height; ++y)
        rows.push_back(PackRow(pixels.data() + size_t(y) * width, width, options, layout));
    // Pointers are taken only after every row exists, so they point at the final row buffers.
    for (auto& row : rows)
        rowPointers.push_back(row.data());

    PngWriteSession session;
    session.m_Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (session.m_Png == nullptr)
        return false;
    session.m_Info = png_create_info_struct(session.m_Png);
    if (session.m_Info == nullptr)
        return false;
    return WritePng(session, &out, width, height, options.m_BitDepth, options.m_Interlaced, &layout,
                    rowPointers.data());
}

bool EncodeJpeg(const Pixels& pixels, uint32_t width, uint32_t height, JpegColour colour, int quality,
                std::string& out)
{
    out.clear();
    if (width == 0 || height == 0 || pixels.size() != size_t(width) * height)
        return false;
    std::vector<uint8_t> samples;
    for (uint32_t p : pixels)
    {
        const uint8_t r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
        // Grey keeps the red byte, CMYK stores inverted red, green and blue with black 0, and any
        // other colour stores RGB.
        if (colour == JpegColour::Grey)
            samples.push_back(r);
        else if (colour == JpegColour::Cmyk)
            samples.insert(samples.end(), {uint8_t(255 - r), uint8_t(255 - g), uint8_t(255 - b), 0});
        else
            samples.insert(samples.end(), {r, g, b});
    }
    JpegWriteSession session;
    if (!WriteJpeg(session, samples.data(), width, height, colour, quality))
        return false;
    // The compressed bytes are copied out before the session destructor frees libjpeg's buffer.
    out.assign(reinterpret_cast<const char*>(session.m_Buffer), session.m_Size);
    return true;
}

} // namespace mvtools
