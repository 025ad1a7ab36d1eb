/*
 * Keeps one process-wide output pointer that starts at the built-in OpenAL pool; Install swaps it
 * and Get dereferences it.
 */
#include "sound/SoundOutput.h"

#include "sound/openalpool/OpenALOutput.h"

namespace mv::sound
{

namespace
{
COpenALOutput g_OpenAL;
CSoundOutput* g_Output = &g_OpenAL;
} // namespace

void CSoundOutput::Install(CSoundOutput* output)
{
    g_Output = output != nullptr ? output : &g_OpenAL;
}

CSoundOutput& CSoundOutput::Get()
{
    return *g_Output;
}

} // namespace mv::sound
