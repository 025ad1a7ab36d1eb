/*
 * Encodes SVideoRecipe frames into an Ogg Theora image in memory. Encode sets up a 4:2:0 encoder
 * whose coded frame is the picture plus its even offset, rounded up to multiples of 16, and writes
 * the headers. For each frame, SPlanes fills the planes through CVideoPattern and libtheora
 * encodes them; finished packets go into Ogg pages appended to `out`. Stream and encoder are
 * released on both success and failure.
 */
#include "tools/lib/TheoraWriter.h"

#include "tools/lib/OggPages.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <vector>

namespace mvtools
{

namespace
{

// Studio-range white luma and neutral chroma, which paint the margin when the picture is offset.
constexpr uint8_t kWhiteLuma = 235;
constexpr uint8_t kNeutralChroma = 128;

// Planes of the coded frame size; the picture is filled at its offset, and its edge repeated into
// the margin (or, with an offset, the margin painted white).
struct SPlanes
{
    // The chroma planes are half size in each direction; Encode passes multiples of 16, so the
    // halves are whole numbers.
    SPlanes(uint32_t width, uint32_t height)
        : width(width), height(height), y(size_t(width) * height), u(size_t(width / 2) * (height / 2)),
          v(u.size())
    {
    }

    void Fill(uint32_t index, const SVideoRecipe& recipe, uint32_t x0, uint32_t y0)
    {
        if (x0 == 0 && y0 == 0)
        {
            CVideoPattern::FillFrame(recipe, index, y.data(), int(width), u.data(), v.data(), int(width / 2));
            // The right and bottom margins repeat the picture's last column and row. Chroma uses
            // the rounded-up half size that CVideoPattern::Fill writes.
            Extend(y.data(), width, height, recipe.width, recipe.height);
            Extend(u.data(), width / 2, height / 2, (recipe.width + 1) / 2, (recipe.height + 1) / 2);
            Extend(v.data(), width / 2, height / 2, (recipe.width + 1) / 2, (recipe.height + 1) / 2);
            return;
        }
        std::fill(y.begin(), y.end(), kWhiteLuma);
        std::fill(u.begin(), u.end(), kNeutralChroma);
        std::fill(v.begin(), v.end(), kNeutralChroma);
        // x0 and y0 are even, so the chroma origin is exactly half the luma origin.
        const size_t chroma = size_t(y0 / 2) * (width / 2) + x0 / 2;
        CVideoPattern::FillFrame(recipe, index, y.data() + size_t(y0) * width + x0, int(width),
                                 u.data() + chroma, v.data() + chroma, int(width / 2));
    }

    static void Extend(uint8_t* plane, uint32_t stride, uint32_t rows, uint32_t usedWidth, uint32_t usedRows)
    {
        for (uint32_t row = 0; row < rows; ++row)
        {
            uint8_t* line = plane + size_t(row) * stride;
            // Rows are handled from the top down, so the last used row already has its right
            // margin filled when it is copied here.
            if (row >= usedRows)
                std::copy(plane + size_t(usedRows - 1) * stride, plane + size_t(usedRows) * stride, line);
            for (uint32_t x = usedWidth; x < stride; ++x)
                line[x] = line[usedWidth - 1];
        }
    }

    void Describe(th_ycbcr_buffer buffer)
    {
        uint8_t* data[3] = {y.data(), u.data(), v.data()};
        for (int plane = 0; plane < 3; ++plane)
        {
            buffer[plane].width = int(plane == 0 ? width : width / 2);
            buffer[plane].height = int(plane == 0 ? height : height / 2);
            // The planes are packed, so each stride equals the plane width.
            buffer[plane].stride = buffer[plane].width;
            buffer[plane].data = data[plane];
        }
    }

    uint32_t width, height;
    std::vector<uint8_t> y, u, v;
};

} // namespace

bool CTheoraWriter::Encode(std::string& out, std::string& error) const
{
    if (m_Recipe.width == 0 || m_Recipe.height == 0 || m_Recipe.fps == 0 || m_Recipe.frames == 0)
    {
        error = "width, height, fps and frames must be above 0";
        return false;
    }
    th_info info;
    th_info_init(&info);
    // Offsets are rounded down to even numbers so that they fall on whole chroma samples.
    const uint32_t x0 = m_Options.pictureX & ~1u;
    const uint32_t y0 = m_Options.pictureY & ~1u;
    // Example: a 64 x 48 picture at offset (3, 5) gets x0 2 and y0 4, and a coded frame of 80 x
    // 64.
    const uint32_t codedWidth = (x0 + m_Recipe.width + 15) & ~15u;
    const uint32_t codedHeight = (y0 + m_Recipe.height + 15) & ~15u;
    info.frame_width = codedWidth;
    info.frame_height = codedHeight;
    info.pic_width = m_Recipe.width;
    info.pic_height = m_Recipe.height;
    info.pic_x = x0;
    info.pic_y = y0;
    info.fps_numerator = m_Recipe.fps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    // Busy frames get a lower quality setting, 40 against 48 on libtheora's 0..63 scale.
    info.quality = m_Recipe.busy ? 40 : 48;
    // With a shift of 6, the low six bits of the granule position count the frames since the last
    // key frame, so at most 63 can follow one; this matches the fallback interval of 64 below.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder)
    {
        error = "the Theora encoder does not start";
        return false;
    }
    int keyInterval = int(m_Recipe.keyInterval ? m_Recipe.keyInterval : 64);
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyInterval, sizeof(keyInterval));

    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5456);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    out.clear();
    // th_encode_flushheader returns a positive value while headers remain. The first
    // (identification) header is flushed onto a page of its own.
    for (int headers = 0; th_encode_flushheader(encoder, &comment, &packet) > 0; ++headers)
    {
        ogg_stream_packetin(&stream, &packet);
        if (headers == 0)
            FlushOggPages(stream, out);
    }
    // The remaining headers go onto their own page before any frame data.
    FlushOggPages(stream, out);
    th_comment_clear(&comment);

    SPlanes planes(codedWidth, codedHeight);
    bool ok = true;
    for (uint32_t i = 0; i < m_Recipe.frames && ok; ++i)
    {
        planes.Fill(i, m_Recipe, x0, y0);
        th_ycbcr_buffer buffer;
        planes.Describe(buffer);
        ok = th_encode_ycbcr_in(encoder, buffer) == 0;
        // Passing 1 with the final frame marks its last packet as the end of the stream.
        const int last = i + 1 == m_Recipe.frames ? 1 : 0;
        while (ok && th_encode_packetout(encoder, last, &packet) > 0)
        {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            // pageout only releases full pages; the flush below writes the remainder.
            while (ogg_stream_pageout(&stream, &page) != 0)
                AppendOggPage(page, out);
        }
    }
    FlushOggPages(stream, out);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    // On failure, `out` may already hold part of a stream.
    if (!ok)
        error = "Theora encoding failed";
    return ok;
}

} // namespace mvtools
