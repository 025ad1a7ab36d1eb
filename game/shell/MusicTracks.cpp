/*
 * Reads the track ids listed for one level in an XML file and plays them one after another,
 * starting from a random place in the list. Load must run before Update has any effect. Each
 * Update checks whether the current track's sound handle is still playing and starts the next
 * track when it is not. StopAll, also called by Load and the destructor, stops every track that
 * has a handle.
 */
#include "game/shell/MusicTracks.h"

#include "core/MessageBox.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

constexpr int kMaxSteps = 10;

} // namespace

CMusicTracks::~CMusicTracks()
{
    StopAll();
    m_Loaded = false;
}

void CMusicTracks::Load(const char* fileName, const char* levelName)
{
    StopAll();
    mv::core::CSettings root;
    root.LoadXml(fileName);
    const mv::core::SettingsGroupPtr level =
        root.GetFirstChildOrEmpty()->FindChildByAttribute("level", "id", levelName);
    if (!level)
    {
        mv::diag::ShowMessageBoxF("Error", "Can't find level '%s' in music tracks file", levelName);
        return;
    }
    // Only reached once the level is found; when it is missing, the old list stays, already
    // stopped.
    m_Tracks.clear();
    m_Current = -1;
    m_Previous = -1;
    for (mv::core::SettingsGroupPtr track = level->GetFirstChild(); track; track = track->GetNextSibling())
        m_Tracks.push_back({mv::core::CFixedString(track->GetAttribute("id").c_str()), kNoHandle});
    m_Loaded = true;
}

void CMusicTracks::Update()
{
    if (!m_Loaded || m_Tracks.empty())
        return;
    if (!m_Started)
    {
        // The random pick is only a start point: PlayNext advances from it, so with 3 tracks a
        // pick of 1 plays track 2 first.
        m_Current = mv::core::Rand() % static_cast<int>(m_Tracks.size());
        m_Previous = -1;
        m_Started = true;
    }
    if (m_Current >= 0)
    {
        const uint32_t handle = m_Tracks[m_Current].handle;
        if (handle != kNoHandle && mv::sound::CAudioManager::Instance().IsSoundPlaying(handle))
            return;
    }
    PlayNext();
}

// The next track in list order that is not the one just played (unless it is the only one).
void CMusicTracks::PlayNext()
{
    const int count = static_cast<int>(m_Tracks.size());
    m_Previous = m_Current;
    // The step cap ends the loop for a single track, where every step lands back on the previous
    // index and it replays.
    for (int step = 0; step < kMaxSteps; ++step)
    {
        m_Current = (m_Current + 1) % count;
        if (m_Current != m_Previous)
            break;
    }
    STrack& track = m_Tracks[m_Current];
    track.handle = mv::sound::CAudioManager::Instance().PlaySound(track.soundType);
}

void CMusicTracks::StopAll()
{
    for (const STrack& track : m_Tracks)
    {
        if (track.handle != kNoHandle)
            StopTrack(track.handle);
    }
    m_Started = false;
}

void CMusicTracks::StopTrack(uint32_t handle)
{
    mv::sound::CAudioManager::Instance().StopSound(handle, 0.0f);
    m_Started = false;
    // Leaves m_Current at -1 so that the next PlayNext starts from index 0.
    m_Previous = m_Current;
    m_Current = -1;
}

} // namespace game
