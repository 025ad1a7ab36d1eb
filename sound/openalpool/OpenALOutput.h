#pragma once

#include "sound/SoundOutput.h"

namespace mv::sound
{

// The game's output: the OpenAL device with its channel pool.
class COpenALOutput : public CSoundOutput
{
public:
    void BeginOpen() override;
    bool Open() override;
    void Close() override;
    void Update() override;
    CSoundChannel* Acquire(const char* fileName) override;
    void Release(CSoundChannel* channel) override;
};

} // namespace mv::sound
