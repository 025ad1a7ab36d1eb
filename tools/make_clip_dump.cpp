// make_clip_dump <data folder>: builds the clip library and the particle library of a game's data
// folder from their XML files and writes their dumps there ("properties/clips.bindump" and
// "properties/particles.bindump"), so that a dump and the XML it came from can be compared.
#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "platform/FileOps.h"

#include <cstdio>
#include <string>

namespace
{

// The libraries read an existing dump in place of their XML; a dump made from a dump proves nothing.
bool RefuseExistingDump(const char* name)
{
    if (!plat::PathExists(name))
        return false;
    std::fprintf(stderr, "make_clip_dump: '%s' exists; remove it to build it again from the XML\n", name);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_clip_dump <data folder>\n");
        return 2;
    }
    if (!plat::SetCurrentFolder(argv[1]))
    {
        std::fprintf(stderr, "make_clip_dump: cannot enter '%s'\n", argv[1]);
        return 1;
    }
    using mv::misc::anim::ClipsLoader;
    using mv::misc::anim::CParticleLibrary;
    if (RefuseExistingDump(ClipsLoader::kDumpName) || RefuseExistingDump(CParticleLibrary::kDumpName))
        return 1;
    plat::MakeFolder("properties");
    CParticleLibrary& particles = CParticleLibrary::Instance();
    ClipsLoader& clips = ClipsLoader::Instance();
    particles.Load();
    clips.Load();
    if (!particles.WriteDump() || !clips.SaveBindump())
    {
        std::fprintf(stderr, "make_clip_dump: cannot write the dumps into '%s/properties'\n", argv[1]);
        return 1;
    }
    std::printf("%s: %u clips\n%s: %u particle effects\n", ClipsLoader::kDumpName, clips.GetClipCount(),
                CParticleLibrary::kDumpName, particles.GetCount());
    return 0;
}
