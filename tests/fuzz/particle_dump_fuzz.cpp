// The particle library over dump bytes: every effect of an accepted block is loaded into a system
// and run, so the sanitizers see any value that a record lets go wrong (NaN to integer, overflow).
#include "anim/EmitterRecord.h"
#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mv::misc::anim::CParticleLibrary& library = mv::misc::anim::CParticleLibrary::Instance();
    if (!library.LoadImage(data, size))
        return 0;
    const auto* records = reinterpret_cast<const mv::misc::anim::SEmitterRecord*>(library.GetBlock() + 8);
    for (uint32_t i = 0; i < library.GetCount(); ++i)
    {
        mv::misc::anim::CParticleSystem system(nullptr);
        if (!system.Load(records[i].m_Id.CStr()))
            continue;
        system.Advance(100, 20);
        system.MoveToXY(10.0f, 5.0f);
        system.Step(16);
        system.MoveToXY(-3.0f, 40.0f);
        system.Step(33);
        system.SetEmission(records[i].m_Emission * 2.0f);
        system.Step(1000);
    }
    library.Release();
    return 0;
}
