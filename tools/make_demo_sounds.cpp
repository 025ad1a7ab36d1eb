// Makes the demo game's sounds and music (Ogg Vorbis) from their manifest.
//   make_demo_sounds MANIFEST.xml OUT_FOLDER
// Manifest elements "sound" with "path" and "kind": click (pitch, seconds), chime (pitch,
// seconds), whoosh (seconds), wind (seconds), birds (seconds, seed), melody (notes, tempo).
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "tools/lib/FileBytes.h"
#include "tools/lib/SoundSynth.h"
#include "tools/lib/VorbisWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using mv::core::CSettingsGroup;
using mv::core::SettingsGroupPtr;

// The synthesizer and the Vorbis writer share this one rate, so the samples play at the pitch and
// length they were made for.
constexpr int kRate = 22050;

// A missing or empty attribute gives the fallback. Text that atof cannot read gives 0 instead, so
// seconds="abc" yields 0, not 0.5.
double Number(const CSettingsGroup& element, const char* name, double fallback)
{
    const std::string& text = element.GetAttribute(name);
    return text.empty() ? fallback : std::atof(text.c_str());
}

// Picks the generator from the kind attribute; a missing or unknown kind returns false.
bool Synthesize(const CSettingsGroup& element, std::vector<float>& samples)
{
    const mvtools::CSoundSynth synth(kRate);
    const std::string& kind = element.GetAttribute("kind");
    const double seconds = Number(element, "seconds", 0.5);
    // The defaults are half a second for every kind, pitch 1200 for click, 880 for chime, seed 1
    // for birds and tempo 90 for melody.
    if (kind == "click")
        samples = synth.Click(Number(element, "pitch", 1200), seconds);
    else if (kind == "chime")
        samples = synth.Chime(Number(element, "pitch", 880), seconds);
    else if (kind == "whoosh")
        samples = synth.Whoosh(seconds);
    else if (kind == "wind")
        samples = synth.Wind(seconds);
    else if (kind == "birds")
        samples = synth.Birds(seconds, uint32_t(Number(element, "seed", 1)));
    else if (kind == "melody")
        return synth.Melody(element.GetAttribute("notes"), Number(element, "tempo", 90), samples);
    else
        return false;
    // For every kind except melody, an empty result counts as a failure; for melody, the return
    // value of Melody decides instead.
    return !samples.empty();
}

bool MakeSound(const CSettingsGroup& element, const std::string& outFolder)
{
    std::vector<float> samples;
    if (!Synthesize(element, samples))
        return false;
    // The sound is encoded as mono at kRate with quality 0.2.
    mvtools::CVorbisWriter writer(1, kRate);
    writer.SetQuality(0.2f);
    std::string bytes;
    // The path attribute is relative to the output folder. Its parent folders are made first, but
    // a failure to make them is not checked here.
    const std::filesystem::path target = std::filesystem::path(outFolder) / element.GetAttribute("path");
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // Both steps must succeed, and no file is written when encoding fails.
    return writer.Encode(samples, bytes) && mvtools::WriteFileBytes(target.string(), bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_demo_sounds MANIFEST.xml OUT_FOLDER\n");
        return 2;
    }
    std::string text;
    mv::core::CSettings manifest;
    if (!mvtools::ReadFileBytes(argv[1], text) || !manifest.LoadXmlText(text))
    {
        std::fprintf(stderr, "make_demo_sounds: cannot read %s\n", argv[1]);
        return 1;
    }
    const SettingsGroupPtr root = manifest.GetFirstChildOrEmpty();
    // Each child of the root is one sound. The first element that has no path or cannot be made
    // ends the run with status 1, and files already written stay in place.
    for (SettingsGroupPtr element = root->GetFirstChild(); element; element = element->GetNextSibling())
    {
        if (element->GetAttribute("path").empty() || !MakeSound(*element, argv[2]))
        {
            std::fprintf(stderr, "make_demo_sounds: cannot make '%s'\n",
                         element->GetAttribute("path").c_str());
            return 1;
        }
    }
    return 0;
}
