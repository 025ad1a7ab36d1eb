/*
 * Holds a fixed pool of fake channels and installs itself as the sound output for its lifetime;
 * Acquire hands out the first free channel reset to fresh state, Release stops and frees it, and
 * the channel methods move a playing, paused or stopped state.
 */
#include "tests/support/FakeSoundOutput.h"

namespace mvtest
{

void CFakeChannel::Play()
{
    // Only a stopped channel starts, so a repeated Play is not counted in m_Plays.
    if (m_State != kStopped)
        return;
    m_State = kPlaying;
    ++m_Plays;
}

void CFakeChannel::Pause()
{
    if (m_State == kPlaying)
        m_State = kPaused;
}

void CFakeChannel::Resume()
{
    if (m_State == kPaused)
        m_State = kPlaying;
}

void CFakeChannel::CheckEnd()
{
    // Runs out only while playing, past its end and not looping.
    if (!m_Looping && m_AtEnd && m_State == kPlaying)
        m_State = kStopped;
}

CFakeSoundOutput::CFakeSoundOutput(int channels, bool deviceReady) : m_DeviceReady(deviceReady)
{
    for (int i = 0; i < channels; ++i)
        m_Channels.push_back(std::make_unique<CFakeChannel>());
    mv::sound::CSoundOutput::Install(this);
}

CFakeSoundOutput::~CFakeSoundOutput()
{
    mv::sound::CSoundOutput::Install(nullptr);
}

mv::sound::CSoundChannel* CFakeSoundOutput::Acquire(const char* fileName)
{
    if (!m_DeviceReady)
        return nullptr;
    for (auto& channel : m_Channels)
    {
        if (channel->m_InUse)
            continue;
        *channel = CFakeChannel();
        channel->m_InUse = true;
        channel->m_File = fileName;
        ++m_Acquired;
        return channel.get();
    }
    return nullptr;
}

void CFakeSoundOutput::Release(mv::sound::CSoundChannel* channel)
{
    auto* fake = static_cast<CFakeChannel*>(channel);
    fake->m_State = CFakeChannel::kStopped;
    fake->m_InUse = false;
}

int CFakeSoundOutput::CountInUse() const
{
    int count = 0;
    for (const auto& channel : m_Channels)
        count += channel->m_InUse ? 1 : 0;
    return count;
}

CFakeChannel* CFakeSoundOutput::Find(const std::string& file)
{
    for (auto& channel : m_Channels)
    {
        if (channel->m_InUse && channel->m_File == file)
            return channel.get();
    }
    return nullptr;
}

} // namespace mvtest
