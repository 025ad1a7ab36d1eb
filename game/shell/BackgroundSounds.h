#pragma once

#include "core/FixedString.h"

#include <cstdint>
#include <map>
#include <vector>

namespace qe
{
class CLevel;
class CScene;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

// One ambient sound of the level: a sound type heard in some scenes, looping or coming back after a
// random pause.
struct CBackgroundSound
{
    struct SScene
    {
        mv::core::CFixedString name;
        float volume;
    };

    mv::core::CFixedString id;
    int32_t startDelay = 0;
    int32_t minDelay = 0;
    int32_t maxDelay = 0;
    std::vector<SScene> scenes;
    bool enabled = false;
    bool active = false;
    int32_t countdown = -1;
    uint32_t sound = 0;

    // Both delays 0, or both -1: played with endless repetition and never rescheduled.
    bool IsLooping() const { return minDelay == maxDelay && (minDelay == 0 || minDelay == -1); }
    const SScene* FindScene(const qe::CScene* scene) const;
};

// The level's ambient sounds (wind, birds, machinery) from the background sounds file: they start
// and stop as the main scene and the open mini-scene change, scripts switch single sounds on and
// off, cutscenes silence them, and the on/off switches go into the save game.
class CBackgroundSounds
{
public:
    // The save block's size in the header: room for the most sounds a level may have.
    static constexpr uint32_t kMaxSounds = 255;
    static constexpr uint32_t kSoundSaveSize = 100;
    static constexpr uint32_t kDeclaredSaveSize = 4 + kSoundSaveSize * kMaxSounds;
    // A scene listed below this volume silences the sound.
    static constexpr float kMuteVolume = 0.001f;

    CBackgroundSounds() = default;
    ~CBackgroundSounds();
    CBackgroundSounds(const CBackgroundSounds&) = delete;
    CBackgroundSounds& operator=(const CBackgroundSounds&) = delete;

    // Replaces the sounds by the level's, shown in the start scene, with the saved switches applied.
    void Load(const char* fileName, const qe::CLevel& level, qe::CScene* startScene);
    // Once per frame, with the frame time.
    void Update(int32_t frameMs);
    void SetMainScene(qe::CScene* scene);
    void SetMiniScene(qe::CScene* scene);
    void OnMinisceneClosed(qe::CScene* scene);
    // False when no sound has the id.
    bool EnableSound(const char* id);
    bool DisableSound(const char* id);
    void SetSuspended(bool suspended);
    // Stops every sound and forgets the sounds and the scenes (they belong to the level).
    void Clear();

    void SaveState(qe::CStateBuffer& buffer) const;
    // Takes the switches of a saved game; they apply from the next Load. A block that does not
    // fit is refused and leaves the switches as they were.
    bool LoadState(qe::CStateReader& reader);
    uint32_t GetDeclaredSaveSize() const { return kDeclaredSaveSize; }
    uint32_t GetSaveSize() const { return 4 + kSoundSaveSize * static_cast<uint32_t>(m_Sounds.size()); }

    const std::vector<CBackgroundSound>& GetSounds() const { return m_Sounds; }

private:
    void ReadLevel(const char* fileName, const char* levelName);
    void Refresh();
    void RunInScene(CBackgroundSound& sound, const CBackgroundSound::SScene& entry);
    void Play(CBackgroundSound& sound, float volume);
    void Stop(CBackgroundSound& sound);
    void Reschedule(CBackgroundSound& sound);
    bool IsShown(const CBackgroundSound& sound) const;
    CBackgroundSound* Find(const char* id);

    std::map<mv::core::CFixedString, bool> m_Overrides;
    std::vector<CBackgroundSound> m_Sounds;
    qe::CScene* m_MainScene = nullptr;
    qe::CScene* m_MiniScene = nullptr;
};

} // namespace game
