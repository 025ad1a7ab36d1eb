// Writes a test video whose frames carry codes a test can read back: frame i is one flat colour
// (or, for an alpha companion, one flat luma level). Theora for names ending in ".ogv", else WebM
// with VP8.
//
//   make_video OUT [--width W] [--height H] [--fps F] [--frames N] [--key-interval K] [--alpha]
//                  [--busy] [--no-duration] [--audio-track] [--audio-only] [--invisible]
//                  [--truncate BYTES] [--film SCENE]
//
// Defaults: 64 x 48, 25 fps, 25 frames, a key frame every 10 frames. --alpha writes the alpha
// companion; --busy adds a moving texture; the WebM variants drop the duration, add an audio track
// before the video, keep only an audio track or add hidden reference frames; --truncate cuts the
// file to its first BYTES bytes. --film paints a scene of the demo game's films (1 to 4) instead of
// the codes.

#include "tools/lib/FileBytes.h"
#include "tools/lib/TheoraWriter.h"
#include "tools/lib/WebmWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

struct SArguments
{
    const char* out = nullptr;
    mvtools::SVideoRecipe recipe;
    mvtools::CWebmWriter::SOptions webm;
    long truncate = -1;
};

int Usage()
{
    std::fprintf(stderr, "usage: make_video OUT [--width W] [--height H] [--fps F] [--frames N] "
                         "[--key-interval K] [--alpha] [--busy] [--no-duration] [--audio-track] "
                         "[--audio-only] [--invisible] [--truncate BYTES] [--film SCENE]\n");
    return 2;
}

bool ParseCount(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value <= 100000;
}

bool* FlagSlot(SArguments& args, const char* name)
{
    struct SFlag
    {
        const char* name;
        bool* slot;
    };
    const SFlag flags[] = {
        {"--alpha", &args.recipe.alpha},          {"--busy", &args.recipe.busy},
        {"--audio-track", &args.webm.audioTrack}, {"--audio-only", &args.webm.audioOnly},
        {"--invisible", &args.webm.invisible},
    };
    for (const SFlag& flag : flags)
        if (std::strcmp(name, flag.name) == 0)
            return flag.slot;
    return nullptr;
}

bool SetNumber(SArguments& args, const char* name, long value)
{
    struct SNumber
    {
        const char* name;
        uint32_t* slot;
    };
    const SNumber numbers[] = {
        {"--width", &args.recipe.width},
        {"--height", &args.recipe.height},
        {"--fps", &args.recipe.fps},
        {"--frames", &args.recipe.frames},
        {"--key-interval", &args.recipe.keyInterval},
        {"--film", &args.recipe.film},
    };
    if (std::strcmp(name, "--truncate") == 0)
    {
        args.truncate = value;
        return true;
    }
    for (const SNumber& number : numbers)
    {
        if (std::strcmp(name, number.name) == 0)
        {
            *number.slot = uint32_t(value);
            return true;
        }
    }
    return false;
}

bool Parse(int argc, char** argv, SArguments& args)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (arg[0] != '-')
        {
            if (args.out)
                return false;
            args.out = arg;
        }
        else if (std::strcmp(arg, "--no-duration") == 0)
            args.webm.duration = false;
        else if (bool* flag = FlagSlot(args, arg))
            *flag = true;
        else
        {
            long value = 0;
            if (i + 1 >= argc || !ParseCount(argv[i + 1], value) || !SetNumber(args, arg, value))
                return false;
            ++i;
        }
    }
    return args.out != nullptr;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    SArguments args;
    if (!Parse(argc, argv, args))
        return Usage();
    std::string bytes, error;
    bool ok = false;
    if (EndsWith(args.out, ".ogv"))
        ok = mvtools::CTheoraWriter(args.recipe).Encode(bytes, error);
    else
    {
        mvtools::CWebmWriter writer(args.recipe);
        writer.SetOptions(args.webm);
        ok = writer.Encode(bytes, error);
    }
    if (!ok)
    {
        std::fprintf(stderr, "make_video: %s\n", error.c_str());
        return 1;
    }
    if (args.truncate >= 0 && size_t(args.truncate) < bytes.size())
        bytes.resize(size_t(args.truncate));
    if (!mvtools::WriteFileBytes(args.out, bytes))
    {
        std::fprintf(stderr, "make_video: cannot write %s\n", args.out);
        return 1;
    }
    return 0;
}
