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
// A plain pointer, not destroyed at exit: the audio manager, itself a static, destroys the pool, and
// static destructors in different files run in no fixed order (a holder gone first deleted it twice).
COpenALPool* g_Pool = nullptr;
} // namespace

void COpenALPool::Create()
{
    if (g_Pool == nullptr)
        g_Pool = new COpenALPool();
}

void COpenALPool::Destroy()
{
    delete g_Pool;
    g_Pool = nullptr;
}

COpenALPool* COpenALPool::Instance()
{
    return g_Pool;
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
