/*
 * Keeps one lazily created manager that owns sound types by name and live sounds by numeric
 * handle, and drives the output device. Opening the device can be split in two: BeginOpening
 * starts it before the manager exists, and FinishOpening, which the first play calls if nothing
 * called it earlier, completes it once per manager. A play builds a CSound from a stored type,
 * counts its priority for ducking and pauses it to the clock's pause depth. Update later removes
 * finished sounds, releases their priorities and updates the rest.
 */
#include "sound/AudioManager.h"

#include "core/TimeStamp.h"
#include "sound/SoundClock.h"
#include "sound/SoundDefinitions.h"
#include "sound/SoundOutput.h"

#include <cstdio>
#include <string>

namespace mv::sound
{

namespace
{

std::unique_ptr<CAudioManager> g_Manager;
// Set by BeginOpening and cleared when the device is taken or the manager is destroyed; while it
// is set, the constructor leaves opening to FinishOpening.
bool g_OpeningBegun = false;

constexpr uint32_t kStatisticsPeriodMs = 5000;
// The last letter of the next statistics file; it runs on through the run and wraps after 255.
uint8_t g_StatisticsLetter = 'A';

} // namespace

CAudioManager& CAudioManager::Instance()
{
    // Built on the first call, so any caller, the application hooks included, may be the one that
    // constructs the manager.
    if (!g_Manager)
        g_Manager.reset(new CAudioManager());
    return *g_Manager;
}

void CAudioManager::DestroyInstance()
{
    g_Manager.reset();
}

void CAudioManager::BeginOpening()
{
    // Returns when the manager exists or an opening is already pending, so BeginOpen runs only
    // once until FinishOpening or destruction clears the flag.
    if (g_Manager || g_OpeningBegun)
        return;
    g_OpeningBegun = true;
    CSoundOutput::Get().BeginOpen();
}

CAudioManager::CAudioManager()
{
    CSoundClock::GetGroup();
    // With an opening pending, the device is taken later by FinishOpening, called either directly
    // or from the first PlaySoundInGroup.
    if (!g_OpeningBegun)
        FinishOpening();
}

void CAudioManager::FinishOpening()
{
    // m_DeviceOpened is set before Open runs, so a failed open is not tried again; m_DeviceReady
    // keeps the result.
    if (m_DeviceOpened)
        return;
    m_DeviceOpened = true;
    g_OpeningBegun = false;
    m_DeviceReady = CSoundOutput::Get().Open();
}

CAudioManager::~CAudioManager()
{
    // Sounds stop with no fade and are cleared before the types they refer to; the device closes
    // last, and the flag is reset so a later BeginOpening works again.
    for (auto& [handle, sound] : m_Sounds)
        sound.Stop(0.0f);
    m_Sounds.clear();
    m_Types.clear();
    CSoundOutput::Get().Close();
    g_OpeningBegun = false;
}

CSoundType* CAudioManager::FindType(const core::CFixedString& type)
{
    // Pointers into the std::map stay valid until that entry is erased, for example by
    // ClearSoundTypes.
    auto found = m_Types.find(type);
    return found != m_Types.end() ? &found->second : nullptr;
}

const CSoundType* CAudioManager::FindType(const core::CFixedString& type) const
{
    auto found = m_Types.find(type);
    return found != m_Types.end() ? &found->second : nullptr;
}

CSound* CAudioManager::FindSound(uint32_t handle)
{
    auto found = m_Sounds.find(handle);
    return found != m_Sounds.end() ? &found->second : nullptr;
}

const CSound* CAudioManager::FindSound(uint32_t handle) const
{
    auto found = m_Sounds.find(handle);
    return found != m_Sounds.end() ? &found->second : nullptr;
}

uint32_t CAudioManager::PlaySound(const core::CFixedString& type, float balance, float volume,
                                  int32_t priority, int32_t repeat, float speed)
{
    return PlaySoundInGroup(type, core::CFixedString(), balance, volume, priority, repeat, speed);
}

uint32_t CAudioManager::PlaySoundInGroup(const core::CFixedString& type, const core::CFixedString& group,
                                         float balance, float volume, int32_t priority, int32_t repeat,
                                         float speed)
{
    // Takes a pending device on the first play; afterwards it is a no-op.
    FinishOpening();
    // An empty name returns 0 without a lookup; an unknown type, or one whose CanPlay refuses,
    // also returns 0 and uses up no handle.
    CSoundType* soundType = type.IsEmpty() ? nullptr : FindType(type);
    if (soundType == nullptr || !soundType->CanPlay())
        return 0;
    // Handles start at 1 and rise by one for each attempt that gets this far, so a sound whose
    // Play fails still uses up its number.
    const uint32_t handle = ++m_LastHandle;
    CSound& sound = m_Sounds.try_emplace(handle, *soundType).first->second;
    if (!group.IsEmpty())
        sound.SetGroup(group);
    // A failed Play removes the entry before any priority was counted, so the ducking records stay
    // untouched.
    if (!sound.Play(balance, volume, priority, repeat, speed))
    {
        m_Sounds.erase(handle);
        return 0;
    }
    // A sound started while game time stands still starts paused, as deep as the time is.
    for (int level = CSoundClock::GetGroupPauseDepth(); level > 0; --level)
        sound.Pause();
    // The priority is read back from the sound rather than taken from the argument, so the count
    // matches what ReleasePriority later subtracts.
    TakePriority(sound.GetPriority());
    return handle;
}

bool CAudioManager::HasSoundType(const core::CFixedString& type) const
{
    return FindType(type) != nullptr;
}

bool CAudioManager::IsSoundPlaying(uint32_t handle) const
{
    // True for any entry still in the map, paused or fading out included, until Update finds it
    // finished and erases it.
    return FindSound(handle) != nullptr;
}

void CAudioManager::SetMasterVolume(float volume)
{
    // The value is clamped, so 130 stores 100; then every live sound re-applies its gain.
    m_MasterVolume = ClampF(volume, 0.0f, 100.0f);
    ApplyAllVolumes();
}

void CAudioManager::SetGroupVolume(const core::CFixedString& group, float volume)
{
    // operator[] adds the group when it is unknown; GetGroupVolume reports 100 for groups that
    // were never set.
    m_GroupVolumes[group] = ClampF(volume, 0.0f, 100.0f);
    ApplyAllVolumes();
}

float CAudioManager::GetGroupVolume(const core::CFixedString& group) const
{
    auto found = m_GroupVolumes.find(group);
    return found != m_GroupVolumes.end() ? found->second : 100.0f;
}

core::CTimeGroup* CAudioManager::GetTimeGroup() const
{
    return CSoundClock::GetGroup();
}

bool CAudioManager::PauseSound(uint32_t handle, bool pause)
{
    CSound* sound = FindSound(handle);
    if (sound == nullptr)
        return false;
    if (pause)
        sound->Pause();
    else
        sound->Resume();
    return true;
}

void CAudioManager::PauseAll(bool pause)
{
    // Unlike PauseGroup, each sound gets Pause or Resume without a check of whether it is already
    // paused.
    for (auto& [handle, sound] : m_Sounds)
        PauseSound(handle, pause);
}

void CAudioManager::PauseGroup(const core::CFixedString& group, bool pause)
{
    for (auto& [handle, sound] : m_Sounds)
    {
        // Only the state changes: a paused sound is not paused again, and a playing one is not
        // resumed.
        if (!(sound.GetGroup() == group))
            continue;
        if (pause && !sound.IsPaused())
            sound.Pause();
        else if (!pause && sound.IsPaused())
            sound.Resume();
    }
}

bool CAudioManager::StopSound(uint32_t handle, float fadeTime)
{
    CSound* sound = FindSound(handle);
    if (sound == nullptr)
        return false;
    // The volume ramps to 0 over fadeTime while the stop runs for the same time, which gives a
    // fade-out; the entry stays in the map until Update finds it finished.
    SetSoundVolume(handle, 0.0f, fadeTime, 0.0f);
    sound->Stop(fadeTime);
    return true;
}

bool CAudioManager::StopSoundsOfType(const core::CFixedString& type, float fadeTime)
{
    const CSoundType* soundType = FindType(type);
    if (soundType == nullptr)
        return false;
    for (auto& [handle, sound] : m_Sounds)
    {
        // Sounds are matched by the address of their type against the stored one; the result is
        // true for a known type even when no sound of it is live.
        if (&sound.GetType() == soundType)
            StopSound(handle, fadeTime);
    }
    return true;
}

void CAudioManager::StopAll(float fadeTime)
{
    for (auto& [handle, sound] : m_Sounds)
        StopSound(handle, fadeTime);
}

void CAudioManager::StopGroup(const core::CFixedString& group, float time)
{
    for (auto& [handle, sound] : m_Sounds)
    {
        // Unlike StopSound, this sets no volume fade.
        if (sound.GetGroup() == group)
            sound.Stop(time);
    }
}

bool CAudioManager::ChangeTypeVolume(const core::CFixedString& type, float delta, float fadeTime, float delay)
{
    // The type setters and getters below report an unknown name by returning false or 0.
    CSoundType* soundType = FindType(type);
    if (soundType != nullptr)
        soundType->ChangeVolume(delta, fadeTime, delay);
    return soundType != nullptr;
}

bool CAudioManager::SetTypeVolume(const core::CFixedString& type, float volume, float fadeTime, float delay)
{
    CSoundType* soundType = FindType(type);
    if (soundType != nullptr)
        soundType->SetVolume(volume, fadeTime, delay);
    return soundType != nullptr;
}

bool CAudioManager::SetTypePriority(const core::CFixedString& type, int32_t priority)
{
    CSoundType* soundType = FindType(type);
    if (soundType != nullptr)
        soundType->SetPriority(priority);
    return soundType != nullptr;
}

bool CAudioManager::SetTypeRepeatCount(const core::CFixedString& type, int32_t count)
{
    CSoundType* soundType = FindType(type);
    if (soundType != nullptr)
        soundType->SetRepeatCount(count);
    return soundType != nullptr;
}

bool CAudioManager::SetTypeBalance(const core::CFixedString& type, float balance, float fadeTime, float delay)
{
    CSoundType* soundType = FindType(type);
    if (soundType != nullptr)
        soundType->SetBalance(balance, fadeTime, delay);
    return soundType != nullptr;
}

bool CAudioManager::SetTypeSpeed(const core::CFixedString& type, float speed)
{
    CSoundType* soundType = FindType(type);
    if (soundType != nullptr)
        soundType->SetSpeed(speed);
    return soundType != nullptr;
}

bool CAudioManager::SetTypeConcurrentPlayDelay(const core::CFixedString& type, float milliseconds)
{
    CSoundType* soundType = FindType(type);
    if (soundType != nullptr)
        soundType->SetPlayDelay(milliseconds);
    return soundType != nullptr;
}

float CAudioManager::GetTypeVolume(const core::CFixedString& type) const
{
    const CSoundType* soundType = FindType(type);
    return soundType != nullptr ? soundType->GetVolume() : 0.0f;
}

int32_t CAudioManager::GetTypePriority(const core::CFixedString& type) const
{
    const CSoundType* soundType = FindType(type);
    return soundType != nullptr ? soundType->GetPriority() : 0;
}

int32_t CAudioManager::GetTypeRepeatCount(const core::CFixedString& type) const
{
    const CSoundType* soundType = FindType(type);
    return soundType != nullptr ? soundType->GetRepeatCount() : 0;
}

float CAudioManager::GetTypeBalance(const core::CFixedString& type) const
{
    const CSoundType* soundType = FindType(type);
    return soundType != nullptr ? soundType->GetBalance() : 0.0f;
}

float CAudioManager::GetTypeSpeed(const core::CFixedString& type) const
{
    // Speed never changes, since CBaseSound::SetSpeed ignores it, so a known type reports 1 and an
    // unknown one reports 0.
    return FindType(type) != nullptr ? 1.0f : 0.0f;
}

double CAudioManager::GetTypeLength(const core::CFixedString& type) const
{
    const CSoundType* soundType = FindType(type);
    return soundType != nullptr ? soundType->GetLength() : 0.0;
}

bool CAudioManager::ChangeSoundVolume(uint32_t handle, float delta, float fadeTime, float delay)
{
    CSound* sound = FindSound(handle);
    if (sound != nullptr)
        sound->ChangeVolume(delta, fadeTime, delay);
    return sound != nullptr;
}

bool CAudioManager::SetSoundVolume(uint32_t handle, float volume, float fadeTime, float delay)
{
    CSound* sound = FindSound(handle);
    if (sound != nullptr)
        sound->SetVolume(volume, fadeTime, delay);
    return sound != nullptr;
}

bool CAudioManager::SetSoundPriority(uint32_t handle, int32_t priority)
{
    CSound* sound = FindSound(handle);
    if (sound == nullptr)
        return false;
    // The old priority is released before the change and the stored one is taken after it;
    // SetPriority keeps the value on -2 and stores 0 for other negatives, so priority 3 set to -5
    // moves the count from 3 to 0.
    ReleasePriority(sound->GetPriority());
    sound->SetPriority(priority);
    TakePriority(sound->GetPriority());
    return true;
}

bool CAudioManager::SetSoundRepeatCount(uint32_t handle, int32_t count)
{
    CSound* sound = FindSound(handle);
    if (sound != nullptr)
        sound->SetRepeatCount(count);
    return sound != nullptr;
}

bool CAudioManager::SetSoundBalance(uint32_t handle, float balance, float fadeTime, float delay)
{
    CSound* sound = FindSound(handle);
    if (sound != nullptr)
        sound->SetBalance(balance, fadeTime, delay);
    return sound != nullptr;
}

bool CAudioManager::SetSoundSpeed(uint32_t handle, float speed)
{
    CSound* sound = FindSound(handle);
    if (sound != nullptr)
        sound->SetSpeed(speed);
    return sound != nullptr;
}

float CAudioManager::GetSoundVolume(uint32_t handle) const
{
    const CSound* sound = FindSound(handle);
    return sound != nullptr ? sound->GetVolume() : 0.0f;
}

int32_t CAudioManager::GetSoundPriority(uint32_t handle) const
{
    const CSound* sound = FindSound(handle);
    return sound != nullptr ? sound->GetPriority() : 0;
}

int32_t CAudioManager::GetSoundRepeatCount(uint32_t handle) const
{
    const CSound* sound = FindSound(handle);
    return sound != nullptr ? sound->GetRepeatCount() : 0;
}

float CAudioManager::GetSoundBalance(uint32_t handle) const
{
    const CSound* sound = FindSound(handle);
    return sound != nullptr ? sound->GetBalance() : 0.0f;
}

float CAudioManager::GetSoundSpeed(uint32_t handle) const
{
    // The same rule as GetTypeSpeed: 1 for a live handle, 0 otherwise.
    return FindSound(handle) != nullptr ? 1.0f : 0.0f;
}

double CAudioManager::GetSoundLength(uint32_t handle) const
{
    const CSound* sound = FindSound(handle);
    return sound != nullptr ? sound->GetLength() : 0.0;
}

float CAudioManager::GetSoundTypeVolume(uint32_t handle) const
{
    const CSound* sound = FindSound(handle);
    return sound != nullptr ? sound->GetType().GetVolume() : 0.0f;
}

double CAudioManager::GetSoundPosition(uint32_t handle) const
{
    const CSound* sound = FindSound(handle);
    return sound != nullptr ? sound->GetPosition() : 0.0;
}

bool CAudioManager::SetSoundPosition(uint32_t handle, float seconds)
{
    CSound* sound = FindSound(handle);
    if (sound != nullptr)
        sound->SetPosition(seconds);
    return sound != nullptr;
}

void CAudioManager::TakePriority(int32_t priority)
{
    // operator[] creates the record with count 0 and duck 0; only the first live sound at a level
    // re-applies volumes, because later ones leave GetDuck's sum unchanged.
    SPriorityRecord& record = m_Priorities[priority];
    if (++record.m_Count == 1 && record.m_Duck != 0.0f)
        ApplyVolumesBelow(priority);
}

void CAudioManager::ReleasePriority(int32_t priority)
{
    auto found = m_Priorities.find(priority);
    // An unknown level, or a count already at 0, is ignored, so an extra release never wraps the
    // unsigned count.
    if (found == m_Priorities.end() || found->second.m_Count == 0)
        return;
    // Only the last sound to leave a level removes its duck from the sums of the lower sounds.
    if (--found->second.m_Count == 0 && found->second.m_Duck != 0.0f)
        ApplyVolumesBelow(priority);
}

void CAudioManager::SetPriorityDuck(int32_t priority, float duck)
{
    auto found = m_Priorities.find(priority);
    if (found == m_Priorities.end())
    {
        // A missing record already counts as duck 0, so none is created for 0.
        if (duck == 0.0f)
            return;
        m_Priorities[priority].m_Duck = duck;
    }
    else
    {
        // An unchanged value skips the re-apply pass over all sounds.
        if (found->second.m_Duck == duck)
            return;
        found->second.m_Duck = duck;
    }
    ApplyVolumesBelow(priority);
}

float CAudioManager::GetDuck(int32_t priority) const
{
    float duck = 0.0f;
    // upper_bound starts strictly above `priority`. With records 2 {count 1, duck 10}, 5 {count 0,
    // duck 20} and 7 {count 2, duck 5}, GetDuck(1) is 15 and GetDuck(5) is 5.
    for (auto record = m_Priorities.upper_bound(priority); record != m_Priorities.end(); ++record)
    {
        if (record->second.m_Count != 0)
            duck += record->second.m_Duck;
    }
    return duck;
}

void CAudioManager::ApplyVolumesBelow(int32_t priority)
{
    for (auto& [handle, sound] : m_Sounds)
    {
        // Only strictly lower priorities are touched, matching GetDuck, which counts only strictly
        // higher ones.
        if (sound.GetPriority() < priority)
            sound.ApplyVolume();
    }
}

void CAudioManager::ApplyAllVolumes()
{
    for (auto& [handle, sound] : m_Sounds)
        sound.ApplyVolume();
}

void CAudioManager::LoadSoundTypes(const CSoundDefinitions& definitions)
{
    for (uint32_t i = 0; i < definitions.GetCount(); ++i)
    {
        const SSoundDefinition& record = definitions.GetRecord(i);
        // m_AllOnDemand starts as true, so every type loads on demand until
        // SetPreloadSounds(false) is called.
        const bool onDemand = m_AllOnDemand || (record.m_Flags & SSoundDefinition::kLoadOnDemand) != 0;
        CSoundType type;
        // A type whose Init fails is skipped without notice.
        if (!type.Init(record.m_File.CStr(), record.m_MaxConcurrent, onDemand))
            continue;
        // The group is added at 100 only when absent, so a volume set earlier survives a reload.
        m_GroupVolumes.try_emplace(record.m_Group, 100.0f);
        type.SetGroup(record.m_Group);
        type.SetBalance(record.m_Balance, 0.0f, 0.0f);
        type.SetVolume(record.m_Volume, 0.0f, 0.0f);
        type.SetPriority(record.m_Priority);
        type.SetRepeatCount(record.m_Repeat);
        type.SetPlayDelay(record.m_PlayDelay);
        type.SetSpeed(record.m_Speed);
        // A later record with the same id replaces the earlier type.
        m_Types.insert_or_assign(record.m_Id, type);
    }
}

void CAudioManager::ClearSoundTypes()
{
    // Live sounds point at their types; they end with them.
    for (auto& [handle, sound] : m_Sounds)
    {
        sound.Stop(0.0f);
        // Priorities are released so that the ducking counts drop back along with the sounds.
        ReleasePriority(sound.GetPriority());
    }
    m_Sounds.clear();
    m_Types.clear();
}

void CAudioManager::UnloadSoundTypes()
{
    // The types stay in the map and can still be found by name.
    for (auto& [name, type] : m_Types)
        type.Unload();
}

void CAudioManager::Update()
{
    // erase returns the next iterator, so the loop advances by hand only on the path that keeps
    // the entry.
    for (auto entry = m_Sounds.begin(); entry != m_Sounds.end();)
    {
        CSound& sound = entry->second;
        if (sound.IsFinished())
        {
            // The priority is read before erase destroys the sound; a sound that finishes during
            // its own Update is removed on the next frame.
            const int32_t priority = sound.GetPriority();
            entry = m_Sounds.erase(entry);
            ReleasePriority(priority);
            continue;
        }
        sound.Update();
        ++entry;
    }
    CSoundOutput::Get().Update();
    if (m_DebugLevel >= 3)
        WriteStatistics();
}

void CAudioManager::WriteStatistics()
{
    const uint32_t now = core::GetTickCountMs();
    // The first call only starts the timer; no file is written until more than 5000 ms have
    // passed.
    if (!m_StatisticsStarted)
    {
        m_StatisticsStarted = true;
        m_LastStatisticsTime = now;
    }
    // Unsigned subtraction survives a tick wrap: a last time of 4294967000 and a now of 5000 give
    // 5296, which writes a file.
    if (now - m_LastStatisticsTime <= kStatisticsPeriodMs)
        return;
    m_LastStatisticsTime = now;
    // The letter advances even when fopen fails, so each period uses a new name, starting from
    // sound_stat_A.
    const std::string name = std::string("sound_stat_") + static_cast<char>(g_StatisticsLetter++);
    FILE* file = std::fopen(name.c_str(), "wt");
    if (file == nullptr)
        return;
    // Counts the live sounds of each type by type address, which takes types times sounds steps;
    // types with no live sound are left out, and names are right-aligned to 20 characters.
    for (const auto& [typeName, type] : m_Types)
    {
        int live = 0;
        for (const auto& [handle, sound] : m_Sounds)
            live += &sound.GetType() == &type ? 1 : 0;
        if (live > 0)
            std::fprintf(file, "%20s %i\n", typeName.CStr(), live);
    }
    std::fclose(file);
}

} // namespace mv::sound
