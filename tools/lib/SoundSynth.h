#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtools
{

// Makes the demo game's sounds as mono float samples in -1..1: interface clicks, chimes, swells,
// ambient loops and small tunes. Everything depends on the arguments only (fixed noise seeds), so
// a build makes the same files every time.
class CSoundSynth
{
public:
    explicit CSoundSynth(int sampleRate) : m_Rate(sampleRate) {}

    int GetRate() const { return m_Rate; }
    // A short tick at the pitch.
    std::vector<float> Click(double pitch, double seconds) const;
    // A bell-like note: a few harmonics with an exponential decay.
    std::vector<float> Chime(double pitch, double seconds) const;
    // Noise that swells and fades, brighter in the middle (windows, pages, flights).
    std::vector<float> Whoosh(double seconds) const;
    // Slowly moving low noise that loops without a seam.
    std::vector<float> Wind(double seconds) const;
    // Chirps at random moments over silence.
    std::vector<float> Birds(double seconds, uint32_t seed) const;
    // A tune from notes written "C4:1 E4:1 G4:2 -:1" (name and octave, or "-" for a rest, then
    // beats), with a soft chord under each bar; false for text it cannot read.
    bool Melody(const std::string& notes, double tempo, std::vector<float>& samples) const;

    // The frequency of a note name such as "A4" or "F#3"; 0 for a rest or unreadable text.
    static double NoteFrequency(const std::string& name);

private:
    void AddNote(std::vector<float>& samples, size_t start, double frequency, double seconds,
                 double volume) const;

    int m_Rate;
};

} // namespace mvtools
