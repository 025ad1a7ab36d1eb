#pragma once

#include <cstdint>

namespace game
{

// Unmounts every story and chapter pack that is mounted ("game1v1.pack" to "game4v3.pack" by
// version, then "game3v4.pack" and "game5.pack"), so that the front end or another chapter starts
// from the front-end data alone.
void UnmountChapterPacks();

// Mounts the pack unless it is mounted already.
void MountPackOnce(const char* packName);

// The two story packs of a profile's stream: 0 "game2v1" and "game4v1", 10 "game2v2" and
// "game4v1", 11 "game2v2" and "game4v2", any other "game2v3" and "game4v3". Both are mounted only
// when the pair's marker pack (the second for stream 11, else the first) is not mounted yet.
void MountStoryPacks(uint16_t stream);

} // namespace game
