#include "quest/StateReader.h"

namespace qe
{

bool CStateReader::ReadBool()
{
    return ReadU32() != 0;
}

std::vector<uint8_t> CStateReader::ReadBlob()
{
    const uint32_t count = ReadU32();
    const uint8_t* p = Take(count);
    if (!p)
        return {};
    return std::vector<uint8_t>(p, p + count);
}

} // namespace qe
