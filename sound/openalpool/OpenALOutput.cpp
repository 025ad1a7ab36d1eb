/*
 * Adapts the sound output interface to the OpenAL device functions and the shared channel pool;
 * Open and Close pass true, so the pool is created with the device and destroyed with it.
 */
#include "sound/openalpool/OpenALOutput.h"

#include "sound/openalpool/OpenALChannel.h"
#include "sound/openalpool/OpenALDevice.h"
#include "sound/openalpool/OpenALPool.h"

namespace mv::sound
{

void COpenALOutput::BeginOpen()
{
    BeginOpeningAudioDevice();
}

bool COpenALOutput::Open()
{
    // With `first` set, a device opened ahead by BeginOpen is taken here.
    return InitAudioDevice(true);
}

void COpenALOutput::Close()
{
    ShutdownAudioDevice(true);
}

void COpenALOutput::Update()
{
    ShowDueDeviceWarning();
}

CSoundChannel* COpenALOutput::Acquire(const char* fileName)
{
    COpenALPool* pool = COpenALPool::Instance();
    // The pool is null until Open has created it, and then no channel is handed out.
    return pool != nullptr ? pool->Acquire(fileName) : nullptr;
}

void COpenALOutput::Release(CSoundChannel* channel)
{
    COpenALPool* pool = COpenALPool::Instance();
    if (pool != nullptr && channel != nullptr)
        pool->Release(static_cast<COpenALChannel*>(channel));
}

} // namespace mv::sound
