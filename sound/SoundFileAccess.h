#pragma once

#include <cstdint>

namespace mv::sound
{

// Where the sound subsystem reads its files: the engine's file system unless another source is
// installed (tests hold their sounds in memory). Installing also routes the Vorbis streams there.
using SoundFileReadFn = const uint8_t* (*)(const char* name, uint32_t* size);
using SoundFileFreeFn = void (*)(const uint8_t* data);
using SoundFileExistsFn = bool (*)(const char* name);

// All three or none (null: back to the file system).
void SetSoundFileAccess(SoundFileReadFn read, SoundFileFreeFn free, SoundFileExistsFn exists);

// The whole file and its size, or null when it is missing; hand the block back with FreeSoundFile.
const uint8_t* ReadSoundFile(const char* name, uint32_t* size);
void FreeSoundFile(const uint8_t* data);
bool SoundFileExists(const char* name);

// Makes the Vorbis streams read through the same source (done by every call above too).
void RouteStreamsToSoundFiles();

} // namespace mv::sound
