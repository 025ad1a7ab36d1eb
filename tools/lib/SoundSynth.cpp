/*
 * Synthesises short mono sounds sample by sample at m_Rate, each into a fresh float vector sized
 * by Frames. Noise comes from CNoise seeded with a constant per sound (a caller-given seed for
 * Birds), so the same arguments yield the same samples on every run. Click, Whoosh and Wind shape
 * noise or a sine with an envelope. Chime and Melody mix notes through AddNote, which adds into
 * the buffer rather than overwriting it, so overlapping notes sum. Melody parses the whole note
 * text before it sizes and fills the output.
 */
#include "tools/lib/SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace mvtools
{

namespace
{

constexpr double kTwoPi = 6.283185307179586;

// A small fixed-seed generator: the same noise on every build.
class CNoise
{
public:
    explicit CNoise(uint32_t seed) : m_State(seed * 747796405u + 2891336453u) {}
    double Next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        // The low bits of a power-of-two linear congruential generator repeat quickly, so only the
        // top 24 bits are kept: divided by 2^24 they give 0 .. just under 1, then they are mapped
        // to -1 .. just under 1.
        return double(m_State >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

private:
    uint32_t m_State;
};

size_t Frames(double seconds, int rate)
{
    // Negative durations give zero frames, and the product is truncated: 0.09 s at 44100 Hz gives
    // 3969 frames.
    return size_t(std::max(0.0, seconds) * rate);
}

} // namespace

std::vector<float> CSoundSynth::Click(double pitch, double seconds) const
{
    std::vector<float> samples(Frames(seconds, m_Rate));
    // The fixed seed means every Click with the same arguments produces identical samples.
    CNoise noise(7);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = double(i) / m_Rate;
        // exp(-60 t) has fallen to about 5% after 50 ms, so the tick stays short whatever
        // `seconds` is; a longer duration only adds a near-silent tail.
        const double envelope = std::exp(-t * 60.0);
        // The peak stays below 0.8: at most 0.6 from the sine plus 0.2 from the noise.
        samples[i] = float(envelope * (0.6 * std::sin(kTwoPi * pitch * t) + 0.2 * noise.Next()));
    }
    return samples;
}

std::vector<float> CSoundSynth::Chime(double pitch, double seconds) const
{
    std::vector<float> samples(Frames(seconds, m_Rate));
    // One note over the whole duration at volume 0.7, from frame 0; AddNote scales its decay to
    // `seconds`.
    AddNote(samples, 0, pitch, seconds, 0.7);
    return samples;
}

std::vector<float> CSoundSynth::Whoosh(double seconds) const
{
    std::vector<float> samples(Frames(seconds, m_Rate));
    CNoise noise(11);
    double low = 0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // phase runs from 0 to 1 over the whole sound, so the half-sine envelope is 0 at both ends
        // and 1 in the middle.
        const double phase = double(i) / double(samples.size());
        const double envelope = std::sin(3.14159265 * phase);
        // The filter opens towards the middle of the swell.
        const double openness = 0.02 + 0.25 * envelope;
        // One-pole low-pass: `low` moves this fraction towards each new noise value, 0.02 at the
        // ends and 0.27 in the middle; a larger fraction lets more high frequencies through.
        low += (noise.Next() - low) * openness;
        samples[i] = float(low * envelope * 0.9);
    }
    return samples;
}

std::vector<float> CSoundSynth::Wind(double seconds) const
{
    std::vector<float> samples(Frames(seconds, m_Rate));
    CNoise noise(23);
    double low = 0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = double(i) / double(samples.size());
        // Whole periods over the length, so the loop joins without a click.
        const double gust = 0.55 + 0.3 * std::sin(kTwoPi * 2 * t) + 0.15 * std::sin(kTwoPi * 5 * t);
        // A fixed, heavy low-pass gives the rumble, but its state does not match at the two ends,
        // hence the fade below.
        low += (noise.Next() - low) * 0.03;
        samples[i] = float(low * gust * 1.4);
    }
    // The fade lasts 1/20 s (2205 frames at 44100 Hz), never more than half the buffer, so the two
    // fades never overlap.
    const size_t fade = std::min<size_t>(samples.size() / 2, size_t(m_Rate / 20));
    for (size_t i = 0; i < fade; ++i)
    {
        // The gain rises from 0 to just under 1, so the first and last samples both become 0 and
        // the loop point joins silence to silence.
        const float gain = float(i) / float(fade);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
    return samples;
}

std::vector<float> CSoundSynth::Birds(double seconds, uint32_t seed) const
{
    std::vector<float> samples(Frames(seconds, m_Rate));
    CNoise noise(seed);
    // The first chirp comes at 0.2 s, and a chirp starts only while more than 0.5 s remain.
    double at = 0.2;
    while (at < seconds - 0.5)
    {
        const size_t start = Frames(at, m_Rate);
        // One noise draw sets the base pitch between 1700 and 3500 Hz.
        const double base = 2600 + 900 * noise.Next();
        const size_t length = Frames(0.09, m_Rate);
        // Each chirp lasts 0.09 s and is cut off at the end of the buffer.
        for (size_t i = 0; i < length && start + i < samples.size(); ++i)
        {
            const double t = double(i) / m_Rate;
            // sweep grows with t, so the chirp glides upwards.
            const double sweep = base + 4000 * t;
            const double envelope = std::sin(3.14159265 * double(i) / double(length));
            samples[start + i] += float(0.35 * envelope * std::sin(kTwoPi * sweep * t));
        }
        // A second draw sets the gap to the next chirp, 0.15 .. 1.55 s.
        at += 0.15 + 0.7 * (noise.Next() + 1);
    }
    return samples;
}

