#include "sound/openalpool/OpenALPool.h"

#include "core/MessageBox.h"
#include "core/TimeStamp.h"
#include "sound/openalpool/OpenALChannel.h"
#include "sound/openalpool/OpenALDevice.h"

#include <chrono>

namespace mv::sound
{

namespace
{
std::unique_ptr<COpenALPool> g_Pool;
} // namespace

void COpenALPool::Create()
{
    if (!g_Pool)
        g_Pool.reset(new COpenALPool());
}

void COpenALPool::Destroy()
{
    g_Pool.reset();
}

COpenALPool* COpenALPool::Instance()
{
    return g_Pool.get();
}

COpenALPool::COpenALPool()
{
    for (auto& channel : m_Channels)
        channel = std::make_unique<COpenALChannel>();
    m_Thread = std::thread(&COpenALPool::RunStreaming, this);
}

COpenALPool::~COpenALPool()
{
    // The thread walks the channels; it must have left before they go.
    m_StopStreaming = true;
    if (m_Thread.joinable())
        m_Thread.join();
    for (auto& channel : m_Channels)
        channel->Stop();
    for (auto& channel : m_Channels)
        channel.reset();
}

void COpenALPool::RunStreaming()
{
    while (!m_StopStreaming)
    {
        UpdateAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(kStreamPeriodMs));
    }
}

COpenALChannel* COpenALPool::Acquire(const char* fileName)
{
    if (!HasAudioContext())
        return nullptr;
    for (auto& channel : m_Channels)
    {
        if (channel->IsInUse())
            continue;
        return channel->Open(fileName) ? channel.get() : nullptr;
    }
    diag::ShowMessageBoxF(
        "Error", "Total number of concurrently playing sounds exceeded allowed maximum (%i).", kChannelCount);
    return nullptr;
}

void COpenALPool::Release(COpenALChannel* channel)
{
    if (channel != nullptr)
        channel->Release();
}

void COpenALPool::UpdateAll()
{
    CSoundLockGuard guard(m_Lock);
    for (auto& channel : m_Channels)
    {
        if (channel->IsInUse())
            channel->Stream();
    }
}

void COpenALPool::PauseAll()
{
    m_Lock.Enter();
    const uint32_t now = core::GetTickCountMs();
    for (auto& channel : m_Channels)
    {
        channel->GetLock().Enter();
        channel->Park(now);
    }
}

void COpenALPool::ResumeAll()
{
    const uint32_t now = core::GetTickCountMs();
    for (auto& channel : m_Channels)
    {
        channel->Restart(now);
        channel->GetLock().Leave();
    }
    m_Lock.Leave();
}

uint32_t COpenALPool::CountInUse() const
{
    uint32_t count = 0;
    for (const auto& channel : m_Channels)
        count += channel->IsInUse() ? 1 : 0;
    return count;
}

} // namespace mv::sound
