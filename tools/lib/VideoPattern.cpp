/*
 * Generates test frames straight into caller-owned planes at the given strides. Each frame is a
 * flat colour code, or a grey level for an alpha companion. Busy frames add a moving texture
 * everywhere outside the top-left 16 x 16 block. FindCode turns a decoded pixel back into its
 * code, and FillFrame chooses between these codes and a film scene.
 */
#include "tools/lib/VideoPattern.h"

#include "tools/lib/FilmPattern.h"

#include <algorithm>
#include <cstdlib>

namespace mvtools
{

namespace
{

// Eight well separated levels per channel, so that coding noise never moves a code to a neighbour.
uint32_t Level(uint32_t digit)
{
    // Digits 0..7 give levels 24..234, spaced 30 apart; FindCode's default tolerance of 12 stays
    // below half that gap.
    return 24 + 30 * (digit & 7);
}

uint8_t Clamp(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

// Studio-range conversion, the inverse of what the players use.
void ToYuv(uint32_t rgb, int& y, int& u, int& v)
{
    // Studio-range coefficients; the .5 in each offset makes the int cast round to nearest.
    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    y = int(16.5 + 0.257 * r + 0.504 * g + 0.098 * b);
    u = int(128.5 - 0.148 * r - 0.291 * g + 0.439 * b);
    v = int(128.5 + 0.439 * r - 0.368 * g - 0.071 * b);
}

// A texture that moves with the frame index: diagonal ramps over a fixed grain.
int Texture(uint32_t index, uint32_t x, uint32_t y)
{
    uint32_t h = (x * 73856093u) ^ (y * 19349663u);
    h ^= h >> 13;
    // A ramp of 0..255 plus a grain of 0..7, minus 132, gives -132..130, roughly centred on the
    // code level.
    return int((x * 3 + y * 5 + index * 2) & 255) + int(h & 7) - 132;
}

// The top-left 16 x 16 pixels keep the flat code even in a busy frame.
bool InCodeBlock(uint32_t x, uint32_t y)
{
    return x < 16 && y < 16;
}

} // namespace

uint32_t CVideoPattern::CodeColor(uint32_t index)
{
    index %= kCodeCount;
    // Bits 0-2 go to red, 3-5 to green and 6-8 to blue. Index 10 has the digits 2, 1 and 0, which
    // gives 0xFF543618.
    return 0xFF000000u | Level(index) << 16 | Level(index >> 3) << 8 | Level(index >> 6);
}

uint8_t CVideoPattern::AlphaLuma(uint32_t index)
{
    // Levels 16..233 in steps of 31.
    return uint8_t(16 + 31 * (index & 7));
}

uint8_t CVideoPattern::CodeAlpha(uint32_t index)
{
    // Stretches 16..235 onto 0..255: index 7 gives 217 x 255 / 219 = 252.
    return uint8_t((AlphaLuma(index) - 16) * 255 / 219);
}

int CVideoPattern::FindCode(uint32_t argb, uint32_t count, int tolerance)
{
    int best = -1;
    int bestError = tolerance + 1;
    // Only the low 24 bits are compared, so alpha is ignored; the error is the largest difference
    // in any one channel.
    for (uint32_t i = 0; i < std::min(count, kCodeCount); ++i)
    {
        const uint32_t code = CodeColor(i);
        int error = 0;
        for (int shift = 0; shift < 24; shift += 8)
            error = std::max(error, std::abs(int((argb >> shift) & 0xFF) - int((code >> shift) & 0xFF)));
        // Strict less-than keeps the lower index on a tie. Because bestError starts at tolerance +
        // 1, no error above the tolerance is ever accepted.
        if (error < bestError)
        {
            best = int(i);
            bestError = error;
        }
    }
    return best;
}

void CVideoPattern::Fill(uint32_t index, bool alpha, bool busy, uint32_t width, uint32_t height, uint8_t* y,
                         int yStride, uint8_t* u, uint8_t* v, int uvStride)
{
    // Alpha frames use the luma level directly, with neutral chroma.
    int luma = AlphaLuma(index), cb = 128, cr = 128;
    if (!alpha)
        ToYuv(CodeColor(index), luma, cb, cr);
    for (uint32_t row = 0; row < height; ++row)
    {
        uint8_t* line = y + ptrdiff_t(row) * yStride;
        for (uint32_t x = 0; x < width; ++x)
            line[x] = busy && !InCodeBlock(x, row) ? Clamp(luma + Texture(index, x, row)) : uint8_t(luma);
    }
    // Rounded up, so an odd size still gets chroma samples for its last column and row.
    const uint32_t chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    for (uint32_t row = 0; row < chromaHeight; ++row)
    {
        for (uint32_t x = 0; x < chromaWidth; ++x)
        {
            // Each chroma sample is tested at its top-left luma position. The shift raises Cb and
            // lowers Cr by the same amount.
            const int shift = busy && !InCodeBlock(x * 2, row * 2) ? Texture(index, row, x) / 8 : 0;
            u[ptrdiff_t(row) * uvStride + x] = Clamp(cb + shift);
            v[ptrdiff_t(row) * uvStride + x] = Clamp(cr - shift);
        }
    }
}

void CVideoPattern::FillFrame(const SVideoRecipe& recipe, uint32_t index, uint8_t* y, int yStride, uint8_t* u,
                              uint8_t* v, int uvStride)
{
    // Alpha companions always use the codes, even when a film is set.
    if (recipe.film != 0 && !recipe.alpha)
        CFilmPattern::Fill(recipe.film, index, recipe.frames, recipe.width, recipe.height, y, yStride, u, v,
                           uvStride);
    else
        Fill(index, recipe.alpha, recipe.busy, recipe.width, recipe.height, y, yStride, u, v, uvStride);
}

} // namespace mvtools
