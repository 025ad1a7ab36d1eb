// The clip library over dump bytes: an accepted image is walked record by record and every clip of it
// is made, played, sought and updated, so the sanitizers see any record that reaches outside the image.
#include "anim/Clip.h"
#include "anim/ClipRecords.h"
#include "anim/ClipsLoader.h"
#include "sound/SoundOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

using mv::misc::anim::ClipsLoader;
using mv::misc::anim::SClipIndexEntry;
using mv::misc::anim::SClipObjectRecord;
using mv::misc::anim::SClipRecord;

unsigned g_Sum = 0;

// Sound points of the clips reach the audio manager; here it plays into no device.
class CSilentOutput : public mv::sound::CSoundOutput
{
public:
    bool Open() override { return false; }
    void Close() override {}
    mv::sound::CSoundChannel* Acquire(const char*) override { return nullptr; }
    void Release(mv::sound::CSoundChannel*) override {}
};

void Walk(const SClipRecord* clip)
{
    for (const SClipObjectRecord* o = clip->FirstObject(); !SClipRecord::IsEnd(o); o = o->Next())
    {
        g_Sum += o->m_Type + static_cast<unsigned>(std::strlen(o->m_Name.CStr()));
        for (uint32_t i = 0; i < o->m_KeypointCount; ++i)
            g_Sum += o->Keypoints()[i].m_Time;
        for (uint32_t i = 0; i < uint32_t(o->m_SoundPointCount) + o->m_EventPointCount; ++i)
            g_Sum += static_cast<unsigned>(std::strlen(o->SoundPoints()[i].m_Name.CStr()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSilentOutput silent;
    static const bool installed = (mv::sound::CSoundOutput::Install(&silent), true);
    (void)installed;
    ClipsLoader& loader = ClipsLoader::Instance();
    if (!loader.LoadImage(data, size))
        return 0;
    const auto* index = reinterpret_cast<const SClipIndexEntry*>(loader.GetImage() + 8);
    for (uint32_t i = 0; i < loader.GetClipCount(); ++i)
    {
        const SClipRecord* clip = loader.Find(index[i].m_Id);
        if (clip == nullptr)
            continue;
        Walk(clip);
        mv::misc::anim::CClip played;
        played.Load(index[i].m_Id, true);
        played.Update();
        played.Seek(500);
        played.SetTime(2000);
        played.Update();
        mv::misc::anim::CClip copy(played);
        copy.Stop();
        copy.Update();
    }
    loader.FreeData();
    return 0;
}
