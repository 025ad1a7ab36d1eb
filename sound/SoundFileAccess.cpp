/*
 * Keeps the sound file source as three function pointers, which default to the engine file system.
 * The read and free pair is handed to the Vorbis streams once per installation, on the first read
 * or existence check.
 */
#include "sound/SoundFileAccess.h"

#include "core/FileSystem.h"
#include "sound/OggVorbisStream.h"

namespace mv::sound
{

namespace
{

const uint8_t* ReadFromFileSystem(const char* name, uint32_t* size)
{
    uint32_t bytes = 0;
    const void* data = core::CFileSystem::Instance().ReadFile(name, bytes);
    // When the file is missing, the caller's size is left as it was.
    if (data != nullptr)
        *size = bytes;
    return static_cast<const uint8_t*>(data);
}

void FreeToFileSystem(const uint8_t* data)
{
    core::CFileSystem::Instance().FreeFile(data);
}

bool ExistsInFileSystem(const char* name)
{
    return core::CFileSystem::Instance().FileExists(name);
}

SoundFileReadFn g_Read = &ReadFromFileSystem;
SoundFileFreeFn g_Free = &FreeToFileSystem;
SoundFileExistsFn g_Exists = &ExistsInFileSystem;
bool g_StreamsRouted = false;

} // namespace

void RouteStreamsToSoundFiles()
{
    // The flag stops every read from handing the same pair to the streams again.
    if (!g_StreamsRouted)
        COggVorbisStream::SetFileSource(g_Read, g_Free);
    g_StreamsRouted = true;
}

void SetSoundFileAccess(SoundFileReadFn read, SoundFileFreeFn free, SoundFileExistsFn exists)
{
    // A partial set counts as none: if any pointer is null, all three fall back to the file system
    // together.
    const bool custom = read != nullptr && free != nullptr && exists != nullptr;
    g_Read = custom ? read : &ReadFromFileSystem;
    g_Free = custom ? free : &FreeToFileSystem;
    g_Exists = custom ? exists : &ExistsInFileSystem;
    // Clearing the flag makes the new pair reach the streams even though they were routed before.
    g_StreamsRouted = false;
    RouteStreamsToSoundFiles();
}

const uint8_t* ReadSoundFile(const char* name, uint32_t* size)
{
    RouteStreamsToSoundFiles();
    return g_Read(name, size);
}

void FreeSoundFile(const uint8_t* data)
{
    g_Free(data);
}

bool SoundFileExists(const char* name)
{
    RouteStreamsToSoundFiles();
    return g_Exists(name);
}

} // namespace mv::sound
