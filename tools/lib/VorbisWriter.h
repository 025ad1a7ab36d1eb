#pragma once

#include <string>
#include <vector>

namespace mvtools
{

// Encodes float samples into a complete Ogg Vorbis file image through libvorbisenc: the three
// headers on pages of their own, then the audio pages, the last one marked end of stream.
class CVorbisWriter
{
public:
    CVorbisWriter(int channels, int sampleRate);

    // Variable bit-rate quality, -0.1 (smallest) .. 1.0 (best); 0.4 by default.
    void SetQuality(float quality) { m_Quality = quality; }
    void SetSerial(int serial) { m_Serial = serial; }

    // `interleaved` holds frames x channels samples (frame 0 channel 0, frame 0 channel 1, ...).
    bool Encode(const std::vector<float>& interleaved, std::string& out) const;

    // amplitude x sin(2 pi frequency t), the same in every channel, trunc(seconds x rate) frames.
    static std::vector<float> MakeTone(double frequency, double seconds, double amplitude, int channels,
                                       int sampleRate);

private:
    int m_Channels;
    int m_SampleRate;
    float m_Quality = 0.4f;
    int m_Serial = 0x4d56;
};

} // namespace mvtools
