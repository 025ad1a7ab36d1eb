#pragma once

namespace mv::sound
{

class CSoundChannel;

// The audio device and its channels as the audio manager and the sounds use them: the OpenAL
// channel pool unless another output is installed (tests use a recording one).
class CSoundOutput
{
public:
    virtual ~CSoundOutput() = default;

    // Starts opening the device in the background, for the Open that follows to finish; an output
    // that opens quickly does it all in Open.
    virtual void BeginOpen() {}
    // Opens the device (and what lives with it); false when there is none, and the game runs silent.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Once per frame of the game.
    virtual void Update() {}
    // A free channel with the file's stream opened, or null.
    virtual CSoundChannel* Acquire(const char* fileName) = 0;
    virtual void Release(CSoundChannel* channel) = 0;

    // The output in use; null restores the OpenAL pool. Install before the audio manager is made.
    static void Install(CSoundOutput* output);
    static CSoundOutput& Get();
};

} // namespace mv::sound
