#pragma once

#include "core/FixedString.h"
#include "sound/SoundFade.h"

#include <cstdint>
#include <list>

namespace mv::sound
{

// `value` held between the two bounds, taken in either order.
float ClampF(float value, float a, float b);

// The values a sound type and a sound share: volume (0..100) with its fades, balance (-1..1, kept
// and reported but never applied to the output) with its fade, priority, repeat count, stop timer
// and group.
class CBaseSound
{
public:
    static constexpr float kKeep = -2.0f;

    virtual ~CBaseSound() = default;

    // Now when both times are 0, else as a fade that joins the running ones. Times in ms.
    virtual void ChangeVolume(float delta, float fadeTime, float delay);
    // Drops the pending fades and moves to the volume (no keep value: -2 gives 0).
    virtual void SetVolume(float volume, float fadeTime, float delay);
    // -2 keeps; a negative value stores 0.
    virtual void SetPriority(int32_t priority);
    // -2 keeps; a negative value stores -1 (endless).
    virtual void SetRepeatCount(int32_t count);
    // -2 does nothing; else now or as a fade that replaces the running one.
    virtual void SetBalance(float balance, float fadeTime, float delay);
    // The speed cannot change; getters report 1.
    virtual void SetSpeed(float speed);

    float GetVolume() const { return m_Volume; }
    int32_t GetPriority() const { return m_Priority; }
    int32_t GetRepeatCount() const { return m_RepeatCount; }
    float GetBalance() const { return m_Balance; }
    bool IsFinished() const { return m_Finished; }
    const core::CFixedString& GetGroup() const { return m_Group; }
    void SetGroup(const core::CFixedString& group) { m_Group = group; }

protected:
    bool m_Finished = false;
    int32_t m_Priority = 0;
    int32_t m_RepeatCount = 1;
    float m_Volume = 100.0f;
    float m_Balance = 0.0f;
    std::list<CSoundFade> m_VolumeFades;
    CSoundFade m_BalanceFade;
    CSoundFade m_StopTimer;
    core::CFixedString m_Group;
};

} // namespace mv::sound
