// Writes an Ogg Vorbis tone: test fixtures and the demo game's sounds.
//
//   make_ogg OUT.ogg [--frequency HZ] [--seconds S] [--amplitude A] [--channels N] [--rate HZ]
//                    [--quality Q]
//
// Defaults: 440 Hz, 1 s, amplitude 0.5, mono, 44,100 Hz, quality 0.4. A tone of a few
// milliseconds fits in a single audio page; six channels give a file the game refuses.

#include "tools/lib/FileBytes.h"
#include "tools/lib/VorbisWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Every numeric option is a double so that one pointer-to-member table can fill them all. Channels
// and rate are cut to int only in main.
struct SToneOptions
{
    // The output path is the one argument that does not start with '-'.
    const char* out = nullptr;
    double frequency = 440.0;
    double seconds = 1.0;
    double amplitude = 0.5;
    double channels = 1;
    double rate = 44100;
    double quality = 0.4;
};

int Usage()
{
    std::fprintf(stderr, "usage: make_ogg OUT.ogg [--frequency HZ] [--seconds S] [--amplitude A] "
                         "[--channels N] [--rate HZ] [--quality Q]\n");
    return 2;
}

// Accepts text only when strtod uses all of it: "44100" passes, while "44k" and "" fail.
bool ParseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// Maps an option name to the field it sets, or returns nullptr for an unknown name.
double* OptionSlot(SToneOptions& options, const char* name)
{
    struct SName
    {
        const char* name;
        double SToneOptions::*slot;
    };
    static const SName names[] = {
        {"--frequency", &SToneOptions::frequency}, {"--seconds", &SToneOptions::seconds},
        {"--amplitude", &SToneOptions::amplitude}, {"--channels", &SToneOptions::channels},
        {"--rate", &SToneOptions::rate},           {"--quality", &SToneOptions::quality},
    };
    for (const auto& n : names)
        if (std::strcmp(name, n.name) == 0)
            return &(options.*n.slot);
    return nullptr;
}

// An argument starting with '-' must be a known option followed by a number. A second path, an
// unknown option, or a missing or bad value fails. The value is read straight from the next
// argument, so a negative value such as -0.5 counts as a value, not an option.
bool ParseArguments(int argc, char** argv, SToneOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i][0] != '-')
        {
            if (options.out)
                return false;
            options.out = argv[i];
            continue;
        }
        double* slot = OptionSlot(options, argv[i]);
        if (!slot || i + 1 >= argc || !ParseNumber(argv[i + 1], *slot))
            return false;
        ++i;
    }
    // After the loop, an output path is required, with channels 1 to 255, rate 1 to 192000 and
    // seconds above 0 up to 3600. Frequency, amplitude and quality are not range-checked here.
    return options.out && options.channels >= 1 && options.channels <= 255 && options.rate >= 1 &&
           options.rate <= 192000 && options.seconds > 0 && options.seconds <= 3600;
}

} // namespace

int main(int argc, char** argv)
{
    SToneOptions options;
    if (!ParseArguments(argc, argv, options))
        return Usage();
    // The cast truncates toward zero, so --channels 2.7 gives 2 channels.
    const int channels = static_cast<int>(options.channels);
    const int rate = static_cast<int>(options.rate);
    const std::vector<float> samples = mvtools::CVorbisWriter::MakeTone(options.frequency, options.seconds,
                                                                        options.amplitude, channels, rate);
    mvtools::CVorbisWriter writer(channels, rate);
    writer.SetQuality(static_cast<float>(options.quality));
    std::string bytes;
    // An empty tone or a failed encoding ends the run with status 1 before any file is written.
    if (samples.empty() || !writer.Encode(samples, bytes))
    {
        std::fprintf(stderr, "make_ogg: cannot encode the tone\n");
        return 1;
    }
    if (!mvtools::WriteFileBytes(options.out, bytes))
    {
        std::fprintf(stderr, "make_ogg: cannot write %s\n", options.out);
        return 1;
    }
    return 0;
}
