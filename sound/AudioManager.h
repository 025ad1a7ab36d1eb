#pragma once

#include "core/FixedString.h"
#include "sound/Sound.h"
#include "sound/SoundType.h"

#include <cstdint>
#include <map>
#include <memory>

namespace mv::core
{
class CTimeGroup;
}

namespace mv::sound
{

class CSoundDefinitions;

// The one entry point of the sound subsystem, main thread only: plays sounds by the name of their
// type, and pauses, stops and adjusts them by the handle a play returned (u32 from 1; 0 names no
// sound). Owns the sound types, the live sounds, the group and master volumes and the ducking
// records. Volumes are 0..100, balances -1..1, times in ms unless a name says otherwise; -2 in a
// play keeps the type's value.
class CAudioManager
{
public:
    // Created on first use; opens the audio device, unless BeginOpening came first.
    static CAudioManager& Instance();
    // Starts opening the audio device in the background, before the manager exists; the manager
    // then takes the device at FinishOpening or at its first sound, so that the opening overlaps
    // other work (the game makes its window meanwhile). Does nothing once the manager exists.
    static void BeginOpening();
    // Waits for a device begun ahead and takes it (on the main thread, which tells the player
    // when there is none); does nothing when the device is already taken.
    void FinishOpening();
    // Stops every sound at once, drops the types and closes the device (with the channel pool and
    // its streaming thread). The next Instance starts afresh.
    static void DestroyInstance();

    ~CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    uint32_t PlaySound(const core::CFixedString& type, float balance = -2.0f, float volume = -2.0f,
                       int32_t priority = -2, int32_t repeat = -2, float speed = -2.0f);
    uint32_t PlaySoundInGroup(const core::CFixedString& type, const core::CFixedString& group,
                              float balance = -2.0f, float volume = -2.0f, int32_t priority = -2,
                              int32_t repeat = -2, float speed = -2.0f);
    bool HasSoundType(const core::CFixedString& type) const;
    bool IsSoundPlaying(uint32_t handle) const;
    uint32_t GetSoundCount() const { return static_cast<uint32_t>(m_Sounds.size()); }
    // False until the device was taken.
    bool IsDeviceReady() const { return m_DeviceReady; }
    void SetPreloadSounds(bool allOnDemand) { m_AllOnDemand = allOnDemand; }

    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return m_MasterVolume; }
    void SetGroupVolume(const core::CFixedString& group, float volume);
    float GetGroupVolume(const core::CFixedString& group) const;
    // The clock group of every fade and sound type clock.
    core::CTimeGroup* GetTimeGroup() const;

    bool PauseSound(uint32_t handle, bool pause);
    void PauseAll(bool pause);
    void PauseGroup(const core::CFixedString& group, bool pause);
    bool StopSound(uint32_t handle, float fadeTime = 0.0f);
    bool StopSoundsOfType(const core::CFixedString& type, float fadeTime = 0.0f);
    void StopAll(float fadeTime = 0.0f);
    // The group's sounds play on unchanged and end after `time`.
    void StopGroup(const core::CFixedString& group, float time);

    bool ChangeTypeVolume(const core::CFixedString& type, float delta, float fadeTime, float delay);
    bool SetTypeVolume(const core::CFixedString& type, float volume, float fadeTime, float delay);
    bool SetTypePriority(const core::CFixedString& type, int32_t priority);
    bool SetTypeRepeatCount(const core::CFixedString& type, int32_t count);
    bool SetTypeBalance(const core::CFixedString& type, float balance, float fadeTime, float delay);
    bool SetTypeSpeed(const core::CFixedString& type, float speed);
    bool SetTypeConcurrentPlayDelay(const core::CFixedString& type, float milliseconds);
    float GetTypeVolume(const core::CFixedString& type) const;
    int32_t GetTypePriority(const core::CFixedString& type) const;
    int32_t GetTypeRepeatCount(const core::CFixedString& type) const;
    float GetTypeBalance(const core::CFixedString& type) const;
    float GetTypeSpeed(const core::CFixedString& type) const;
    double GetTypeLength(const core::CFixedString& type) const;

    bool ChangeSoundVolume(uint32_t handle, float delta, float fadeTime, float delay);
    bool SetSoundVolume(uint32_t handle, float volume, float fadeTime, float delay);
    bool SetSoundPriority(uint32_t handle, int32_t priority);
    bool SetSoundRepeatCount(uint32_t handle, int32_t count);
    bool SetSoundBalance(uint32_t handle, float balance, float fadeTime, float delay);
    bool SetSoundSpeed(uint32_t handle, float speed);
    float GetSoundVolume(uint32_t handle) const;
    int32_t GetSoundPriority(uint32_t handle) const;
    int32_t GetSoundRepeatCount(uint32_t handle) const;
    float GetSoundBalance(uint32_t handle) const;
    float GetSoundSpeed(uint32_t handle) const;
    double GetSoundLength(uint32_t handle) const;
    float GetSoundTypeVolume(uint32_t handle) const;
    // Milliseconds into the current pass.
    double GetSoundPosition(uint32_t handle) const;
    // Note the unit: seconds.
    bool SetSoundPosition(uint32_t handle, float seconds);

    void SetPriorityDuck(int32_t priority, float duck);
    // The sum of the duck amounts of the higher priorities that have live sounds.
    float GetDuck(int32_t priority) const;

    void LoadSoundTypes(const CSoundDefinitions& definitions);
    void ClearSoundTypes();
    void UnloadSoundTypes();

    // Once per frame after the time has advanced: removes finished sounds and updates the others.
    void Update();
    // The application's debug level; from 3 on, sound statistics files are written.
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    int GetDebugLevel() const { return m_DebugLevel; }

    // The live sound of a handle, or null (for tests and tools).
    CSound* FindSound(uint32_t handle);
    CSoundType* FindType(const core::CFixedString& type);

private:
    struct SPriorityRecord
    {
        uint32_t m_Count = 0;
        float m_Duck = 0.0f;
    };

    CAudioManager();
    const CSoundType* FindType(const core::CFixedString& type) const;
    const CSound* FindSound(uint32_t handle) const;
    void TakePriority(int32_t priority);
    void ReleasePriority(int32_t priority);
    // Re-applies the gain of the live sounds below `priority` (all of them for none).
    void ApplyVolumesBelow(int32_t priority);
    void ApplyAllVolumes();
    void WriteStatistics();

    bool m_DeviceOpened = false;
    bool m_DeviceReady = false;
    float m_MasterVolume = 100.0f;
    std::map<uint32_t, CSound> m_Sounds;
    std::map<int32_t, SPriorityRecord> m_Priorities;
    std::map<core::CFixedString, float> m_GroupVolumes;
    uint32_t m_LastHandle = 0;
    std::map<core::CFixedString, CSoundType> m_Types;
    bool m_AllOnDemand = true;
    int m_DebugLevel = 0;
    bool m_StatisticsStarted = false;
    uint32_t m_LastStatisticsTime = 0;
};

} // namespace mv::sound
