#include "graphics/SystemCursor.h"

namespace mv::gui
{

CSystemCursor::CSystemCursor(uint32_t id, const char16_t* fileName) : m_Id(id), m_FileName(fileName) {}

CSystemCursor& CSystemCursor::operator=(const CSystemCursor& other)
{
    m_Id = other.m_Id;
    CopyFileName(other.m_FileName);
    return *this;
}

void CSystemCursor::CopyFileName(const FileName& fileName)
{
    // The name is a fixed block; copying the block keeps its cached hash with it.
    m_FileName = fileName;
}

} // namespace mv::gui
