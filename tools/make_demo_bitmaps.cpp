// Writes Windows bitmaps of the manifest's pictures that name one in their "bitmap" attribute
// (the extras' wallpapers, which the game hands to the desktop as they are).
//   make_demo_bitmaps MANIFEST.xml OUT_FOLDER [CAPTION_FONT.ttf]
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "tools/lib/Canvas.h"
#include "tools/lib/FileBytes.h"
#include "tools/lib/ImageEncoder.h"
#include "tools/lib/LittleEndian.h"
#include "tools/lib/PictureBook.h"

#include <cstdio>
#include <filesystem>

namespace
{

// A 24-bit bottom-up bitmap with the 40-byte info header.
std::string EncodeBitmap(const mvtools::CCanvas& canvas)
{
    // BMP stores each pixel as blue, green, red, so the low byte of each canvas word goes into the
    // blue slot and only the low three bytes of the word are written.
    const uint32_t width = canvas.GetWidth();
    const uint32_t height = canvas.GetHeight();
    // Each row is padded to a multiple of four bytes: a width of 5 gives 15 pixel bytes, and (15 +
    // 3) & ~3 rounds that to 16.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    // The 14-byte file header and the 40-byte info header come before the pixels, with no palette
    // between them.
    const uint32_t headerBytes = 14 + 40;
    std::string out = "BM";
    // The file size comes first, then the two reserved 16-bit fields written as one zero word,
    // then the offset where the pixel data starts.
    mvtools::AppendU32(out, headerBytes + rowBytes * height);
    mvtools::AppendU32(out, 0);
    mvtools::AppendU32(out, headerBytes);
    // The info header holds its own size, the width and a positive height, which marks the rows as
    // stored bottom-up.
    mvtools::AppendU32(out, 40);
    mvtools::AppendU32(out, width);
    mvtools::AppendU32(out, height);
    // One plane, 24 bits per pixel, compression 0 (none), then the size of the pixel data.
    mvtools::AppendU16(out, 1);
    mvtools::AppendU16(out, 24);
    mvtools::AppendU32(out, 0);
    mvtools::AppendU32(out, rowBytes * height);
    // These are the horizontal and vertical resolution in pixels per metre, followed by zero
    // counts of palette colours used and important.
    mvtools::AppendU32(out, 2835);
    mvtools::AppendU32(out, 2835);
    mvtools::AppendU32(out, 0);
    mvtools::AppendU32(out, 0);
    // Rows are written from the last canvas row to the first to match the bottom-up order; y-- > 0
    // runs from height - 1 down to 0 and stops without wrapping below zero.
    for (uint32_t y = height; y-- > 0;)
    {
        const size_t rowStart = out.size();
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t pixel = canvas.GetPixels()[size_t(y) * width + x];
            out += char(pixel & 0xFF);
            out += char((pixel >> 8) & 0xFF);
            out += char((pixel >> 16) & 0xFF);
        }
        // Zero bytes fill the row up to rowBytes: with a width of 5, the 15 pixel bytes get one
        // pad byte.
        out.append(rowBytes - (out.size() - rowStart), '\0');
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: make_demo_bitmaps MANIFEST.xml OUT_FOLDER [CAPTION_FONT.ttf]\n");
        return 2;
    }
    std::string text;
    mv::core::CSettings manifest;
    if (!mvtools::ReadFileBytes(argv[1], text) || !manifest.LoadXmlText(text))
    {
        std::fprintf(stderr, "cannot read the picture manifest %s\n", argv[1]);
        return 1;
    }
    mvtools::CPictureBook book(argc == 4 ? argv[3] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    const auto root = manifest.GetFirstChildOrEmpty();
    // Each direct child of the manifest's root is one picture, and children without a bitmap
    // attribute are skipped.
    for (auto element = root->GetFirstChild(); element; element = element->GetNextSibling())
    {
        const std::string& bitmap = element->GetAttribute("bitmap");
        if (bitmap.empty())
            continue;
        std::unique_ptr<mvtools::CCanvas> canvas;
        // The bitmap attribute is a path relative to the output folder. Its parent folders are
        // made first, but a failure to make them is not checked here.
        const std::filesystem::path target = std::filesystem::path(argv[2]) / bitmap;
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        // EncodeBitmap dereferences the canvas only after Paint has returned true, because ||
        // stops at the first failure. The first picture that fails ends the run with status 1 and
        // leaves the bitmaps already written in place.
        if (!book.Paint(*element, canvas) || !mvtools::WriteFileBytes(target.string(), EncodeBitmap(*canvas)))
        {
            std::fprintf(stderr, "cannot make the bitmap '%s'\n", bitmap.c_str());
            return 1;
        }
    }
    return 0;
}
