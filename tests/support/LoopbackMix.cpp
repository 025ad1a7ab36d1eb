#include "tests/support/LoopbackMix.h"

#include "sound/AudioManager.h"
#include "sound/openalpool/OpenALDevice.h"
#include "sound/openalpool/OpenALPool.h"

#include <gtest/gtest.h>

namespace mvtest
{

CLoopbackMix::CLoopbackMix()
{
    // A device an earlier test left open would go on playing to its own output: the next one opened
    // is the loopback.
    mv::sound::CAudioManager::DestroyInstance();
    mv::sound::UseLoopbackDevice(kRate);
}

CLoopbackMix::~CLoopbackMix()
{
    // The loopback device goes with the mix that renders it, even when a failed test left it open:
    // unrendered, its sounds would never end for the tests after.
    mv::sound::CAudioManager::DestroyInstance();
    mv::sound::UseLoopbackDevice(0);
}

void CLoopbackMix::Render(uint32_t ms)
{
    if (mv::sound::COpenALPool* pool = mv::sound::COpenALPool::Instance())
        pool->UpdateAll();
    m_Due += uint64_t(ms) * kRate;
    const int frames = int(m_Due / 1000);
    m_Due %= 1000;
    const size_t at = m_Wave.m_Samples.size();
    m_Wave.m_Samples.resize(at + size_t(frames) * 2);
    EXPECT_TRUE(mv::sound::RenderLoopback(m_Wave.m_Samples.data() + at, frames));
}

} // namespace mvtest
