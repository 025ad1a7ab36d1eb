/*
 * Implements the shared rules for volume, balance, priority and repeat count, storing fades as
 * deltas from the current value.
 */
#include "sound/BaseSound.h"

namespace mv::sound
{

float ClampF(float value, float a, float b)
{
    // The bounds are sorted first, so ClampF(5, 10, 0) gives 5 and ClampF(-3, 10, 0) gives 0.
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

void CBaseSound::ChangeVolume(float delta, float fadeTime, float delay)
{
    // A fade keeps the delta, not a target; an immediate change is clamped to 0..100.
    if (fadeTime == 0.0f && delay == 0.0f)
        m_Volume = ClampF(m_Volume + delta, 0.0f, 100.0f);
    else
        m_VolumeFades.emplace_back(delta, fadeTime, delay);
}

void CBaseSound::SetVolume(float volume, float fadeTime, float delay)
{
    m_VolumeFades.clear();
    // Pending fades are dropped first, so the delta is taken from the current volume: at 40,
    // SetVolume(150, 0, 0) clamps to 100 and adds 60.
    ChangeVolume(ClampF(volume, 0.0f, 100.0f) - m_Volume, fadeTime, delay);
}

void CBaseSound::SetPriority(int32_t priority)
{
    if (priority != static_cast<int32_t>(kKeep))
        m_Priority = priority < 0 ? 0 : priority;
}

void CBaseSound::SetRepeatCount(int32_t count)
{
    if (count != static_cast<int32_t>(kKeep))
        m_RepeatCount = count < 0 ? -1 : count;
}

void CBaseSound::SetBalance(float balance, float fadeTime, float delay)
{
    if (balance == kKeep)
        return;
    if (fadeTime == 0.0f && delay == 0.0f)
        m_Balance = ClampF(balance, -1.0f, 1.0f);
    else
        m_BalanceFade = CSoundFade(ClampF(balance, -1.0f, 1.0f) - m_Balance, fadeTime, delay);
}

void CBaseSound::SetSpeed(float /*speed*/) {}

} // namespace mv::sound
