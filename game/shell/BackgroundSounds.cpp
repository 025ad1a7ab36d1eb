/*
 * Keeps the level's ambient sounds in step with the open scenes. Load reads the level's sounds
 * from the XML file, applies the saved on/off switches and calls Refresh, which schedules each
 * enabled sound listed for the main or mini-scene and stops the others. Each sound keeps its own
 * state: active while scheduled or playing, a nonzero audio handle once Play has started it, and a
 * countdown in ms while it waits. Update, once per frame, plays sounds whose countdown runs out
 * and reschedules one-shot sounds once they end. Only the switches are saved; LoadState keeps them
 * for the next Load.
 */
#include "game/shell/BackgroundSounds.h"

#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "sound/AudioManager.h"

#include <cstdlib>

namespace game
{

namespace
{

mv::sound::CAudioManager& Audio()
{
    return mv::sound::CAudioManager::Instance();
}

// A sound is enabled from the start only when play_from_start is exactly "true". Each child node
// is a scene with its id and volume; the volume is kept as read and scaled by 100 when handed to
// the audio manager.
CBackgroundSound ReadSound(const mv::core::CSettingsGroup& node)
{
    CBackgroundSound sound;
    sound.id = mv::core::CFixedString(node.GetAttribute("id").c_str());
    sound.startDelay = std::atoi(node.GetAttribute("start_delay").c_str());
    sound.minDelay = std::atoi(node.GetAttribute("min_delay").c_str());
    sound.maxDelay = std::atoi(node.GetAttribute("max_delay").c_str());
    sound.enabled = node.GetAttribute("play_from_start") == "true";
    for (mv::core::SettingsGroupPtr scene = node.GetFirstChild(); scene; scene = scene->GetNextSibling())
    {
        sound.scenes.push_back({mv::core::CFixedString(scene->GetAttribute("id").c_str()),
                                static_cast<float>(std::atof(scene->GetAttribute("vol").c_str()))});
    }
    return sound;
}

} // namespace

const CBackgroundSound::SScene* CBackgroundSound::FindScene(const qe::CScene* scene) const
{
    // No scene, as when no mini-scene is open, matches nothing; otherwise the first entry with the
    // scene's name is returned.
    if (!scene)
        return nullptr;
    for (const SScene& entry : scenes)
    {
        if (entry.name == scene->GetName())
            return &entry;
    }
    return nullptr;
}

CBackgroundSounds::~CBackgroundSounds()
{
    Clear();
}

void CBackgroundSounds::Clear()
{
    for (CBackgroundSound& sound : m_Sounds)
        Stop(sound);
    m_Sounds.clear();
    // With no main scene, Refresh does nothing until Load or SetMainScene sets one.
    m_MainScene = nullptr;
    m_MiniScene = nullptr;
}

void CBackgroundSounds::Load(const char* fileName, const qe::CLevel& level, qe::CScene* startScene)
{
    Clear();
    ReadLevel(fileName, level.GetName().CStr());
    // The start scene is set before the saved switches are applied, because the Refresh inside
    // EnableSound needs a main scene to start a sound. Switches for ids the level lacks are
    // ignored, and m_Overrides survives Clear, so it applies to each later Load.
    m_MainScene = startScene;
    for (const auto& [id, enabled] : m_Overrides)
    {
        if (enabled)
            EnableSound(id.CStr());
        else
            DisableSound(id.CStr());
    }
    Refresh();
}

void CBackgroundSounds::ReadLevel(const char* fileName, const char* levelName)
{
    mv::core::CSettings root;
    root.LoadXml(fileName);
    const mv::core::SettingsGroupPtr level =
        root.GetFirstChildOrEmpty()->FindChildByAttribute("level", "id", levelName);
    if (!level)
    {
        mv::diag::ShowMessageBoxF("Error", "Can't find level '%s' in background_sounds.xml", levelName);
        return;
    }
    for (mv::core::SettingsGroupPtr node = level->GetFirstChild(); node; node = node->GetNextSibling())
    {
        // The save block has room for so many; more would not survive a save.
        if (m_Sounds.size() == kMaxSounds)
        {
            mv::core::CLog::Instance().Write("game", 2, "Level '%s' has more than %u ambient sounds; the rest are left out.",
                                             levelName, kMaxSounds);
            break;
        }
        m_Sounds.push_back(ReadSound(*node));
    }
}

// The enabled sounds run where they are listed and stop elsewhere; a mini-scene listed with a
// volume below kMuteVolume silences them while it is open.
void CBackgroundSounds::Refresh()
{
    if (!m_MainScene)
        return;
    for (CBackgroundSound& sound : m_Sounds)
    {
        if (!sound.enabled)
            continue;
        const CBackgroundSound::SScene* main = sound.FindScene(m_MainScene);
        const CBackgroundSound::SScene* mini = sound.FindScene(m_MiniScene);
        // Checked first, so that a muting mini-scene never starts the sound only to stop it.
        if ((!main && !mini) || (mini && mini->volume < kMuteVolume))
        {
            Stop(sound);
            continue;
        }
        if (main)
            RunInScene(sound, *main);
        // When both scenes list the sound, this second call finds it active and only sets the
        // volume, so a playing sound takes the mini-scene's volume.
        if (mini)
            RunInScene(sound, *mini);
    }
}

void CBackgroundSounds::RunInScene(CBackgroundSound& sound, const CBackgroundSound::SScene& entry)
{
    // An active sound only gets the new volume, and only once its handle exists; a sound still
    // counting down keeps its schedule.
    if (sound.active)
    {
        if (sound.sound != 0)
            Audio().SetSoundVolume(sound.sound, entry.volume * 100.0f, 0.0f, 0.0f);
        return;
    }
    sound.active = true;
    // Example: a start_delay of 3000 leaves the sound silent for about 3000 ms of Update calls,
    // while 0 or less plays it at once.
    sound.countdown = sound.startDelay;
    if (sound.startDelay < 1)
        Play(sound, entry.volume);
}

// A negative volume is that of the first listed scene that is shown.
void CBackgroundSounds::Play(CBackgroundSound& sound, float volume)
{
    sound.countdown = -1;
    if (volume < 0.0f)
    {
        const CBackgroundSound::SScene* entry = nullptr;
        // Scenes are searched in the sound's list order, so the first listed scene that is open
        // gives the volume, not necessarily the main scene. With none open, the sound is stopped
        // and loses its active state.
        for (const CBackgroundSound::SScene& scene : sound.scenes)
        {
            if (m_MainScene && scene.name == m_MainScene->GetName())
                entry = &scene;
            else if (m_MiniScene && scene.name == m_MiniScene->GetName())
                entry = &scene;
            if (entry)
                break;
        }
        if (!entry)
        {
            Stop(sound);
            return;
        }
        volume = entry->volume;
    }
    // Looping sounds get a repetition count of -1 and the others a single play. Stop and Update
    // then use the returned handle.
    sound.sound = Audio().PlaySound(sound.id, -2.0f, volume * 100.0f, -2, sound.IsLooping() ? -1 : 1, -2.0f);
}

void CBackgroundSounds::Stop(CBackgroundSound& sound)
{
    if (sound.sound != 0)
        Audio().StopSound(sound.sound, 0.0f);
    sound.sound = 0;
    sound.active = false;
}

void CBackgroundSounds::Update(int32_t frameMs)
{
    for (CBackgroundSound& sound : m_Sounds)
    {
        if (!sound.active)
            continue;
        if (sound.sound == 0)
        {
            // An active sound with no handle is waiting: its countdown drops by the frame time,
            // and below 1 ms the sound plays.
            sound.countdown -= frameMs;
            if (sound.countdown < 1)
                Play(sound, -1.0f);
        }
        else if (!sound.IsLooping() && !Audio().IsSoundPlaying(sound.sound))
            Reschedule(sound);
    }
}

// A one-shot sound that has ended comes back after a pause between its two delays.
void CBackgroundSounds::Reschedule(CBackgroundSound& sound)
{
    sound.sound = 0;
    // Example: min 2000 and max 5000 give a pause of 2000 to 4999 ms, while equal delays give
    // exactly the minimum.
    sound.countdown = sound.minDelay;
    if (sound.maxDelay != sound.minDelay)
        sound.countdown += mv::core::Rand() % (sound.maxDelay - sound.minDelay);
    if (sound.countdown < 1)
        Play(sound, -1.0f);
}

void CBackgroundSounds::SetMainScene(qe::CScene* scene)
{
    // A new main scene also closes the mini-scene, so Refresh judges the sounds by the new scene
    // alone.
    if (scene == m_MainScene)
        return;
    m_MainScene = scene;
    m_MiniScene = nullptr;
    Refresh();
}

void CBackgroundSounds::SetMiniScene(qe::CScene* scene)
{
    m_MiniScene = scene;
    Refresh();
}

void CBackgroundSounds::OnMinisceneClosed(qe::CScene*)
{
    m_MiniScene = nullptr;
    Refresh();
}

CBackgroundSound* CBackgroundSounds::Find(const char* id)
{
    for (CBackgroundSound& sound : m_Sounds)
    {
        // With duplicate ids, only the first sound can be found or switched.
        if (sound.id == id)
            return &sound;
    }
    return nullptr;
}

bool CBackgroundSounds::EnableSound(const char* id)
{
    CBackgroundSound* sound = Find(id);
    if (!sound)
        return false;
    sound->enabled = true;
    Refresh();
    return true;
}

bool CBackgroundSounds::DisableSound(const char* id)
{
    CBackgroundSound* sound = Find(id);
    if (!sound)
        return false;
    sound->enabled = false;
    if (sound->active)
        Stop(*sound);
    return true;
}

bool CBackgroundSounds::IsShown(const CBackgroundSound& sound) const
{
    return sound.FindScene(m_MainScene) || sound.FindScene(m_MiniScene);
}

void CBackgroundSounds::SetSuspended(bool suspended)
{
    // Resuming goes through Refresh, which restarts each enabled, shown sound from its start
    // delay, since Stop cleared its active state.
    if (!suspended)
    {
        Refresh();
        return;
    }
    if (!m_MainScene)
        return;
    for (CBackgroundSound& sound : m_Sounds)
    {
        if (sound.enabled && IsShown(sound))
            Stop(sound);
    }
}

void CBackgroundSounds::SaveState(qe::CStateBuffer& buffer) const
{
    buffer.WriteU32(static_cast<uint32_t>(m_Sounds.size()));
    for (const CBackgroundSound& sound : m_Sounds)
    {
        buffer.WriteFixedString(sound.id);
        buffer.WriteBool(sound.enabled);
    }
}

bool CBackgroundSounds::LoadState(qe::CStateReader& reader)
{
    const uint32_t count = reader.ReadU32();
    if (reader.IsFailed() || count > kMaxSounds)
    {
        mv::core::CLog::Instance().Write("game", 2, "Saved ambient sounds: %u is no count of sounds.", count);
        return false;
    }
    // Entries go into a local map first, so a read that fails part way leaves the earlier switches
    // in place. With a repeated id, emplace keeps the first value.
    std::map<mv::core::CFixedString, bool> overrides;
    for (uint32_t i = 0; i < count; ++i)
    {
        const mv::core::CFixedString id = reader.ReadFixedString();
        const bool enabled = reader.ReadBool();
        overrides.emplace(id, enabled);
    }
    if (reader.IsFailed())
    {
        mv::core::CLog::Instance().Write("game", 2, "Saved ambient sounds are cut short.");
        return false;
    }
    m_Overrides = std::move(overrides);
    return true;
}

} // namespace game
