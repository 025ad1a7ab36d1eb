#pragma once

#include "sound/BaseSound.h"

namespace mv::sound
{

class CSoundChannel;
class CSoundType;

// One play of a sound type: copies the type's values, holds a channel while it plays, fades its
// volume and balance, counts its repeats, nests pauses and stops itself at once or after a time.
// Owned by the audio manager; it gives its channel back when it goes.
class CSound : public CBaseSound
{
public:
    explicit CSound(CSoundType& type);
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void ChangeVolume(float delta, float fadeTime, float delay) override;
    void SetPriority(int32_t priority) override;
    void SetBalance(float balance, float fadeTime, float delay) override;
    void SetSpeed(float speed) override;

    // Starts from the beginning on a new channel; -2 keeps a value. False when no channel is free
    // or the stream cannot be opened.
    bool Play(float balance, float volume, int32_t priority, int32_t repeat, float speed);
    void Pause();
    void Resume();
    // 0: at once; else after `time` ms of game time, playing on until then.
    void Stop(float time);
    void Update();
    void ApplyVolume();
    // 0..100 after ducking, the group and the master volume.
    int32_t GetEffectiveVolume() const;
    bool IsPaused() const { return m_PauseDepth != 0; }
    int32_t GetPauseDepth() const { return m_PauseDepth; }
    // Milliseconds of the type's stream.
    double GetLength() const;
    // Milliseconds into the current pass.
    double GetPosition() const;
    void SetPosition(double seconds);

    CSoundType& GetType() const { return *m_Type; }
    CSoundChannel* GetChannel() const { return m_Channel; }

private:
    void ReleaseChannel();
    void CheckEnd();
    void OnEnd();
    void PauseFades(bool pause);

    CSoundType* m_Type;
    CSoundChannel* m_Channel = nullptr;
    int32_t m_PauseDepth = 0;
};

} // namespace mv::sound
