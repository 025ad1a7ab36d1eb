/*
 * Plays one instance of a sound type. Play takes a channel from the type, sets balance, volume,
 * priority, repeat count and speed through the base class, and pushes the gain from
 * GetEffectiveVolume. Update is meant to run each tick: it lets the channel find its end, counts
 * repeats, steps the volume and balance fades and the stop timer, and pushes the gain again when
 * something changed. m_PauseDepth nests pauses, and the type hears OnStarted and OnStopped only as
 * the depth crosses zero. The channel is given back to the output when the sound is destroyed or
 * plays again.
 */
#include "sound/Sound.h"

#include "sound/AudioManager.h"
#include "sound/SoundChannel.h"
#include "sound/SoundOutput.h"
#include "sound/SoundType.h"

#include <cmath>

namespace mv::sound
{

CSound::CSound(CSoundType& type) : CBaseSound(type), m_Type(&type) {}

CSound::~CSound()
{
    ReleaseChannel();
}

void CSound::ReleaseChannel()
{
    // The channel goes back to the output, which owns it.
    if (m_Channel != nullptr)
        CSoundOutput::Get().Release(m_Channel);
    m_Channel = nullptr;
}

void CSound::ChangeVolume(float delta, float fadeTime, float delay)
{
    CBaseSound::ChangeVolume(delta, fadeTime, delay);
    // Each overridden setter pushes the new gain at once. ApplyVolume also runs CheckEnd, so a
    // setter call can end the sound.
    ApplyVolume();
}

void CSound::SetPriority(int32_t priority)
{
    CBaseSound::SetPriority(priority);
    ApplyVolume();
}

void CSound::SetBalance(float balance, float fadeTime, float delay)
{
    CBaseSound::SetBalance(balance, fadeTime, delay);
    ApplyVolume();
}

void CSound::SetSpeed(float speed)
{
    CBaseSound::SetSpeed(speed);
    ApplyVolume();
}

bool CSound::Play(float balance, float volume, int32_t priority, int32_t repeat, float speed)
{
    // A replay gives the old channel back before taking a new one.
    ReleaseChannel();
    m_Channel = m_Type->OpenChannel();
    if (m_Channel == nullptr)
        return false;
    // While the depth is 1, CheckEnd does not treat a stopped channel as an ended pass.
    m_PauseDepth = 1;
    CBaseSound::SetBalance(balance, 0.0f, 0.0f);
    // kKeep keeps the current volume; any other value is held to 0..100.
    if (volume != kKeep)
        m_Volume = ClampF(volume, 0.0f, 100.0f);
    CBaseSound::SetPriority(priority);
    CBaseSound::SetRepeatCount(repeat);
    CBaseSound::SetSpeed(speed);
    m_Type->OnStarted();
    // For example, an effective volume of 40 gives a gain of 0.4.
    m_Channel->SetGain(static_cast<float>(GetEffectiveVolume() / 100.0));
    // Endless repeat (-1) loops on the channel itself; counted repeats replay through OnEnd.
    m_Channel->SetLooping(m_RepeatCount == -1);
    m_Channel->Play();
    m_PauseDepth = 0;
    return true;
}

int32_t CSound::GetEffectiveVolume() const
{
    const CAudioManager& manager = CAudioManager::Instance();
    const float duck = manager.GetDuck(m_Priority);
    const float group = manager.GetGroupVolume(m_Group);
    const float master = manager.GetMasterVolume();
    // Volume, ducking, group and master are all on a 0..100 scale. For example, master 100, group
    // 50, duck 0 and volume 80 give 40.
    const float volume = master / 100.0f * (group / 100.0f * (duck * m_Volume / 100.0f + m_Volume));
    // Truncated to an integer after clamping.
    return static_cast<int32_t>(ClampF(volume, 0.0f, 100.0f));
}

void CSound::ApplyVolume()
{
    if (m_Channel != nullptr)
        m_Channel->SetGain(static_cast<float>(GetEffectiveVolume() / 100.0));
    CheckEnd();
}

void CSound::CheckEnd()
{
    // A stopped channel of an unpaused sound counts as the end of one pass.
    if (m_PauseDepth == 0 && m_Channel != nullptr && m_Channel->IsStopped())
        OnEnd();
    // Checked apart from the test above, because the replay in OnEnd can fail and leave no
    // channel.
    if (m_Channel == nullptr)
        Stop(0.0f);
}

void CSound::OnEnd()
{
    if (m_Finished)
    {
        Stop(0.0f);
        return;
    }
    // A looping channel never ends a pass on its own.
    if (m_RepeatCount == -1)
        return;
    // With a repeat of 2, the first end leaves 1 and replays, and the second end leaves 0 and
    // stops.
    --m_RepeatCount;
    if (m_RepeatCount >= 1)
    {
        // Pairs with the OnStarted that Play calls.
        m_Type->OnStopped();
        Play(kKeep, kKeep, static_cast<int32_t>(kKeep), static_cast<int32_t>(kKeep), kKeep);
    }
    else
    {
        Stop(0.0f);
    }
}

void CSound::PauseFades(bool pause)
{
    for (CSoundFade& fade : m_VolumeFades)
        fade.Pause(pause);
    m_BalanceFade.Pause(pause);
}

void CSound::Pause()
{
    if (m_Channel == nullptr)
        return;
    // The type is told only when the first pause level is taken.
    if (m_PauseDepth == 0)
        m_Type->OnStopped();
    PauseFades(true);
    if (++m_PauseDepth == 1)
        m_Channel->Pause();
}

void CSound::Resume()
{
    if (m_Channel == nullptr || m_PauseDepth == 0)
        return;
    // When the type can no longer play, the sound stops instead of resuming.
    if (!m_Type->CanPlay())
    {
        Stop(0.0f);
        return;
    }
    PauseFades(false);
    if (--m_PauseDepth == 0)
    {
        m_Type->OnStarted();
        m_Channel->Resume();
    }
}

void CSound::Stop(float time)
{
    // A timed stop only starts the timer; Update calls Stop(0) when it runs out.
    if (time > 0.0f)
    {
        m_StopTimer = CSoundFade(0.0f, time, 0.0f);
        return;
    }
    // A paused sound has already reported OnStopped in Pause, and a finished one reported it
    // before, so neither reports it again.
    if (!m_Finished && m_PauseDepth == 0)
        m_Type->OnStopped();
    m_Finished = true;
    CBaseSound::SetRepeatCount(0);
}

void CSound::Update()
{
    if (m_Channel != nullptr)
        m_Channel->CheckEnd();
    CheckEnd();

    bool changed = false;
    if (!m_VolumeFades.empty())
    {
        float sum = 0.0f;
        for (auto fade = m_VolumeFades.begin(); fade != m_VolumeFades.end();)
        {
            // Every fade adds its step, and finished fades are removed. For example, steps of 1.5
            // and -0.5 change the volume by 1.0.
            sum += fade->Step();
            fade = fade->IsFinished() ? m_VolumeFades.erase(fade) : std::next(fade);
        }
        CBaseSound::ChangeVolume(sum, 0.0f, 0.0f);
        changed = true;
    }
    if (!m_BalanceFade.IsIdle())
    {
        const float step = m_BalanceFade.Step();
        // The balance fade works by steps added to the current balance.
        CBaseSound::SetBalance(m_Balance + step, 0.0f, 0.0f);
        if (m_BalanceFade.IsFinished())
            m_BalanceFade = CSoundFade();
        changed = true;
    }
    if (!m_StopTimer.IsIdle())
    {
        m_StopTimer.Step();
        if (m_StopTimer.IsFinished())
        {
            m_StopTimer = CSoundFade();
            Stop(0.0f);
            // Returns so a stopped sound gets no volume update this tick.
            return;
        }
    }
    if (changed)
        ApplyVolume();
}

double CSound::GetLength() const
{
    return m_Type->GetLength();
}

double CSound::GetPosition() const
{
    if (m_Channel == nullptr)
        return 0.0;
    // The channel gives seconds; positions here are milliseconds.
    const double position = m_Channel->GetPosition() * 1000.0;
    const double length = m_Type->GetLength();
    if (length > 0.0 && length < position)
        return position - length * std::trunc(position / length);
    return position;
}

void CSound::SetPosition(double seconds)
{
    if (m_Channel != nullptr)
        m_Channel->Seek(seconds);
}

} // namespace mv::sound
