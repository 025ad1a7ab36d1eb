#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mvtest
{

// Stands in for the engine's file system while a test reads sound files: files are byte strings
// registered by name, and every block handed out must come back.
class CSoundFiles
{
public:
    CSoundFiles();
    ~CSoundFiles();
    CSoundFiles(const CSoundFiles&) = delete;
    CSoundFiles& operator=(const CSoundFiles&) = delete;

    void Add(const std::string& name, const std::string& bytes);
    int OutstandingBlocks() const { return m_Outstanding; }

private:
    static const uint8_t* Read(const char* name, uint32_t* size);
    static void Free(const uint8_t* data);
    static bool Exists(const char* name);

    std::map<std::string, std::string> m_Files;
    int m_Outstanding = 0;
};

// Encodes a tone or any interleaved samples; fails the test when the encoder refuses.
std::string EncodeOgg(const std::vector<float>& interleaved, int channels, int sampleRate);
std::string EncodeTone(double frequency, double seconds, double amplitude, int channels, int sampleRate);

} // namespace mvtest
