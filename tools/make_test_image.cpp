// Writes a PNG or JPEG of the test pattern (mvtools::MakeTestPattern), so that fixtures and demo
// placeholders have pixels a test can predict.
//   make_test_image OUT.png WIDTH HEIGHT [rgba|rgb|grey|greyalpha|palette] [BITS] [interlaced]
//   make_test_image OUT.jpg WIDTH HEIGHT [rgb|grey|cmyk] [QUALITY]
// A palette image takes the pattern's first 16 columns modulo, so that it fits 256 colours.
#include "tools/lib/FileBytes.h"
#include "tools/lib/ImageEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr,
                 "usage: make_test_image OUT.png WIDTH HEIGHT [rgba|rgb|grey|greyalpha|palette] [BITS] "
                 "[interlaced]\n       make_test_image OUT.jpg WIDTH HEIGHT [rgb|grey|cmyk] [QUALITY]\n");
    return 2;
}

// The suffix test is case-sensitive, so OUT.PNG matches neither format and leads to the usage
// message.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Maps a colour name to its PNG colour type; an unknown name returns false and leaves colour
// unchanged.
bool ParsePngColour(const std::string& name, mvtools::PngColour& colour)
{
    const struct
    {
        const char* m_Name;
        mvtools::PngColour m_Colour;
    } names[] = {{"rgba", mvtools::PngColour::Rgba},
                 {"rgb", mvtools::PngColour::Rgb},
                 {"grey", mvtools::PngColour::Grey},
                 {"greyalpha", mvtools::PngColour::GreyAlpha},
                 {"palette", mvtools::PngColour::Palette}};
    for (const auto& entry : names)
    {
        if (name == entry.m_Name)
        {
            colour = entry.m_Colour;
            return true;
        }
    }
    return false;
}

// Same rule for JPEG: an unknown name returns false, and colour keeps the Rgb default set by the
// caller.
bool ParseJpegColour(const std::string& name, mvtools::JpegColour& colour)
{
    if (name == "rgb")
        colour = mvtools::JpegColour::Rgb;
    else if (name == "grey")
        colour = mvtools::JpegColour::Grey;
    else if (name == "cmyk")
        colour = mvtools::JpegColour::Cmyk;
    else
        return false;
    return true;
}

// Repeats a 16 by 16 tile of the pattern across the image, so no more than 256 distinct colours
// appear at any size. For x = 37, y = 5 the pixel is tile entry (5 % 16) * 16 + 37 % 16 = 85.
mvtools::Pixels PalettePattern(uint32_t width, uint32_t height)
{
    const mvtools::Pixels tile = mvtools::MakeTestPattern(16, 16);
    mvtools::Pixels pixels(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = tile[(y % 16) * 16 + x % 16];
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::string out = argv[1];
    // strtol is called without an end check: "64px" reads as 64, and text with no digits gives 0,
    // which the range test below rejects.
    const long width = std::strtol(argv[2], nullptr, 10);
    const long height = std::strtol(argv[3], nullptr, 10);
    // Sizes must be 1 to 16384, which keeps the casts to uint32_t exact and width * height at most
    // 2^28.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return Usage();
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    std::string bytes;
    bool encoded = false;
    // The extension picks the format, and the optional arguments in places 4 to 6 mean different
    // things for each format.
    if (EndsWith(out, ".png"))
    {
        mvtools::PngOptions options;
        if (argc > 4 && !ParsePngColour(argv[4], options.m_Colour))
            return Usage();
        // The bit depth is taken from atoi as given and is not checked against the colour type
        // here.
        if (argc > 5)
            options.m_BitDepth = std::atoi(argv[5]);
        // Interlacing turns on only when the sixth argument is exactly "interlaced"; any other
        // word leaves it off.
        options.m_Interlaced = argc > 6 && std::string(argv[6]) == "interlaced";
        // Palette images get the tiled pattern so that they fit 256 colours; every other colour
        // type gets the full pattern.
        const mvtools::Pixels pixels = options.m_Colour == mvtools::PngColour::Palette
                                           ? PalettePattern(w, h)
                                           : mvtools::MakeTestPattern(w, h);
        encoded = mvtools::EncodePng(pixels, w, h, options, bytes);
    }
    else if (EndsWith(out, ".jpg"))
    {
        mvtools::JpegColour colour = mvtools::JpegColour::Rgb;
        if (argc > 4 && !ParseJpegColour(argv[4], colour))
            return Usage();
        // Quality defaults to 90 and, like the bit depth, is not range-checked here.
        const int quality = argc > 5 ? std::atoi(argv[5]) : 90;
        encoded = mvtools::EncodeJpeg(mvtools::MakeTestPattern(w, h), w, h, colour, quality, bytes);
    }
    else
    {
        return Usage();
    }
    // A failed encoding and a failed write give the same message and status 1.
    if (!encoded || !mvtools::WriteFileBytes(out, bytes))
    {
        std::fprintf(stderr, "make_test_image: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
