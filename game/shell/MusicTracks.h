#pragma once

#include "core/FixedString.h"

#include <cstdint>
#include <vector>

namespace game
{

// The music of the current level: its tracks from the tracks file, played one at a time, each
// followed by the next in the list when it ends. The first one follows a randomly drawn index.
class CMusicTracks
{
public:
    static constexpr uint32_t kNoHandle = 0xFFFFFFFFu;

    CMusicTracks() = default;
    ~CMusicTracks();
    CMusicTracks(const CMusicTracks&) = delete;
    CMusicTracks& operator=(const CMusicTracks&) = delete;

    // Stops the music and reads the level's tracks in place of the old ones. A level missing from
    // the file is reported and leaves the old list.
    void Load(const char* fileName, const char* levelName);
    // Once per frame: starts the next track when none plays. A level without tracks plays nothing.
    void Update();
    void StopAll();
    void StopTrack(uint32_t handle);

    int GetCurrent() const { return m_Current; }
    size_t GetTrackCount() const { return m_Tracks.size(); }

private:
    struct STrack
    {
        mv::core::CFixedString soundType;
        uint32_t handle = kNoHandle;
    };

    void PlayNext();

    std::vector<STrack> m_Tracks;
    int m_Current = -1;
    int m_Previous = -1;
    bool m_Started = false;
    bool m_Loaded = false;
};

} // namespace game
