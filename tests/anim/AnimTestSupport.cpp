/*
 * Helpers for animation tests: a game clock that moves only when a test steps it, a per-test
 * working folder whose destructor empties the clip and particle libraries, and the XML declaration
 * put before each written clip or particle file.
 */
#include "tests/anim/AnimTestSupport.h"

#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "core/TimeSystem.h"

#include <gtest/gtest.h>

namespace animtest
{

void StepTime(uint32_t ms)
{
    mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
    // The base is read once per process, a million past the real time, and each call adds ms to
    // it; calls of 1 and then 20 leave it 21 past the base.
    static double now = time.GetRealTime() + 1000000.0;
    now += ms;
    time.UpdateAt(now);
}

CAnimFolder::CAnimFolder()
{
    EXPECT_TRUE(m_Folder.Enter());
    // Game time starts moving under the tests' control before any clip object is made.
    StepTime(1);
}

CAnimFolder::~CAnimFolder()
{
    // Empties both libraries so the next test, in a folder of its own, sees none of this one's
    // clips or effects.
    mv::misc::anim::ClipsLoader::Instance().FreeData();
    mv::misc::anim::CParticleLibrary::Instance().Release();
}

void CAnimFolder::LoadClips(const std::vector<std::string>& clips) const
{
    // Names run clip100.xml upward, one file per clip in list order.
    for (size_t i = 0; i < clips.size(); ++i)
        Write("clips/clip" + std::to_string(100 + i) + ".xml", XmlFile(clips[i]));
    mv::misc::anim::ClipsLoader::Instance().Load();
}

void CAnimFolder::LoadParticles(const std::string& particles) const
{
    Write("properties/particle.xml", XmlFile("<particles>\n" + particles + "</particles>\n"));
    mv::misc::anim::CParticleLibrary::Instance().Load();
}

std::string XmlFile(const std::string& text)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + text + "\n";
}

} // namespace animtest
