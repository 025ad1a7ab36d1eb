/*
 * Registers static read, free and exists callbacks with the sound code and routes them through a
 * global pointer to the one live CSoundFiles, so only one instance may exist at a time and the
 * callbacks work only while it lives; the encoders build Ogg Vorbis bytes to register.
 */
#include "tests/support/SoundFiles.h"

#include "sound/SoundFileAccess.h"
#include "tools/lib/VorbisWriter.h"

#include <gtest/gtest.h>

namespace mvtest
{

namespace
{
CSoundFiles* g_Current = nullptr;
}

CSoundFiles::CSoundFiles()
{
    g_Current = this;
    mv::sound::SetSoundFileAccess(&CSoundFiles::Read, &CSoundFiles::Free, &CSoundFiles::Exists);
}

CSoundFiles::~CSoundFiles()
{
    mv::sound::SetSoundFileAccess(nullptr, nullptr, nullptr);
    g_Current = nullptr;
}

void CSoundFiles::Add(const std::string& name, const std::string& bytes)
{
    // A name added again replaces its bytes.
    m_Files[name] = bytes;
}

const uint8_t* CSoundFiles::Read(const char* name, uint32_t* size)
{
    auto found = g_Current->m_Files.find(name);
    if (found == g_Current->m_Files.end())
        return nullptr;
    // Counted only when a block is handed out, so each Free must match a successful Read, and
    // OutstandingBlocks is back at 0 once every block has come back.
    ++g_Current->m_Outstanding;
    *size = static_cast<uint32_t>(found->second.size());
    // A copy of exactly the file's size, so that the sanitizer sees any read past its end.
    auto* block = new uint8_t[found->second.size()];
    std::copy(found->second.begin(), found->second.end(), block);
    return block;
}

bool CSoundFiles::Exists(const char* name)
{
    return g_Current->m_Files.count(name) != 0;
}

void CSoundFiles::Free(const uint8_t* data)
{
    --g_Current->m_Outstanding;
    delete[] data;
}

std::string EncodeOgg(const std::vector<float>& interleaved, int channels, int sampleRate)
{
    std::string bytes;
    mvtools::CVorbisWriter writer(channels, sampleRate);
    EXPECT_TRUE(writer.Encode(interleaved, bytes));
    return bytes;
}

std::string EncodeTone(double frequency, double seconds, double amplitude, int channels, int sampleRate)
{
    return EncodeOgg(mvtools::CVorbisWriter::MakeTone(frequency, seconds, amplitude, channels, sampleRate),
                     channels, sampleRate);
}

} // namespace mvtest