double CSoundSynth::NoteFrequency(const std::string& name)
{
    // A letter's index in this string is its semitone above C: C 0, D 2, E 4, F 5, G 7, A 9, B 11.
    // The spaces take the places of the sharps.
    static const char letters[] = "C D EF G A B";
    if (name.size() < 2 || name == "-")
        return 0;
    const char* found = std::strchr(letters, name[0]);
    // strchr would also find a space, which names no note.
    if (!found || name[0] == ' ')
        return 0;
    int semitone = int(found - letters);
    size_t index = 1;
    // A sharp or flat shifts by one semitone; Cb4 gives semitone -1, which lands on B3's
    // frequency.
    if (name[index] == '#')
    {
        ++semitone;
        ++index;
    }
    else if (name[index] == 'b')
    {
        --semitone;
        ++index;
    }
    // Exactly one octave digit is read, and anything after it is ignored.
    if (index >= name.size() || !std::isdigit(static_cast<unsigned char>(name[index])))
        return 0;
    const int octave = name[index] - '0';
    // Semitones from A4. F#3 gives 5 + 1 = 6, then 6 - 9 - 12 = -15, and 440 x 2^(-15/12) ≈ 185
    // Hz.
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

void CSoundSynth::AddNote(std::vector<float>& samples, size_t start, double frequency, double seconds,
                          double volume) const
{
    const size_t length = Frames(seconds, m_Rate);
    // A linear attack of 1/200 s (220 frames at 44100 Hz, at least 1) avoids a click at the onset.
    const size_t attack = std::max<size_t>(1, size_t(m_Rate / 200));
    for (size_t i = 0; i < length && start + i < samples.size(); ++i)
    {
        const double t = double(i) / m_Rate;
        // The decay is scaled so that the note has fallen to e^-3, about 5%, at its stated length,
        // whatever that length is.
        const double envelope = std::min(1.0, double(i) / double(attack)) * std::exp(-t * 3.0 / seconds);
        const double wave = std::sin(kTwoPi * frequency * t) + 0.35 * std::sin(kTwoPi * 2 * frequency * t) +
                            0.12 * std::sin(kTwoPi * 3 * frequency * t);
        // 1.47 is the sum of the three harmonic weights, so the wave peaks at `volume`. The result
        // is added to what the buffer already holds.
        samples[start + i] += float(volume * envelope * wave / 1.47);
    }
}

bool CSoundSynth::Melody(const std::string& notes, double tempo, std::vector<float>& samples) const
{
    if (tempo <= 0)
        return false;
    // Seconds per beat: 120 bpm gives 0.5 s.
    const double beat = 60.0 / tempo;
    struct SNote
    {
        double frequency;
        double beats;
    };
    std::vector<SNote> tune;
    std::istringstream words(notes);
    std::string word;
    double total = 0;
    while (words >> word)
    {
        const size_t colon = word.find(':');
        // Every word must read name:beats; a single word without a colon rejects the whole text.
        if (colon == std::string::npos)
            return false;
        const std::string name = word.substr(0, colon);
        // atof gives 0 for unreadable beats, and the next check rejects that.
        const double beats = std::atof(word.c_str() + colon + 1);
        const double frequency = NoteFrequency(name);
        // Only "-" may have frequency 0. On any failure `samples` is left untouched, because it is
        // only written once parsing has finished.
        if (beats <= 0 || (frequency == 0 && name != "-"))
            return false;
        tune.push_back({frequency, beats});
        total += beats;
    }
    if (tune.empty())
        return false;
    // The extra second holds the 0.3 s ring-out of the last note. "C4:1 E4:1 G4:2 -:1" at 120 bpm
    // gives 5 x 0.5 + 1 = 3.5 s of frames.
    samples.assign(Frames(total * beat + 1.0, m_Rate), 0.0f);
    double at = 0;
    for (const SNote& note : tune)
    {
        if (note.frequency > 0)
        {
            // The start in frames comes from the beats before the note: in the example above, G4
            // starts at beat 2, which is 1.0 s.
            const size_t start = Frames(at * beat, m_Rate);
            AddNote(samples, start, note.frequency, note.beats * beat + 0.3, 0.45);
            // A soft fifth below every long note makes the tune sound fuller.
            if (note.beats >= 2)
                AddNote(samples, start, note.frequency / 1.5, note.beats * beat + 0.3, 0.2);
        }
        // Rests add no sound but still move the time on.
        at += note.beats;
    }
    return true;
}

} // namespace mvtools
