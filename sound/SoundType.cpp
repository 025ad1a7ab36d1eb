/*
 * Tracks a sound type's file, its count of running sounds and its last start time. Callers gate
 * starts with CanPlay, keep the count through OnStarted and OnStopped, and open channels through
 * the installed output.
 */
#include "sound/SoundType.h"

#include "sound/SoundChannel.h"
#include "sound/SoundFileAccess.h"
#include "sound/SoundOutput.h"

namespace mv::sound
{

bool CSoundType::Init(const char* fileName, int32_t maxConcurrent, bool /*onDemand*/)
{
    // The limit is stored even when the file check then fails.
    m_MaxConcurrent = maxConcurrent;
    if (fileName == nullptr || !SoundFileExists(fileName))
        return false;
    m_File = fileName;
    return true;
}

bool CSoundType::CanPlay() const
{
    // With a limit of 2, two running sounds refuse a third; a negative limit skips the check.
    if (m_MaxConcurrent >= 0 && m_PlayCount >= static_cast<uint32_t>(m_MaxConcurrent))
        return false;
    if (m_PlayDelay >= 0.0f && m_HasStarted && m_Clock.GetTime() < m_LastStart + m_PlayDelay)
        return false;
    return true;
}

void CSoundType::OnStarted()
{
    ++m_PlayCount;
    m_LastStart = m_Clock.GetTime();
    m_HasStarted = true;
}

void CSoundType::OnStopped()
{
    if (m_PlayCount > 0)
        --m_PlayCount;
}

CSoundChannel* CSoundType::OpenChannel()
{
    if (m_File.empty())
        return nullptr;
    CSoundChannel* channel = CSoundOutput::Get().Acquire(m_File.c_str());
    if (channel == nullptr)
        return nullptr;
    // The length is measured once, from the first channel; a negative duration is stored as 0, so
    // it is not measured again.
    if (m_Length < 0.0)
    {
        const double length = channel->GetDuration() * 1000.0;
        m_Length = length < 0.0 ? 0.0 : length;
    }
    return channel;
}

} // namespace mv::sound
