/*
 * Mounts and unmounts resource packs through the file-system singleton, checking each pack's
 * mounted state first so that a pack is not unmounted when absent and the single-pack mount is not
 * repeated. Story packs are chosen as a pair from the profile's stream number.
 */
#include "game/menus/ChapterPacks.h"

#include "core/FileSystem.h"

#include <string>

namespace game
{

namespace
{

void UnmountIfMounted(const std::string& packName)
{
    mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
    if (files.IsPackMounted(packName))
        files.UnmountPack(packName);
}

} // namespace

void UnmountChapterPacks()
{
    // Versions outer, chapters inner, so for example version 2, chapter 3 yields "game3v2.pack";
    // absent packs are passed over by the helper.
    for (int version = 1; version <= 3; ++version)
    {
        for (int chapter = 1; chapter <= 4; ++chapter)
            UnmountIfMounted("game" + std::to_string(chapter) + "v" + std::to_string(version) + ".pack");
    }
    UnmountIfMounted("game3v4.pack");
    UnmountIfMounted("game5.pack");
}

void MountPackOnce(const char* packName)
{
    mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
    if (!files.IsPackMounted(packName))
        files.MountPack(packName);
}

void MountStoryPacks(uint16_t stream)
{
    const char* first = "game2v3.pack";
    const char* second = "game4v3.pack";
    if (stream == 0)
    {
        first = "game2v1.pack";
        second = "game4v1.pack";
    }
    else if (stream == 10)
    {
        first = "game2v2.pack";
        second = "game4v1.pack";
    }
    else if (stream == 11)
    {
        first = "game2v2.pack";
        second = "game4v2.pack";
    }
    // Streams 10 and 11 share "game2v2.pack" as the first pack. With stream 10's pair mounted,
    // checking the first pack for stream 11 would find it mounted and never mount "game4v2.pack",
    // so stream 11 checks its second pack instead.
    const char* marker = stream == 11 ? second : first;
    mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
    if (files.IsPackMounted(marker))
        return;
    files.MountPack(first);
    files.MountPack(second);
}

} // namespace game
