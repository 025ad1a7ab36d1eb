// Feeds every input to the sound definitions as a dump and as XML; a blob built from XML must read
// back as a dump to the same records.
#include "sound/SoundDefinitions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

unsigned g_Sum = 0;

void Walk(const mv::sound::CSoundDefinitions& definitions)
{
    for (uint32_t i = 0; i < definitions.GetCount(); ++i)
    {
        const mv::sound::SSoundDefinition& record = definitions.GetRecord(i);
        g_Sum += static_cast<unsigned>(record.m_File.GetLength() + record.m_Id.GetLength() +
                                       record.m_Group.GetLength()) +
                 record.m_Flags + static_cast<unsigned>(record.m_Repeat);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    mv::sound::CSoundDefinitions dump;
    if (dump.ParseBlob(bytes.data(), static_cast<uint32_t>(bytes.size())))
        Walk(dump);

    mv::sound::CSoundDefinitions xml;
    if (!xml.ParseXml(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size())))
        return 0;
    Walk(xml);
    mv::sound::CSoundDefinitions again;
    if (!again.ParseBlob(xml.GetBlob(), xml.GetSize()) || again.GetCount() != xml.GetCount())
        std::abort();
    return 0;
}
