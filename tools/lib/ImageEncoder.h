#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtools
{

// Pixels are 0xAARRGGBB words, rows top to bottom, as the engine's decoders give them.
using Pixels = std::vector<uint32_t>;

enum class PngColour
{
    Rgba,
    Rgb,
    Grey,      // the red channel becomes the grey level
    GreyAlpha, // red and alpha
    Palette    // at most 256 distinct colours; alpha other than 255 goes to a transparency chunk
};

struct PngOptions
{
    PngColour m_Colour = PngColour::Rgba;
    // 1, 2, 4 (grey and palette), 8 or 16 (not palette). Grey levels keep their top bits.
    int m_BitDepth = 8;
    bool m_Interlaced = false;
};

enum class JpegColour
{
    Rgb,
    Grey, // the red channel
    Cmyk  // C, M, Y, K = 255 - R, 255 - G, 255 - B, 0
};

// A deterministic picture with every channel varying, alpha included.
Pixels MakeTestPattern(uint32_t width, uint32_t height);

// Encodes into `out` (a whole file's bytes); false when the pixels cannot be written that way.
bool EncodePng(const Pixels& pixels, uint32_t width, uint32_t height, const PngOptions& options,
               std::string& out);
bool EncodeJpeg(const Pixels& pixels, uint32_t width, uint32_t height, JpegColour colour, int quality,
                std::string& out);

} // namespace mvtools
