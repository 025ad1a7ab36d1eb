// Converts a PNG or JPEG into a PVR texture of 32-bit ARGB pixels (pixel type 0x05), plain
// ("OUT.pvr") or LZO1X-compressed ("OUT.pvrlzo").
//   make_pvr IN.png|IN.jpg OUT.pvr|OUT.pvrlzo
#include "graphics/ImageDecoder.h"
#include "graphics/ImageLib.h"
#include "tools/lib/FileBytes.h"
#include "tools/lib/ImageEncoder.h"
#include "tools/lib/PvrWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_pvr IN.png|IN.jpg OUT.pvr|OUT.pvrlzo\n");
        return 2;
    }
    mv::misc::imagelib::ImageData image;
    if (!mv::misc::imagelib::LoadImage(argv[1], image))
    {
        std::fprintf(stderr, "make_pvr: cannot decode %s\n", argv[1]);
        return 1;
    }
    // The decoders' words are stored B, G, R, A: the byte order of the ARGB 8888 type.
    const std::string pixels(reinterpret_cast<const char*>(image.m_Pixels.get()),
                             size_t(image.m_Width) * image.m_Height * 4);
    std::string bytes = mvtools::BuildPvr(0x05, image.m_Width, image.m_Height, pixels);
    const std::string out = argv[2];
    if (out.find(".pvrlzo") != std::string::npos)
    {
        std::string packed;
        if (!mvtools::CompressPvrLzo(bytes, packed))
        {
            std::fprintf(stderr, "make_pvr: compression failed\n");
            return 1;
        }
        bytes.swap(packed);
    }
    if (!mvtools::WriteFileBytes(out, bytes))
    {
        std::fprintf(stderr, "make_pvr: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
